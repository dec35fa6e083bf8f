#include "maker/formats/mz/dos_target.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "maker/formats/mz/dos_program.h"

namespace selfdoc {

namespace {

constexpr const char* missing =
    "this mkselfdoc was built without the DOS viewer (build it with -DSELFDOC_DOS=ON, "
    "which needs g++ -m16 and ld -m elf_i386)";

// The characters a DOS file name may hold besides letters and digits.
constexpr std::string_view dos_name_punctuation = "!#$%&'()-@^_`{}~";
constexpr std::size_t dos_base_length = 8;
constexpr std::size_t dos_extension_length = 3;
// Names DOS takes for its devices, whatever extension follows.
constexpr std::array<std::string_view, 13> dos_devices = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "CONFIG$"};

bool is_dos_name_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           dos_name_punctuation.find(c) != std::string_view::npos;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

bool is_dos_device(std::string_view base)
{
    const std::string name = upper(base);
    return std::find(dos_devices.begin(), dos_devices.end(), name) != dos_devices.end();
}

// NOTES.EXE of notes: at most eight characters DOS takes, in capitals.
std::string dos_usual_name(std::string_view stem)
{
    std::string base;
    for (const char c : stem) {
        if (base.size() == dos_base_length)
            break;
        base.push_back(is_dos_name_character(c) ? c : '_');
    }
    if (base.empty())
        base = "DOCUMENT";
    if (is_dos_device(base))
        base.replace(std::min(base.size(), dos_base_length - 1), std::string::npos, "_");
    return upper(base) + ".EXE";
}

std::optional<std::string> dos_name_doubt(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    const std::string_view base = file_name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : file_name.substr(dot + 1);
    const bool characters = std::all_of(base.begin(), base.end(), is_dos_name_character) &&
                            std::all_of(extension.begin(), extension.end(), is_dos_name_character);
    if (base.empty() || base.size() > dos_base_length || extension.size() > dos_extension_length ||
        !characters)
        return "DOS names a file with at most 8 letters, digits or " + std::string(dos_name_punctuation) +
               ", a dot and 3 more (NOTES.EXE)";
    if (is_dos_device(base))
        return "DOS takes " + upper(base) + " for a device, whatever follows it";
    if (upper(extension) != "EXE")
        return "DOS runs a program by a name that ends in .EXE";
    return std::nullopt;
}

class DosTarget final : public Target {
public:
    explicit DosTarget(Bytes carried) : Target("dos", false), m_carried(carried), m_layout(layout_of(carried))
    {
    }

    [[nodiscard]] const Result<SegmentLayout>& layout() const override { return m_layout; }
    [[nodiscard]] std::string_view program_words() const override { return "a DOS program"; }
    [[nodiscard]] Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                          const DocumentOptions& /*options*/) const override
    {
        return make_dos_program(m_carried, m_layout.value(), image);
    }
    [[nodiscard]] std::size_t largest_program() const override
    {
        return m_layout.ok() ? largest_dos_program(m_carried) : 0;
    }
    [[nodiscard]] bool claims(Bytes program) const override { return is_mz_program(program); }
    [[nodiscard]] std::string usual_name(std::string_view stem) const override
    {
        return dos_usual_name(stem);
    }
    [[nodiscard]] std::optional<std::string> name_doubt(std::string_view file_name) const override
    {
        return dos_name_doubt(file_name);
    }
    [[nodiscard]] Result<PackedDocument> read(Bytes program) const override
    {
        const auto loaded = load_dos_program(program);
        if (!loaded.ok())
            return loaded.failure();
        return read_segment(*loaded.value().image, loaded.value().layout);
    }

private:
    Result<SegmentLayout> layout_of(Bytes carried) const
    {
        if (carried.empty())
            return Error::because(missing);
        auto recorded = read_dos_layout(carried);
        if (!recorded.ok())
            return damaged_carried_viewer(name(), *recorded.error());
        return recorded;
    }

    Bytes m_carried;
    Result<SegmentLayout> m_layout;
};

} // namespace

std::unique_ptr<Target> dos_target(Bytes carried)
{
    return std::make_unique<DosTarget>(carried);
}

} // namespace selfdoc
