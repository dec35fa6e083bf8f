#include "maker/formats/html/html_target.h"

#include <memory>

namespace selfdoc {

namespace {

constexpr const char* missing =
    "this mkselfdoc was built without the browser viewer (install Debian's clang and "
    "lld, configure and build again)";
// What a page holds besides its module and segment, in base64: the script,
// the style and the words around them, with room to spare.
constexpr std::size_t page_words = std::size_t{64} * 1024;

class HtmlTarget final : public Target {
public:
    explicit HtmlTarget(const PageParts& parts)
        : Target("html", false), m_parts(parts),
          m_layout(parts.module.empty() ? Result<SegmentLayout>(Error::because(missing)) : SegmentLayout{})
    {
    }

    [[nodiscard]] const Result<SegmentLayout>& layout() const override { return m_layout; }
    [[nodiscard]] std::string_view program_words() const override { return "a page"; }
    [[nodiscard]] std::string usual_name(std::string_view stem) const override
    {
        return std::string(stem) + ".html";
    }
    [[nodiscard]] std::optional<std::string> name_doubt(std::string_view file_name) const override
    {
        if (has_extension(file_name, ".html") || has_extension(file_name, ".htm"))
            return std::nullopt;
        return "a browser opens a file as a page by a name that ends in .html";
    }
    [[nodiscard]] Result<std::vector<std::uint8_t>> write(const SegmentImage& image,
                                                          const DocumentOptions& options) const override
    {
        const std::string page =
            html_page(image, m_parts, options.lang.value_or(std::string(default_page_lang)));
        return std::vector<std::uint8_t>(page.begin(), page.end());
    }
    // The module and the fullest segment in base64, with the rest of the page.
    [[nodiscard]] std::size_t largest_program() const override
    {
        if (!m_layout.ok())
            return 0;
        return (m_parts.module.size() + segment_size) / 3 * 4 + page_words;
    }
    [[nodiscard]] bool claims(Bytes program) const override { return is_html_page(program); }
    [[nodiscard]] Result<PackedDocument> read(Bytes program) const override
    {
        auto image = std::make_unique<SegmentImage>();
        if (const auto placed = read_html_page(program, *image); !placed.ok())
            return placed.failure();
        return read_segment(*image);
    }

private:
    PageParts m_parts;
    Result<SegmentLayout> m_layout;
};

} // namespace

std::unique_ptr<Target> html_target(const PageParts& parts)
{
    return std::make_unique<HtmlTarget>(parts);
}

} // namespace selfdoc
