#include "support/test_pc.h"

#include <stdexcept>

#include "chain/command_chain.h"
#include "console/linux/host_files.h"
#include "maker/codec/document_text.h"

namespace selfdoc::test {

namespace {

std::unique_ptr<SegmentImage> make_image(std::string_view document, std::string_view title)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(document.data()),
                                              document.size());
    const auto lines = normalize_document(without_end_of_file_byte(bytes));
    if (!lines.ok())
        throw std::runtime_error(lines.error()->located());
    auto image = std::make_unique<SegmentImage>();
    const std::span<const std::uint8_t> title_bytes(reinterpret_cast<const std::uint8_t*>(title.data()),
                                                    title.size());
    if (const auto built = build_segment(lines.value(), title_bytes, *image); !built.ok())
        throw std::runtime_error(built.error()->located());
    return image;
}

// The in-memory PC printing to the host's files.
class HostFilesPc final : public MemoryPc {
public:
    bool create_file(const char* name, FileHandle& handle) override
    {
        return HostFiles::create_file(name, handle);
    }
    bool open_file(const char* name, FileHandle& handle) override
    {
        return HostFiles::open_file(name, handle);
    }
    std::int32_t write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count) override
    {
        return HostFiles::write_file(handle, bytes, count);
    }
    void close_file(FileHandle handle) override { HostFiles::close_file(handle); }
};

std::unique_ptr<MemoryPc> make_pc(Files files)
{
    if (files == Files::host)
        return std::make_unique<HostFilesPc>();
    return std::make_unique<MemoryPc>();
}

} // namespace

std::string numbered_lines(int count, const std::string& prefix)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

TestViewer::TestViewer(std::string_view document, std::string_view title, Files files)
    : m_image(make_image(document, title)), m_segment(m_image->data()), m_pc(make_pc(files)),
      m_viewer(m_segment, *m_pc)
{
}

void TestViewer::start(const std::vector<Key>& keys)
{
    m_pc->push_keys(keys);
    run_viewer(m_viewer);
}

void TestViewer::type(const std::vector<Key>& keys)
{
    m_pc->push_keys(keys);
    read_keys(m_viewer);
}

std::string TestViewer::row_text(int row) const
{
    std::string text;
    for (int column = 0; column < screen_columns; ++column)
        text.push_back(static_cast<char>(m_pc->screen().cell(row, column).character));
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
    return m_pc->screen().cell(row, column).attribute;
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
