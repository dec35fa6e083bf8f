#include "maker/targets.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "maker/dos_program.h"
#include "maker/elf_section.h"
#include "maker/host_program.h"
#include "maker/html_page.h"
#include "maker/pe_section.h"
#include "maker/windows_program.h"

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

Result<SegmentLayout> linux_layout(Bytes carried, const char* missing)
{
    if (carried.empty())
        return Error{"", 0, 0, missing};
    const auto place = find_segment_section(carried);
    if (!place.ok())
        return Error{"", 0, 0, "the viewer mkselfdoc carries is damaged: " + place.error()->reason};
    return SegmentLayout{};
}

Result<SegmentLayout> x86_64_layout(Bytes carried)
{
    return linux_layout(carried, x86_64_build_hint);
}

Result<SegmentLayout> arm64_layout(Bytes carried)
{
    return linux_layout(carried, arm64_build_hint);
}

bool is_x86_64_program(Bytes program)
{
    return is_elf_file_for(program, elf_machine_x86_64);
}

bool is_arm64_program(Bytes program)
{
    return is_elf_file_for(program, elf_machine_aarch64);
}

std::string host_too_large(const TooLarge& document)
{
    return too_large_reason(document, "the viewer");
}

Result<std::vector<std::uint8_t>> write_x86_64(const CarriedViewers& viewers, SegmentLayout,
                                               const SegmentImage& image, const DocumentOptions&)
{
    return make_host_program(viewers.linux_x86_64, image);
}

Result<std::vector<std::uint8_t>> write_arm64(const CarriedViewers& viewers, SegmentLayout,
                                              const SegmentImage& image, const DocumentOptions&)
{
    return make_host_program(viewers.linux_arm64, image);
}

std::size_t largest_host_program(Bytes carried)
{
    return carried.size();
}

Result<SegmentLayout> dos_layout(Bytes carried)
{
    if (carried.empty())
        return Error{"", 0, 0,
                     "this mkselfdoc was built without the DOS viewer (build it with -DSELFDOC_DOS=ON, which "
                     "needs g++ -m16 and ld -m elf_i386)"};
    auto layout = read_dos_layout(carried);
    if (!layout.ok())
        return Error{"", 0, 0, "the DOS viewer mkselfdoc carries is damaged: " + layout.error()->reason};
    return layout;
}

std::string dos_too_large(const TooLarge& document)
{
    return too_large_reason(document, "a DOS program");
}

Result<std::vector<std::uint8_t>> write_dos(const CarriedViewers& viewers, SegmentLayout layout,
                                            const SegmentImage& image, const DocumentOptions&)
{
    return make_dos_program(viewers.dos, layout, image);
}

std::size_t largest_dos(Bytes carried)
{
    return largest_dos_program(carried);
}

Result<PackedDocument> read_dos(Bytes program)
{
    const auto loaded = load_dos_program(program);
    if (!loaded.ok())
        return loaded.failure();
    return read_segment(*loaded.value().image, loaded.value().layout);
}

Result<SegmentLayout> windows_layout(Bytes carried)
{
    if (carried.empty())
        return Error{"", 0, 0,
                     "this mkselfdoc was built without the Windows viewer (install Debian's "
                     "g++-mingw-w64-x86-64-win32, configure and build again)"};
    if (const auto place = find_pe_segment(carried); !place.ok())
        return Error{"", 0, 0, "the Windows viewer mkselfdoc carries is damaged: " + place.error()->reason};
    return SegmentLayout{};
}

Result<std::vector<std::uint8_t>> write_windows(const CarriedViewers& viewers, SegmentLayout,
                                                const SegmentImage& image, const DocumentOptions&)
{
    return make_windows_program(viewers.windows, image);
}

Result<SegmentLayout> html_layout(Bytes carried)
{
    if (carried.empty())
        return Error{"", 0, 0,
                     "this mkselfdoc was built without the browser viewer (install Debian's clang and lld, "
                     "configure and build again)"};
    return SegmentLayout{};
}

std::string html_too_large(const TooLarge& document)
{
    return too_large_reason(document, "a page");
}

std::string_view text_of(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Result<std::vector<std::uint8_t>> write_html(const CarriedViewers& viewers, SegmentLayout,
                                             const SegmentImage& image, const DocumentOptions& options)
{
    const std::string page = html_page(
        image, PageParts{viewers.html_module, text_of(viewers.html_script), text_of(viewers.html_style)},
        options.lang.value_or(std::string(default_page_lang)));
    return std::vector<std::uint8_t>(page.begin(), page.end());
}

// The largest page: the module and the fullest segment in base64, with
// the script, the style and the words around them.
std::size_t largest_html_page(Bytes carried)
{
    constexpr std::size_t page_words = std::size_t{64} * 1024;
    return (carried.size() + segment_size) / 3 * 4 + page_words;
}

Result<PackedDocument> read_html(Bytes program)
{
    auto image = std::make_unique<SegmentImage>();
    if (const auto read = read_html_page(program, *image); !read.ok())
        return read.failure();
    return read_segment(*image);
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

const Target* Targets::find(std::string_view name) const
{
    if (name == host_target)
        name = m_host;
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Target& t) { return t.name == name; });
    return found == m_rows.end() ? nullptr : &*found;
}

const Target& Targets::host() const
{
    const Target* target = find(m_host);
    assert(target != nullptr);
    return *target;
}

std::string Targets::names() const
{
    std::string text;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        text += i == 0 ? "" : i + 1 == m_rows.size() ? " or " : ", ";
        text += m_rows[i].name;
    }
    return text;
}

std::string Targets::names_with_host() const
{
    return std::string(host_target) + ", " + names();
}

const Target* Targets::reader_of(Bytes program) const
{
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Target& t) { return t.recognises(program); });
    return found == m_rows.end() ? nullptr : &*found;
}

std::size_t Targets::document_read_limit() const
{
    std::size_t room = 0;
    for (const Target& target : m_rows) {
        if (const auto layout = target.layout(target.carried); layout.ok())
            room = std::max(room, measure_block({}, layout.value()).room);
    }
    return bytes_per_glyph * room + byte_order_mark_length;
}

std::size_t Targets::program_read_limit() const
{
    std::size_t largest = 0;
    for (const Target& target : m_rows) {
        if (!target.carried.empty())
            largest = std::max(largest, target.largest_program(target.carried));
    }
    return largest;
}

Targets built_in_targets(const CarriedViewers& viewers, std::string_view host_name)
{
    return Targets(
        {
            {linux_x86_64_target, viewers.linux_x86_64, true, x86_64_layout, host_too_large, write_x86_64,
             largest_host_program, is_x86_64_program, read_host_program},
            {linux_arm64_target, viewers.linux_arm64, true, arm64_layout, host_too_large, write_arm64,
             largest_host_program, is_arm64_program, read_host_program},
            // A Windows program starts with MZ too: it is told apart first.
            {"windows", viewers.windows, true, windows_layout, host_too_large, write_windows,
             largest_host_program, is_pe_program, read_windows_program},
            {"dos", viewers.dos, false, dos_layout, dos_too_large, write_dos, largest_dos, is_mz_program,
             read_dos},
            {"html", viewers.html_module, false, html_layout, html_too_large, write_html, largest_html_page,
             is_html_page, read_html},
        },
        host_name, viewers);
}

} // namespace selfdoc
