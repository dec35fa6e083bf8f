#include "maker/formats/elf/elf_target.h"

#include <algorithm>

#include "maker/codec/block_format.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/elf/elf_section.h"
#include "maker/formats/elf/host_program.h"

namespace selfdoc {

namespace {

class LinuxTarget final : public Target {
public:
    LinuxTarget(std::string_view name, std::uint16_t machine, Bytes carried, Bytes carried_large,
                std::string_view missing)
        : Target(name, true), m_machine(machine), m_carried(carried), m_layout(place_of(carried, missing)),
          m_carried_large(carried_large), m_large(large_place_of(carried_large))
    {
    }

    [[nodiscard]] const Result<SegmentLayout>& layout() const override { return m_layout; }
    [[nodiscard]] std::string_view program_words() const override { return "the viewer"; }
    [[nodiscard]] Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                          const DocumentOptions& /*options*/) const override
    {
        return make_host_program(m_carried, m_place, image);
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
        return make_large_elf_program(m_carried_large, m_large.value(), image, segment_bytes.value());
    }
    // The large viewer, a page of alignment and the largest segment.
    [[nodiscard]] std::size_t largest_program() const override
    {
        const std::size_t large =
            m_carried_large.empty() ? 0 : m_carried_large.size() + 0x1000 + largest_large_segment;
        return std::max(m_carried.size(), large);
    }
    [[nodiscard]] bool claims(Bytes program) const override { return is_elf_file_for(program, m_machine); }
    [[nodiscard]] Result<PackedDocument> read(Bytes program) const override
    {
        return read_host_program(program);
    }
    // The program of the machine most readers have bears the plain name;
    // the arm64 one says its machine.
    [[nodiscard]] std::string usual_name(std::string_view stem) const override
    {
        return std::string(stem) + (m_machine == elf_machine_aarch64 ? "-arm64" : "");
    }
    [[nodiscard]] std::optional<std::string> name_doubt(std::string_view /*file_name*/) const override
    {
        return std::nullopt;
    }

private:
    Result<SegmentLayout> place_of(Bytes carried, std::string_view missing)
    {
        if (carried.empty())
            return Error::because(std::string(missing));
        const auto place = find_segment_section(carried);
        if (!place.ok())
            return damaged_carried_viewer(name(), *place.error());
        m_place = place.value();
        return SegmentLayout{};
    }

    Result<SectionPlace> large_place_of(Bytes carried)
    {
        if (carried.empty())
            return Error::because("this mkselfdoc was built without the large layout's " +
                                  std::string(name()) + " viewer (a static build makes it)");
        auto place = find_segment_section(carried);
        if (!place.ok())
            return damaged_carried_viewer(name(), *place.error());
        if (!place.value().large)
            return damaged_carried_viewer(name(), Error::because("its large viewer has a classic segment"));
        return place;
    }

    std::uint16_t m_machine;
    Bytes m_carried;
    SectionPlace m_place;
    Result<SegmentLayout> m_layout;
    Bytes m_carried_large;
    Result<SectionPlace> m_large;
};

} // namespace

std::unique_ptr<Target> linux_target(std::string_view name, std::uint16_t machine, Bytes carried,
                                     Bytes carried_large, std::string_view missing)
{
    return std::make_unique<LinuxTarget>(name, machine, carried, carried_large, missing);
}

} // namespace selfdoc
