// Build tool: packs the built-in manual into the source of the viewer's
// segment section.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "builder/block_builder.h"
#include "builder/document_text.h"
#include "builder/file_bytes.h"

namespace {

int fail(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "selfdoc_segment_tool: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: selfdoc_segment_tool TEXT TITLE OUTPUT.cpp\n");
        return 2;
    }
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> title;
    std::string error;
    if (!selfdoc::read_file_bytes(argv[1], text, error))
        return fail(argv[1], error);
    if (!selfdoc::read_file_bytes(argv[2], title, error))
        return fail(argv[2], error);
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    const selfdoc::DocumentText document = selfdoc::normalize_document(text);
    if (!document.ok)
        return fail(argv[1], document.error);
    static selfdoc::SegmentImage image;
    if (!selfdoc::build_segment(document.lines, title, image, error))
        return fail(argv[1], error);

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
