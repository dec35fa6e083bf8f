#include "maker/pack.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

#include "core/block_builder.h"
#include "maker/document_text.h"
#include "maker/elf_section.h"
#include "maker/file_bytes.h"
#include "maker/output_file.h"

namespace selfdoc {

namespace {

PackOutcome refuse(const std::string& file, const std::string& reason)
{
    return PackOutcome{false, file, reason};
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string title_problem(const std::string& title)
{
    if (title.size() > title_text_length)
        return "the title has " + std::to_string(title.size()) + " characters; the title row holds " +
               std::to_string(title_text_length);
    const bool control = std::any_of(title.begin(), title.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control)
        return "the title holds a control character";
    return {};
}

}  // namespace

std::string default_title(const std::string& input)
{
    std::string name = input == "-" ? std::string("standard input") : input;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < name.size())
        name = name.substr(slash + 1);
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    if (clean.size() > title_text_length)
        clean.resize(title_text_length);
    const std::size_t left = (title_text_length - clean.size()) / 2;
    return std::string(left, ' ') + clean;
}

PackOutcome pack_document(const PackRequest& request)
{
    const std::string title = request.title.value_or(default_title(request.input));
    if (const std::string problem = title_problem(title); !problem.empty())
        return refuse(request.output, problem);
    if (request.input != "-" && same_file(request.input, request.output))
        return refuse(request.output, "is the input document; it is not overwritten");
    if (same_file("/proc/self/exe", request.output))
        return refuse(request.output, "is this mkselfdoc; it is not overwritten");

    std::vector<std::uint8_t> input;
    std::string error;
    if (!read_file_bytes(request.input, input, error))
        return refuse(request.input, error);
    const DocumentText document = normalize_document(input);
    if (!document.ok)
        return refuse(request.input, document.error);

    static SegmentImage image;
    const std::span<const std::uint8_t> title_bytes(reinterpret_cast<const std::uint8_t*>(title.data()),
                                                    title.size());
    if (!build_segment(document.lines, title_bytes, image, error))
        return refuse(request.input, error);

    SectionPlace place;
    if (!find_segment_section(request.viewer, place, error))
        return refuse("(built-in viewer)", error);
    std::vector<std::uint8_t> program(request.viewer.begin(), request.viewer.end());
    std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(place.offset));

    if (!write_file_atomically(request.output, program, 0777, error))
        return refuse(request.output, error);
    return PackOutcome{true, {}, {}};
}

}  // namespace selfdoc
