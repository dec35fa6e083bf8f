#include "maker/formats/pe/windows_target.h"

#include "maker/formats/pe/pe_section.h"
#include "maker/formats/pe/windows_program.h"

namespace selfdoc {

namespace {

constexpr const char* missing =
    "this mkselfdoc was built without the Windows viewer (install Debian's g++-mingw-w64-x86-64-win32, "
    "configure and build again)";

class WindowsTarget final : public Target {
public:
    explicit WindowsTarget(Bytes carried)
        : Target("windows", true), m_carried(carried), m_layout(place_of(carried))
    {
    }

    [[nodiscard]] const Result<SegmentLayout>& layout() const override { return m_layout; }
    [[nodiscard]] std::string_view program_words() const override { return "the viewer"; }
    [[nodiscard]] Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                          const DocumentOptions& /*options*/) const override
    {
        return make_windows_program(m_carried, m_place, image);
    }
    [[nodiscard]] std::size_t largest_program() const override { return m_carried.size(); }
    [[nodiscard]] bool claims(Bytes program) const override { return claims_pe_program(program); }
    [[nodiscard]] std::string usual_name(std::string_view stem) const override
    {
        return std::string(stem) + ".exe";
    }
    [[nodiscard]] std::optional<std::string> name_doubt(std::string_view file_name) const override
    {
        if (has_extension(file_name, ".exe"))
            return std::nullopt;
        return "Windows runs a program by a name that ends in .exe";
    }
    [[nodiscard]] Result<PackedDocument> read(Bytes program) const override
    {
        return read_windows_program(program);
    }

private:
    Result<SegmentLayout> place_of(Bytes carried)
    {
        if (carried.empty())
            return Error::because(missing);
        const auto place = find_pe_segment(carried);
        if (!place.ok())
            return damaged_carried_viewer(name(), *place.error());
        m_place = place.value();
        return SegmentLayout{};
    }

    Bytes m_carried;
    PeSegment m_place;
    Result<SegmentLayout> m_layout;
};

} // namespace

std::unique_ptr<Target> windows_target(Bytes carried)
{
    return std::make_unique<WindowsTarget>(carried);
}

} // namespace selfdoc
