/*
 * Turns a document into a segment image and puts that image into one of three kinds of viewer.
 * prepare_document has to succeed first: it makes the title, loads and checks the text and builds
 * the image, and stops at the first failure. The write functions then take the image; each first
 * makes sure that the output may be replaced and writes through write_file_atomically, so a
 * refusal or failure leaves an old output as it was.
 */
#include "maker/pack.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

#include "maker/dos_program.h"
#include "maker/elf_section.h"
#include "maker/output_file.h"

namespace selfdoc {

namespace {

// Compares device and inode, so links and other spellings of a path are recognised. False when
// either file does not exist, as with a new output.
bool same_file(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

std::string default_title(const std::string& input)
{
    std::string name = input == "-" ? std::string("standard input") : input;
    const auto slash = name.find_last_of('/');
    // A path that ends in a slash has no name after it and is kept whole.
    if (slash != std::string::npos && slash + 1 < name.size())
        name = name.substr(slash + 1);
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte >= 0x7F ? '?' : c);
    }
    if (clean.size() > title_text_length)
        clean.resize(title_text_length);
    // With a length of 78, 'notes.txt' gets (78 - 9) / 2 = 34 blanks on its left.
    const std::size_t left = (title_text_length - clean.size()) / 2;
    return std::string(left, ' ') + clean;
}

PreparedDocument prepare_document(const DocumentOptions& options)
{
    PreparedDocument prepared;
    const TitleRow title = make_title(options.title.value_or(default_title(options.input)), options.encoding);
    if (!title.ok) {
        prepared.error = SourceError{"--title", 0, 0, title.reason};
        return prepared;
    }
    const DocumentSource source = load_document(options.input, options.encoding);
    if (!source.ok) {
        prepared.error = source.error;
        return prepared;
    }
    prepared.warnings = lint_document(source.lines);
    prepared.image = std::make_unique<SegmentImage>();
    if (!build_segment(source.lines, title.bytes, *prepared.image, prepared.error.reason, options.layout)) {
        prepared.error.file = source.error.file;
        // Keeps the rule that image is set only when ok is true.
        prepared.image.reset();
        return prepared;
    }
    prepared.ok = true;
    return prepared;
}

namespace {

// Neither the input nor the running mkselfdoc may be written over.
bool may_write(const std::string& input, const std::string& output, std::string& reason)
{
    if (input != "-" && same_file(input, output)) {
        reason = "is the input document; it is not overwritten";
        return false;
    }
    // On Linux this path leads to the running program, under whatever name it was started.
    if (same_file("/proc/self/exe", output)) {
        reason = "is this mkselfdoc; it is not overwritten";
        return false;
    }
    return true;
}

} // namespace

bool write_viewer(std::span<const std::uint8_t> viewer, const SegmentImage& image, const std::string& input,
                  const std::string& output, std::string& reason)
{
    if (!may_write(input, output, reason))
        return false;
    SectionPlace place;
    if (!find_segment_section(viewer, place, reason)) {
        reason = "the viewer mkselfdoc carries is damaged: " + reason;
        return false;
    }
    std::vector<std::uint8_t> program(viewer.begin(), viewer.end());
    // The image overwrites the section in place, so the program keeps its length and nothing else
    // moves.
    std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(place.offset));
    return write_file_atomically(output, program, 0777, reason);
}

bool write_dos_viewer(std::span<const std::uint8_t> load_module, const SegmentImage& image,
                      const std::string& input, const std::string& output, std::string& reason)
{
    if (!may_write(input, output, reason))
        return false;
    SegmentLayout layout;
    if (!read_dos_layout(load_module, layout, reason)) {
        reason = "the DOS viewer mkselfdoc carries is damaged: " + reason;
        return false;
    }
    return write_file_atomically(output, make_dos_program(load_module, layout, image), 0666, reason);
}

bool write_html_viewer(const PageParts& parts, const SegmentImage& image, const std::string& input,
                       const std::string& output, std::string& reason)
{
    if (!may_write(input, output, reason))
        return false;
    const std::string page = html_page(image, parts);
    return write_file_atomically(output, {reinterpret_cast<const std::uint8_t*>(page.data()), page.size()},
                                 0666, reason);
}

} // namespace selfdoc
