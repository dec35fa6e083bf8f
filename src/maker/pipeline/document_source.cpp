#include "maker/pipeline/document_source.h"

#include <algorithm>

#include "maker/codec/document_text.h"
#include "maker/files/file_bytes.h"
#include "maker/pipeline/code_page_lines.h"
#include "maker/pipeline/control_characters.h"
#include "maker/pipeline/glyph_fold.h"
#include "maker/pipeline/line_wrap.h"
#include "maker/pipeline/nearest_form.h"
#include "rules/code_page_437.h"
#include "state/segment.h"

namespace selfdoc {

Result<Document> read_document(std::span<const std::uint8_t> bytes, const DocumentOptions& options,
                               const std::string& file)
{
    // Only a byte 0x1A in the file ends it; a decoded arrow is text.
    const auto decoded = decode_text(without_end_of_file_byte(bytes), options.encoding);
    if (!decoded.ok())
        return decoded.error()->in_file(file);
    auto split = split_lines(decoded.value().text);
    if (!split.ok())
        return split.error()->in_file(file);
    TextLines& text = split.value();

    Document document;
    document.file = file;
    document.input_bytes = bytes.size();
    document.input_lines = text.lines.size();
    if (decoded.value().note)
        document.findings.add(*decoded.value().note);
    fold_to_glyphs(text, document.findings);
    read_input_format(text, options.from, document.findings, options.input);
    expand_control_characters(text, options.tab_width, document.findings);
    if (options.wrap_width)
        wrap_lines(text, *options.wrap_width);
    document.lines = code_page_lines(text);
    return document;
}

Result<Document> load_document(const DocumentOptions& options, std::size_t read_limit)
{
    const std::string file = file_display_name(options.input);
    auto input = read_file_bytes(options.input, read_limit);
    if (!input.ok())
        return input.failure();
    const std::vector<std::uint8_t>& bytes = input.value();
    if (bytes.size() > read_limit)
        return TooLarge{file, read_limit, 0, true, 0, 0};
    return read_document(bytes, options, file);
}

Result<std::vector<std::uint8_t>> make_title(const std::string& text, Findings& findings)
{
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const auto decoded = decode_text(input, Encoding::utf8);
    if (!decoded.ok())
        return Error::about("--title", "character " + std::to_string(decoded.error()->column) + ": " +
                                           decoded.error()->reason + " (a title is read as UTF-8)");
    // Control characters as typed are refused; a glyph such as the smiling
    // face stands for a low byte of the code page and is welcome.
    const std::u32string& characters = decoded.value().text;
    if (std::any_of(characters.begin(), characters.end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }))
        return Error::about("--title", "holds a control character");
    std::vector<std::uint8_t> bytes;
    for (const char32_t c : characters) {
        const NearestForm form = nearest_form(c, LineEndGlyphs::kept);
        if (form.kind != FormKind::glyph)
            findings.add({0, 0, form_message(c, form), FindingKind::warning, "--title"});
        for (const char32_t shown : form.form) {
            std::uint8_t byte = 0;
            [[maybe_unused]] const bool known = glyph_byte(shown, byte);
            bytes.push_back(byte);
        }
    }
    // Blanks around the title are the centring's.
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != ' '; });
    bytes.erase(bytes.begin(), first);
    if (bytes.size() > title_text_length)
        return Error::about("--title", "has " + std::to_string(bytes.size()) +
                                           " characters; the title row holds " +
                                           std::to_string(title_text_length));
    std::vector<std::uint8_t> centred((title_text_length - bytes.size()) / 2, ' ');
    centred.insert(centred.end(), bytes.begin(), bytes.end());
    return centred;
}

} // namespace selfdoc
