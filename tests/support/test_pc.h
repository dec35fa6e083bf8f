// A viewer on the in-memory PC with a document made from a string: the
// fixture of the core and screen tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory/memory_pc.h"
#include "maker/codec/block_builder.h"
#include "state/viewer.h"

namespace selfdoc::test {

namespace keys {
inline constexpr Key left{0x4B, 0};
inline constexpr Key right{0x4D, 0};
inline constexpr Key home{0x47, 0};
inline constexpr Key end{0x4F, 0};
inline constexpr Key esc{0x01, 0x1B};
inline constexpr Key page_up{0x49, 0};
inline constexpr Key page_down{0x51, 0};
inline constexpr Key down{0x50, 0};
inline constexpr Key up{0x48, 0};
inline constexpr Key enter{0x1C, 0x0D};
inline constexpr Key space{0x39, ' '};
inline constexpr Key tab{0x0F, 0x09};
inline constexpr Key letter_t{0x14, 't'};
inline constexpr Key f1{0x3B, 0};
inline constexpr Key f10{0x44, 0};
inline constexpr Key shift_f1{0x54, 0};
inline constexpr Key ctrl_home{0x77, 0};
inline constexpr Key ctrl_c{0x2E, 0x03};
} // namespace keys

// Lines joined by "\n"; "\n" in the text ends lines as the maker's input does.
std::string numbered_lines(int count, const std::string& prefix = "line ");

// Where print writes: the in-memory PC's own files, or the host's files,
// devices and spooler as the terminal viewer reaches them.
enum class Files { memory, host };

class TestViewer {
public:
    explicit TestViewer(std::string_view document, std::string_view title = "TEST TITLE",
                        Files files = Files::memory);

    MemoryPc& pc() { return *m_pc; }
    Viewer& viewer() { return m_viewer; }
    DocumentBlock& block() { return m_viewer.block; }
    [[nodiscard]] const SegmentImage& image() const { return *m_image; }

    // Starts the viewer and types keys; returns when they have run out.
    void start(const std::vector<Key>& keys = {});
    // Types more keys into the waiting viewer.
    void type(const std::vector<Key>& keys);

    // A row's 80 characters as the raw bytes of the cells.
    [[nodiscard]] std::string row_text(int row) const;
    // A row's text with trailing blanks removed.
    [[nodiscard]] std::string row_trimmed(int row) const;
    [[nodiscard]] std::uint8_t attr(int row, int column) const;
    // The attributes of a row as 80 hex pairs.
    [[nodiscard]] std::string row_attrs(int row) const;

private:
    std::unique_ptr<SegmentImage> m_image;
    Segment m_segment;
    std::unique_ptr<MemoryPc> m_pc;
    Viewer m_viewer;
};

} // namespace selfdoc::test
