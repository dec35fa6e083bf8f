#include "maker/pipeline/document_source.h"

#include <algorithm>

#include "maker/codec/document_text.h"
#include "maker/files/file_bytes.h"
#include "maker/pipeline/converted_input.h"
#include "state/segment.h"

namespace selfdoc {

namespace {

// The error of a step that knows the place but not the file.
Error in_file(const Error& error, const std::string& file)
{
    Error located = error;
    located.file = file;
    return located;
}

// Lines as the author counts them: a last line without a line end counts.
std::size_t count_lines(std::span<const std::uint8_t> text)
{
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), 0x0A));
    return ends + (text.empty() || text.back() == 0x0A ? 0 : 1);
}

} // namespace

Result<Document> load_document(const std::string& path, InputFormat format, Encoding encoding,
                               std::size_t read_limit)
{
    const std::string file = file_display_name(path);
    auto input = read_file_bytes(path, read_limit);
    if (!input.ok())
        return input.failure();
    const std::vector<std::uint8_t>& bytes = input.value();
    if (bytes.size() > read_limit)
        return TooLarge{file, read_limit, 0, true, 0, 0};
    // Only a byte 0x1A in the file ends it; a transcoded arrow is text.
    const std::span<const std::uint8_t> text = without_end_of_file_byte(bytes);
    Document document;
    const ConvertedInput converted =
        convert_input(text, resolve_input_format(format, path, text), encoding, document.findings);
    const auto transcoded = to_cp437(converted.text, converted.encoding);
    if (!transcoded.ok())
        return in_file(*transcoded.error(), file);
    auto lines = normalize_document(transcoded.value().bytes);
    if (!lines.ok())
        return in_file(*lines.error(), file);
    document.file = file;
    document.input_bytes = bytes.size();
    document.input_lines = count_lines(text);
    document.lines = std::move(lines.value());
    if (transcoded.value().note)
        document.findings.add(*transcoded.value().note);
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
        return Error::about("--title", "has " + std::to_string(bytes.size()) + " characters; the title row holds " +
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
