#include "maker/formats/mz/dos_target.h"

#include "maker/formats/mz/dos_program.h"

namespace selfdoc {

namespace {

constexpr const char* missing =
    "this mkselfdoc was built without the DOS viewer (build it with -DSELFDOC_DOS=ON, "
    "which needs g++ -m16 and ld -m elf_i386)";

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
