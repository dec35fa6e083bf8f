#include "maker/document_source.h"

#include <algorithm>

#include "builder/document_text.h"
#include "builder/file_bytes.h"
#include "state/segment.h"

namespace selfdoc {

std::string SourceError::located() const
{
    if (line == 0)
        return file + ": " + reason;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}

DocumentSource load_document(const std::string& path, Encoding encoding)
{
    DocumentSource source;
    source.error.file = path == "-" ? std::string("(standard input)") : path;
    std::vector<std::uint8_t> input;
    if (!read_file_bytes(path, input, source.error.reason))
        return source;
    const Transcoded transcoded = to_cp437(input, encoding);
    if (!transcoded.ok) {
        source.error.line = transcoded.line;
        source.error.column = transcoded.column;
        source.error.reason = transcoded.reason;
        return source;
    }
    DocumentText text = normalize_document(transcoded.bytes);
    if (!text.ok) {
        source.error.line = text.error_line;
        source.error.column = text.error_column;
        source.error.reason = text.error;
        return source;
    }
    source.lines = std::move(text.lines);
    source.ok = true;
    return source;
}

TitleRow make_title(const std::string& text, Encoding encoding)
{
    TitleRow title;
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const Transcoded transcoded = to_cp437(input, encoding);
    if (!transcoded.ok) {
        title.reason = "character " + std::to_string(transcoded.column) + ": " + transcoded.reason;
        return title;
    }
    if (transcoded.bytes.size() > title_text_length) {
        title.reason = "has " + std::to_string(transcoded.bytes.size()) +
                       " characters; the title row holds " + std::to_string(title_text_length);
        return title;
    }
    // Control characters as typed are refused; a glyph such as the smiling
    // face stands for a low byte of the code page and is welcome.
    const bool control = std::any_of(input.begin(), input.end(),
                                     [](std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; });
    if (control) {
        title.reason = "holds a control character";
        return title;
    }
    title.bytes = transcoded.bytes;
    title.ok = true;
    return title;
}

} // namespace selfdoc
