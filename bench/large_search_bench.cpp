// The large layout's costs inside the viewer core: a search through the
// whole of a large document (a string that is nowhere, so every line is
// read, and one in the first line, reached by the wrap), End, go to line,
// and building the block. Prints figures, asserts nothing.
//
// Usage: large_search_bench DOCUMENT [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "state/viewer.h"

namespace {

using namespace selfdoc;
using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<Key> typed(const std::string& text)
{
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(Key{0x10, static_cast<std::uint8_t>(c)});
    return keys;
}

struct Figures {
    std::vector<double> miss;
    std::vector<double> wrap;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_search_bench DOCUMENT [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto lines = normalize_document(without_end_of_file_byte(input));
    if (!lines.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], lines.error()->reason.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> title{'b', 'e', 'n', 'c', 'h'};
    std::vector<double> builds;
    std::vector<std::uint8_t> image;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        auto built = build_large_segment(lines.value(), title);
        builds.push_back(milliseconds_since(start));
        if (!built.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[1], built.error()->reason.c_str());
            return 1;
        }
        image = std::move(built.value());
    }
    const std::size_t segment_bytes = large_segment_size(image.size());
    image.resize(segment_bytes, 0);
    LargeSegment segment(image.data(), segment_bytes);
    MemoryPc pc;
    LargeViewer viewer(segment, pc);
    start_viewer(viewer);
    const auto press = [&](const std::vector<Key>& keys) {
        for (const Key key : keys)
            press_key(viewer, key);
    };
    // The first line's own text, which the wrap pass reaches.
    std::string first;
    for (std::size_t i = 0; i < input.size() && input[i] != '\n' && first.size() < 20; ++i)
        first.push_back(static_cast<char>(input[i]));
    const Key end_key{0x4F, 0};
    const Key home_key{0x47, 0};
    const Key down_key{0x50, 0};
    const Key find{0x21, 'f'};
    const Key enter{0x1C, 0x0D};
    Figures figures;
    std::vector<double> ends;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        press({end_key});
        ends.push_back(milliseconds_since(start));
        press({find});
        press(typed("#nowhere#"));
        start = Clock::now();
        press({enter});
        figures.miss.push_back(milliseconds_since(start));
        // From line 2 the scan reads every later line, then wraps to line 1.
        press({home_key, down_key, find});
        press(typed(first));
        start = Clock::now();
        press({enter});
        figures.wrap.push_back(milliseconds_since(start));
    }
    std::printf("large layout, %zu bytes of text in %d lines, a segment of %zu bytes\n",
                static_cast<std::size_t>(viewer.block.document_length()), viewer.block.line_count(),
                segment_bytes);
    std::printf("  block built (the line table at pack time): %8.1f ms median of %d\n", median(builds), runs);
    std::printf("  End:                                      %8.3f ms\n", median(ends));
    std::printf("  search, no hit (every byte read):         %8.1f ms  (budget 100 ms)\n",
                median(figures.miss));
    std::printf("  search from line 2, wrapping to line 1:   %8.1f ms\n", median(figures.wrap));
    std::printf("  top line after the wrapping search:       %d\n", viewer.block.top_line());
    return 0;
}
