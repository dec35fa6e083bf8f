#include "support/test_pc.h"

#include <stdexcept>

#include "chain/command_chain.h"
#include "builder/document_text.h"

namespace selfdoc::test {

namespace {

std::unique_ptr<SegmentImage> make_image(std::string_view document, std::string_view title)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(document.data()),
                                              document.size());
    const DocumentText text = normalize_document(bytes);
    if (!text.ok)
        throw std::runtime_error(text.error);
    auto image = std::make_unique<SegmentImage>();
    std::string error;
    const std::span<const std::uint8_t> title_bytes(reinterpret_cast<const std::uint8_t*>(title.data()),
                                                    title.size());
    if (!build_segment(text.lines, title_bytes, *image, error))
        throw std::runtime_error(error);
    return image;
}

} // namespace

std::string numbered_lines(int count, const std::string& prefix)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

TestViewer::TestViewer(std::string_view document, std::string_view title)
    : m_image(make_image(document, title)), m_segment(m_image->data()), m_viewer(m_segment, m_pc)
{
}

void TestViewer::start(const std::vector<Key>& keys)
{
    m_pc.push_keys(keys);
    start_viewer(m_viewer);
}

void TestViewer::type(const std::vector<Key>& keys)
{
    m_pc.push_keys(keys);
    run_chain(m_viewer, ResumeAt::await_command);
}

std::string TestViewer::row_text(int row) const
{
    std::string text;
    for (int column = 0; column < screen_columns; ++column)
        text.push_back(static_cast<char>(m_pc.screen().cell(row, column).character));
    return text;
}

std::string TestViewer::row_trimmed(int row) const
{
    std::string text = row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::uint8_t TestViewer::attr(int row, int column) const
{
    return m_pc.screen().cell(row, column).attribute;
}

std::string TestViewer::row_attrs(int row) const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int column = 0; column < screen_columns; ++column) {
        const std::uint8_t a = attr(row, column);
        text.push_back(digits[a >> 4]);
        text.push_back(digits[a & 15]);
    }
    return text;
}

} // namespace selfdoc::test
