#include "maker/pipeline/input_formats.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "maker/pipeline/markdown_layout.h"
#include "maker/pipeline/terminal_text.h"
#include "maker/pipeline/tilde_reading.h"

namespace selfdoc {

namespace {

// selfdoc: the markup as the viewer reads it. A code that looks like text
// is read as markup all the same, and said so.
void read_selfdoc(TextLines& text, Findings& findings)
{
    text.markup = true;
    for (const TildeUse& use : read_tildes(text)) {
        if (use.reading != TildeReading::looks_like_text)
            continue;
        const bool mark = use.written.size() > 1 && use.written[1] == U'#';
        findings.add({use.line, use.column,
                      tilde_use_text(use).substr(0, tilde_use_text(use).find(" at ")) + " reads as " +
                          (mark ? "a jump mark, which takes its three characters out of the text"
                                : "a colour code, which changes the colour of what follows and hides it") +
                          ", though it stands inside a word: --from text shows every tilde as it stands (or "
                          "write ~~ for this one)"});
    }
}

// text: no markup; every tilde shows.
void read_text(TextLines& text, Findings& /*findings*/)
{
    text.markup = false;
}

std::optional<FormatEvidence> evidence_of(const TildeUse& use, std::string reason)
{
    return FormatEvidence{use.line, use.column, std::move(reason) + " (" + tilde_use_text(use) + ")"};
}

// Markup an author meant: a colour code, ~~ or a jump mark that stands
// where words do not.
std::optional<FormatEvidence> claims_selfdoc(const TextLines& text)
{
    for (const TildeUse& use : read_tildes(text))
        if (use.reading == TildeReading::markup)
            return evidence_of(use, "it holds selfdoc markup");
    return std::nullopt;
}

// Tildes, none of them meant as markup.
std::optional<FormatEvidence> claims_text(const TextLines& text)
{
    const std::vector<TildeUse> uses = read_tildes(text);
    if (uses.empty())
        return std::nullopt;
    if (std::any_of(uses.begin(), uses.end(),
                    [](const TildeUse& u) { return u.reading == TildeReading::markup; }))
        return std::nullopt;
    const auto telling = std::find_if(uses.begin(), uses.end(),
                                      [](const TildeUse& u) { return u.reading != TildeReading::shows; });
    return evidence_of(telling == uses.end() ? uses.front() : *telling,
                       "none of its tildes reads as intended markup");
}

// Overstruck characters or colour sequences, which no other text holds.
std::optional<FormatEvidence> claims_terminal(const TextLines& text)
{
    const auto sign = terminal_sign(text);
    if (!sign)
        return std::nullopt;
    return FormatEvidence{sign->line, sign->column,
                          "it holds " + sign->what + " at " + std::to_string(sign->line) + ":" +
                              std::to_string(sign->column)};
}

// Whether path's file name ends in one of the extensions, blank-separated,
// compared without regard to case.
bool has_extension(std::string_view path, std::string_view extensions)
{
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return false;
    std::string ending;
    for (const char c : path.substr(dot))
        ending += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t start = 0;
    while (start < extensions.size()) {
        std::size_t end = extensions.find(' ', start);
        if (end == std::string_view::npos)
            end = extensions.size();
        if (extensions.substr(start, end - start) == ending)
            return true;
        start = end + 1;
    }
    return false;
}

// The rows in the order auto asks them: the formats that recognise
// themselves by their own signs first, selfdoc markup before plain text.
constexpr InputFormatRow rows[] = {
    {InputFormat::terminal, "terminal", "terminal output", claims_terminal, read_terminal_text,
     "--from text shows its control characters as glyphs"},
    {InputFormat::selfdoc, "selfdoc", "selfdoc markup", claims_selfdoc, read_selfdoc,
     "--from text shows every tilde as it stands"},
    {InputFormat::text, "text", "plain text", claims_text, read_text,
     "--from selfdoc reads the tildes as markup"},
    {InputFormat::markdown, "markdown", "Markdown", nullptr, read_markdown,
     "--from text shows it as it stands", ".md .markdown"},
};

const InputFormatRow& row_of(InputFormat format)
{
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const InputFormatRow& row) { return row.format == format; });
    return *found;
}

} // namespace

std::span<const InputFormatRow> input_formats()
{
    return rows;
}

std::optional<InputFormat> parse_input_format(std::string_view name)
{
    if (name == "auto")
        return InputFormat::automatic;
    for (const InputFormatRow& row : rows)
        if (row.name == name)
            return row.format;
    return std::nullopt;
}

std::string input_format_names()
{
    std::string names = "auto";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        names += std::string(i + 1 == std::size(rows) ? " or " : ", ") + std::string(rows[i].name);
    return names;
}

void read_input_format(TextLines& text, InputFormat format, Findings& findings, std::string_view input)
{
    if (format != InputFormat::automatic) {
        row_of(format).read(text, findings);
        return;
    }
    for (const InputFormatRow& row : rows) {
        if (row.extensions.empty() || !has_extension(input, row.extensions))
            continue;
        Finding note;
        note.line = 1;
        note.column = 1;
        note.message = "read as " + std::string(row.words) + ", as its name ends in " +
                       std::string(input.substr(input.find_last_of('.'))) + "; " + std::string(row.otherwise);
        note.kind = FindingKind::note;
        findings.add(std::move(note));
        row.read(text, findings);
        return;
    }
    for (const InputFormatRow& row : rows) {
        if (row.claims == nullptr)
            continue;
        const auto evidence = row.claims(text);
        if (!evidence)
            continue;
        findings.add({evidence->line,
                      evidence->column,
                      "read as " + std::string(row.words) + ", as " + evidence->reason + "; " +
                          std::string(row.otherwise),
                      FindingKind::note,
                      {}});
        row.read(text, findings);
        return;
    }
    // Nothing claims it: without a tilde, selfdoc markup and plain text are one.
    row_of(InputFormat::selfdoc).read(text, findings);
}

} // namespace selfdoc
