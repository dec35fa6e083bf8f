// Build tool: packs the built-in manual into the source of the viewer's
// segment section.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/files/file_bytes.h"

namespace {

// Far more than the segment holds: the manual is read whole or refused.
constexpr std::size_t read_limit = selfdoc::segment_size;

int fail(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "selfdoc_segment_tool: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

int fail(const selfdoc::Error& error)
{
    std::fprintf(stderr, "selfdoc_segment_tool: %s\n", error.located().c_str());
    return 1;
}

// A file read whole, or refused naming it.
selfdoc::Result<std::vector<std::uint8_t>> read_input(const char* path)
{
    auto bytes = selfdoc::read_file_bytes(path, read_limit);
    if (bytes.ok() && bytes.value().size() > read_limit)
        return selfdoc::Error::about(path, "larger than the segment");
    return bytes;
}

int run(int argc, char** argv)
{
    // --large: the segment of the large layout's viewers, 64 KiB of it.
    const bool large = argc == 5 && std::string(argv[1]) == "--large";
    if (large) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: selfdoc_segment_tool [--large] TEXT TITLE OUTPUT.cpp\n");
        return 2;
    }
    const auto text = read_input(argv[1]);
    if (!text.ok())
        return fail(*text.error());
    auto title = read_input(argv[2]);
    if (!title.ok())
        return fail(*title.error());
    std::vector<std::uint8_t>& title_bytes = title.value();
    while (!title_bytes.empty() && (title_bytes.back() == '\n' || title_bytes.back() == '\r'))
        title_bytes.pop_back();
    const auto lines = selfdoc::normalize_document(selfdoc::without_end_of_file_byte(text.value()));
    if (!lines.ok()) {
        selfdoc::Error error = *lines.error();
        error.file = argv[1];
        return fail(error);
    }
    static selfdoc::SegmentImage image;
    if (large) {
        const auto built = selfdoc::build_large_segment(lines.value(), title_bytes);
        if (!built.ok())
            return fail(argv[1], built.error()->reason);
        if (built.value().size() > image.size())
            return fail(argv[1], "larger than one 64 KiB segment");
        image.fill(0);
        std::copy(built.value().begin(), built.value().end(), image.begin());
    } else if (const auto built = selfdoc::build_segment(lines.value(), title_bytes, image); !built.ok()) {
        return fail(argv[1], built.error()->reason);
    }

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "// Generated from the built-in manual; do not edit.\n"
           "#include \"document/viewer_segment.h\"\n\n"
           "namespace selfdoc {\n\n"
           "__attribute__((section(\".selfdoc\"), used, aligned(4096)))\n"
           "uint8_t viewer_segment[segment_size] = {\n";
    for (std::size_t i = 0; i < image.size(); ++i) {
        out << static_cast<unsigned>(image[i]) << ((i % 32 == 31) ? ",\n" : ",");
    }
    out << "};\n\n}  // namespace selfdoc\n";
    out.close();
    if (!out)
        return fail(argv[3], "cannot write");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "selfdoc_segment_tool: %s\n", e.what());
        return 1;
    }
}
