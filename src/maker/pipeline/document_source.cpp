#include "maker/pipeline/document_source.h"

#include <algorithm>

#include "maker/codec/document_text.h"
#include "maker/files/file_bytes.h"
#include "state/segment.h"

namespace selfdoc {

namespace {

std::size_t count_lines(const std::vector<std::uint8_t>& lines)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), 0x0A));
}

} // namespace

Result<Document> load_document(const std::string& path, Encoding encoding, std::size_t read_limit)
{
    const std::string file = file_display_name(path);
    auto input = read_file_bytes(path, read_limit);
    if (!input.ok())
        return input.failure();
    const std::vector<std::uint8_t>& bytes = input.value();
    if (bytes.size() > read_limit)
        return TooLarge{file, read_limit, 0, true, 0, 0};
    // Only a byte 0x1A in the file ends it; a transcoded arrow is text.
    const auto transcoded = to_cp437(without_end_of_file_byte(bytes), encoding);
    if (!transcoded.ok())
        return transcoded.error()->in_file(file);
    auto lines = normalize_document(transcoded.value().bytes);
    if (!lines.ok())
        return lines.error()->in_file(file);
    Document document;
    document.file = file;
    document.input_bytes = bytes.size();
    document.input_lines = count_lines(lines.value());
    document.lines = std::move(lines.value());
    document.encoding_note = transcoded.value().note;
    return document;
}

Result<std::vector<std::uint8_t>> make_title(const std::string& text, Encoding encoding)
{
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const auto transcoded = to_cp437(input, encoding, LineEndGlyphs::kept);
    if (!transcoded.ok())
        return Error::about("--title", "character " + std::to_string(transcoded.error()->column) + ": " +
                                           transcoded.error()->reason);
    const std::vector<std::uint8_t>& bytes = transcoded.value().bytes;
    if (bytes.size() > title_text_length)
        return Error::about("--title", "has " + std::to_string(bytes.size()) +
                                           " characters; the title row holds " +
                                           std::to_string(title_text_length));
    // Control characters as typed are refused; a glyph such as the smiling
    // face stands for a low byte of the code page and is welcome.
    const bool control = std::any_of(input.begin(), input.end(),
                                     [](std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; });
    if (control)
        return Error::about("--title", "holds a control character");
    return bytes;
}

} // namespace selfdoc
