#include "maker/formats/pe/windows_target.h"

#include <algorithm>

#include "maker/codec/block_format.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/pe/pe_section.h"
#include "maker/formats/pe/windows_program.h"

namespace selfdoc {

namespace {

constexpr const char* missing =
    "this mkselfdoc was built without the Windows viewer (install Debian's g++-mingw-w64-x86-64-win32, "
    "configure and build again)";

class WindowsTarget final : public Target {
public:
    WindowsTarget(Bytes carried, Bytes carried_large)
        : Target("windows", true), m_carried(carried), m_layout(place_of(carried)),
          m_carried_large(carried_large), m_large(large_place_of(carried_large))
    {
    }

    [[nodiscard]] const Result<SegmentLayout>& layout() const override { return m_layout; }
    [[nodiscard]] std::string_view program_words() const override { return "the viewer"; }
    [[nodiscard]] Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                          const DocumentOptions& /*options*/) const override
    {
        return make_windows_program(m_carried, m_place, image);
    }
    [[nodiscard]] Result<Done> large_layout() const override
    {
        if (!m_large.ok())
            return m_large.failure();
        return Done{};
    }
    [[nodiscard]] Result<std::vector<std::uint8_t>>
    write_large(Bytes image, const DocumentOptions& /*options*/) const override
    {
        if (!m_large.ok())
            return m_large.failure();
        const auto segment_bytes = large_segment_bytes(image);
        if (!segment_bytes.ok())
            return segment_bytes.failure();
        return make_large_pe_program(m_carried_large, m_large.value(), image, segment_bytes.value());
    }
    // The large viewer and the largest segment.
    [[nodiscard]] std::size_t largest_program() const override
    {
        const std::size_t large =
            m_carried_large.empty() ? 0 : m_carried_large.size() + largest_large_segment;
        return std::max(m_carried.size(), large);
    }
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

    Result<PeSegment> large_place_of(Bytes carried)
    {
        if (carried.empty())
            return Error::because("this mkselfdoc was built without the large layout's Windows viewer");
        auto place = find_pe_segment(carried);
        if (!place.ok())
            return damaged_carried_viewer(name(), *place.error());
        if (!place.value().section.large || !place.value().last)
            return damaged_carried_viewer(
                name(), Error::because("its large viewer's segment is not its last section"));
        return place;
    }

    Bytes m_carried;
    PeSegment m_place;
    Result<SegmentLayout> m_layout;
    Bytes m_carried_large;
    Result<PeSegment> m_large;
};

} // namespace

std::unique_ptr<Target> windows_target(Bytes carried, Bytes carried_large)
{
    return std::make_unique<WindowsTarget>(carried, carried_large);
}

} // namespace selfdoc
