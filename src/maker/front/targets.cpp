#include "maker/front/targets.h"

#include <algorithm>
#include <cassert>

#include "maker/formats/elf/elf_section.h"
#include "maker/formats/elf/elf_target.h"
#include "maker/formats/html/html_target.h"
#include "maker/formats/mz/dos_target.h"
#include "maker/formats/pe/windows_target.h"

namespace selfdoc {

namespace {

// The UTF-8 byte order mark a document input may start with.
constexpr std::size_t byte_order_mark_length = 3;
// The most UTF-8 bytes of one code page 437 glyph.
constexpr std::size_t bytes_per_glyph = 3;

// How to give a mkselfdoc the viewer of a target it was built without.
constexpr const char* arm64_build_hint =
    "this mkselfdoc was built without the linux-arm64 viewer (install Debian's g++-aarch64-linux-gnu, "
    "configure and build again, without -DSELFDOC_SANITIZE)";
constexpr const char* x86_64_build_hint =
    "this mkselfdoc was built without the linux-x86_64 viewer (build it on an x86-64 machine, or with "
    "Debian's g++-x86-64-linux-gnu)";

std::string_view text_of(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string plural(std::size_t count, const char* word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

std::string too_large_reason(const TooLarge& document, std::string_view program)
{
    const std::string room = std::string(program) + " has room for " + std::to_string(document.room);
    if (document.read_stopped)
        return "the document has more than " + std::to_string(document.input_bytes) +
               " bytes (read no further), which no block holds: " + room + " bytes of block";
    return "the document needs " + std::to_string(document.block_bytes) + " bytes of block for its " +
           plural(document.input_bytes, "byte") + " in " + plural(document.input_lines, "line") + ", but " +
           room;
}

Targets::Targets(std::vector<std::unique_ptr<Target>> rows, std::string_view host_name)
    : m_rows(std::move(rows)), m_host(host_name)
{
    std::size_t room = 0;
    for (const auto& target : m_rows) {
        if (target->layout().ok())
            room = std::max(room, measure_block({}, target->layout().value()).room);
        m_program_read_limit = std::max(m_program_read_limit, target->largest_program());
    }
    m_document_read_limit = bytes_per_glyph * room + byte_order_mark_length;
}

const Target* Targets::find(std::string_view name) const
{
    if (name == host_target)
        name = m_host;
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const std::unique_ptr<Target>& t) { return t->name() == name; });
    return found == m_rows.end() ? nullptr : found->get();
}

const Target& Targets::host() const
{
    const Target* target = find(m_host);
    assert(target != nullptr);
    return *target;
}

std::vector<const Target*> Targets::all() const
{
    std::vector<const Target*> rows;
    for (const auto& target : m_rows)
        rows.push_back(target.get());
    return rows;
}

std::string Targets::names() const
{
    std::string text;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        text += i == 0 ? "" : i + 1 == m_rows.size() ? " or " : ", ";
        text += m_rows[i]->name();
    }
    return text;
}

std::string Targets::names_with_host() const
{
    return std::string(host_target) + ", " + names();
}

const Target* Targets::claimed_by(Bytes program) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const std::unique_ptr<Target>& t) { return t->claims(program); });
    return found == m_rows.end() ? nullptr : found->get();
}

Targets built_in_targets(const CarriedViewers& viewers, std::string_view host_name)
{
    std::vector<std::unique_ptr<Target>> rows;
    rows.push_back(
        linux_target(linux_x86_64_target, elf_machine_x86_64, viewers.linux_x86_64, x86_64_build_hint));
    rows.push_back(
        linux_target(linux_arm64_target, elf_machine_aarch64, viewers.linux_arm64, arm64_build_hint));
    // A Windows program starts with MZ too: it is told apart first.
    rows.push_back(windows_target(viewers.windows));
    rows.push_back(dos_target(viewers.dos));
    rows.push_back(
        html_target({viewers.html_module, text_of(viewers.html_script), text_of(viewers.html_style)}));
    return Targets(std::move(rows), host_name);
}

} // namespace selfdoc
