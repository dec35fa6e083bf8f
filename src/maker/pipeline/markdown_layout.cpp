#include "maker/pipeline/markdown_layout.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "maker/pipeline/box_table.h"
#include "maker/pipeline/glyph_fold.h"
#include "maker/pipeline/markdown_theme.h"
#include "maker/pipeline/markup_line.h"
#include "maker/pipeline/utf8_lines.h"
#include "maker/pipeline/wrapped_text.h"

namespace selfdoc {

namespace {

constexpr std::size_t screen_width = 80;
constexpr std::size_t margin = 2;
constexpr std::size_t text_end = 78; // text stops short of the last two columns
// The narrowest that nesting may leave for text.
constexpr std::size_t narrowest_text = 20;
constexpr std::size_t code_tab_stop = 4;
constexpr int deepest_marked_heading = 3;
// Quotes and lists nested deeper than this are laid out at this depth, and
// inlines nested deeper shown as their text: each level indents, and a
// thousand levels would make lines of thousands of blanks.
constexpr std::size_t deepest_nesting = 32;

const MarkdownTheme& theme = markdown_theme;

struct ParsedDocument {
    struct FreeParser {
        void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
    };
    struct FreeNode {
        void operator()(cmark_node* node) const { cmark_node_free(node); }
    };
    std::unique_ptr<cmark_parser, FreeParser> parser;
    std::unique_ptr<cmark_node, FreeNode> root;
};

ParsedDocument parse_markdown(std::string_view text)
{
    cmark_gfm_core_extensions_ensure_registered();
    ParsedDocument parsed;
    parsed.parser.reset(cmark_parser_new(CMARK_OPT_VALIDATE_UTF8));
    for (const char* name : {"table", "strikethrough", "tasklist", "autolink"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parsed.parser.get(), extension);
    cmark_parser_feed(parsed.parser.get(), text.data(), text.size());
    parsed.root.reset(cmark_parser_finish(parsed.parser.get()));
    return parsed;
}

bool is_type(cmark_node* node, const char* name)
{
    return std::strcmp(cmark_node_get_type_string(node), name) == 0;
}

std::string literal_of(cmark_node* node)
{
    const char* literal = cmark_node_get_literal(node);
    return literal == nullptr ? std::string() : std::string(literal);
}

// Text with its tabs and the line ends a character reference can write
// (&#13;) as blanks, which the running text wraps at.
std::string without_line_ends(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

bool is_html_comment(const std::string& html)
{
    const std::string text = trimmed(html);
    return text.starts_with("<!--") && text.ends_with("-->");
}

bool is_line_break_tag(const std::string& html)
{
    std::string tag;
    for (const char c : html)
        if (c != ' ')
            tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag == "<br>" || tag == "<br/>";
}

// The text of a node's inlines without their styles: for headings and alt
// text. Walked without recursion, as inlines may nest deeply.
std::string plain_text(cmark_node* node)
{
    std::string text;
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter)) {
        cmark_node* at = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || at == node)
            continue;
        const cmark_node_type type = cmark_node_get_type(at);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
            text += literal_of(at);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            text += ' ';
    }
    cmark_iter_free(iter);
    return text;
}

bool is_container(cmark_node* node)
{
    const cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_LIST || type == CMARK_NODE_ITEM ||
           type == CMARK_NODE_DOCUMENT;
}

// Lines of a literal block, tabs expanded, without the last line end.
std::vector<std::string> literal_lines(const std::string& literal)
{
    std::vector<std::string> lines(1);
    for (const char c : literal) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\t') {
            do
                lines.back() += ' ';
            while (lines.back().size() % code_tab_stop != 0);
        } else {
            lines.back() += c;
        }
    }
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

Cells blanks(std::size_t count, std::uint8_t attribute)
{
    return Cells(count, Cell{" ", attribute});
}

void append(Cells& cells, const Cells& more)
{
    cells.insert(cells.end(), more.begin(), more.end());
}

// What stands before a block's lines: its first line's gutter (a bullet, a
// quote's bar) and that of the lines after it.
struct Gutter {
    Cells first;
    Cells rest;

    // The gutter of the next line written: the first's once, then the rest's.
    Cells take()
    {
        Cells taken = std::move(first);
        first = rest;
        return taken;
    }
};

struct LaidLine {
    std::optional<char> mark;
    Cells cells;
};

struct Heading {
    int level = 0;
    std::string text;
    std::size_t line = 0; // of the body, from 0
};

class MarkdownLayout {
public:
    explicit MarkdownLayout(Findings& findings) : m_findings(findings) {}

    std::vector<std::string> lay_out(cmark_node* root)
    {
        Gutter gutter{blanks(margin, theme.paper), blanks(margin, theme.paper)};
        children(root, gutter, false);
        links_section();
        return finished();
    }

private:
    void children(cmark_node* parent, Gutter& gutter, bool tight)
    {
        bool first = true;
        for (cmark_node* child = cmark_node_first_child(parent); child != nullptr;
             child = cmark_node_next(child)) {
            if (!first && !tight)
                blank(gutter);
            first = false;
            block(child, gutter);
        }
    }

    void block(cmark_node* node, Gutter& gutter)
    {
        if (m_depth >= deepest_nesting && is_container(node))
            return flattened(node, gutter);
        ++m_depth;
        leveled_block(node, gutter);
        --m_depth;
    }

    // The blocks inside node, each at the gutter's depth, walked without
    // recursion.
    void flattened(cmark_node* node, Gutter& gutter)
    {
        if (!m_said_too_deep) {
            m_said_too_deep = true;
            m_findings.add({static_cast<std::size_t>(cmark_node_get_start_line(node)),
                            static_cast<std::size_t>(cmark_node_get_start_column(node)),
                            "quotes and lists nested deeper than " + std::to_string(deepest_nesting) +
                                " levels are shown at that depth",
                            FindingKind::warning,
                            {}});
        }
        cmark_iter* iter = cmark_iter_new(node);
        bool first = true;
        for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
             event = cmark_iter_next(iter)) {
            cmark_node* at = cmark_iter_get_node(iter);
            if (event != CMARK_EVENT_ENTER || is_container(at))
                continue;
            if (!first)
                blank(gutter);
            first = false;
            leveled_block(at, gutter);
            cmark_iter_reset(iter, at, CMARK_EVENT_EXIT);
        }
        cmark_iter_free(iter);
    }

    void leveled_block(cmark_node* node, Gutter& gutter)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            return paragraph(node, gutter);
        case CMARK_NODE_HEADING:
            return heading(cmark_node_get_heading_level(node), plain_text(node), gutter);
        case CMARK_NODE_CODE_BLOCK:
            return literal_block(literal_lines(literal_of(node)), theme.code_block, gutter);
        case CMARK_NODE_HTML_BLOCK:
            return html_block(node, gutter);
        case CMARK_NODE_THEMATIC_BREAK:
            return rule(gutter);
        case CMARK_NODE_BLOCK_QUOTE:
            return quote(node, gutter);
        case CMARK_NODE_LIST:
            return list(node, gutter);
        default:
            if (is_type(node, "table"))
                return table(node, gutter);
            return children(node, gutter, false);
        }
    }

    [[nodiscard]] static std::size_t room(const Gutter& gutter)
    {
        const std::size_t used = gutter.rest.size();
        return used + narrowest_text < text_end ? text_end - used : narrowest_text;
    }

    void emit(Cells cells, std::optional<char> mark = std::nullopt)
    {
        m_lines.push_back({mark, std::move(cells)});
    }

    void emit_in(Gutter& gutter, const Cells& text)
    {
        Cells line = gutter.take();
        append(line, text);
        emit(std::move(line));
    }

    void blank(const Gutter& gutter)
    {
        if (!m_lines.empty())
            emit(gutter.rest);
    }

    void paragraph(cmark_node* node, Gutter& gutter)
    {
        Cells text;
        inlines(node, theme.paper, text);
        for (const Cells& line : wrap_cells(text, room(gutter)))
            emit_in(gutter, line);
    }

    void heading(int level, const std::string& text, Gutter& gutter)
    {
        if (level == 1 && !m_lines.empty())
            blank(gutter);
        const std::optional<char> mark = level <= deepest_marked_heading
                                             ? std::optional<char>(static_cast<char>('0' + level))
                                             : std::nullopt;
        if (mark)
            m_headings.push_back({level, text, m_lines.size()});
        if (level <= 2 && gutter.rest.size() == margin) {
            bar(text, level == 1 ? theme.chapter : theme.section, mark);
            return;
        }
        const std::uint8_t colour = level == 3 ? theme.subsection : theme.minor_heading;
        bool first = true;
        for (const Cells& line : wrap_cells(cells_of(text, colour), room(gutter))) {
            Cells cells = gutter.take();
            append(cells, line);
            if (level == 3 && cells.size() + 1 < text_end) {
                cells.push_back({" ", theme.paper});
                append(cells, Cells(text_end - cells.size(), Cell{"─", theme.rule}));
            }
            emit(std::move(cells), first ? mark : std::nullopt);
            first = false;
        }
    }

    // A heading as a bar across the screen, its text wrapped within it.
    void bar(const std::string& text, std::uint8_t colour, std::optional<char> mark)
    {
        bool first = true;
        for (const Cells& line : wrap_cells(cells_of(text, colour), text_end - margin)) {
            Cells cells = blanks(margin, colour);
            append(cells, line);
            append(cells, blanks(screen_width - cells.size(), colour));
            emit(std::move(cells), first ? mark : std::nullopt);
            first = false;
        }
    }

    // Code and raw HTML: lines as written, in a box as wide as the widest.
    void literal_block(const std::vector<std::string>& lines, std::uint8_t colour, Gutter& gutter)
    {
        std::size_t widest = 0;
        std::vector<Cells> cells;
        for (const std::string& line : lines) {
            cells.push_back(cells_of(line, colour));
            widest = std::max(widest, cells.back().size());
        }
        const std::size_t box = std::min(widest, room(gutter) - 2) + 2;
        for (const Cells& line : cells) {
            Cells text = blanks(1, colour);
            append(text, line);
            if (text.size() < box)
                append(text, blanks(box - text.size(), colour));
            emit_in(gutter, text);
        }
    }

    void html_block(cmark_node* node, Gutter& gutter)
    {
        const std::string html = literal_of(node);
        if (is_html_comment(html))
            return;
        m_findings.add({static_cast<std::size_t>(cmark_node_get_start_line(node)),
                        static_cast<std::size_t>(cmark_node_get_start_column(node)),
                        "raw HTML is shown as text",
                        FindingKind::warning,
                        {}});
        literal_block(literal_lines(html), theme.raw_html, gutter);
    }

    void rule(Gutter& gutter) { emit_in(gutter, Cells(room(gutter), Cell{"─", theme.rule})); }

    void quote(cmark_node* node, Gutter& gutter)
    {
        const Cells quote_bar{{"│", theme.quote_bar}, {" ", theme.paper}};
        Gutter inner{gutter.take(), gutter.rest};
        append(inner.first, quote_bar);
        append(inner.rest, quote_bar);
        children(node, inner, false);
    }

    [[nodiscard]] Cells list_marker(cmark_node* list, cmark_node* item, int number,
                                    std::size_t number_width) const
    {
        Cells marker;
        const bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
        if (ordered) {
            std::string text = std::to_string(number);
            text = std::string(number_width - std::min(number_width, text.size()), ' ') + text;
            text += cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ")" : ".";
            marker = cells_of(text, theme.marker);
            marker.push_back({" ", theme.paper});
        }
        if (is_type(item, "tasklist")) {
            marker.push_back({"[", theme.marker});
            marker.push_back({cmark_gfm_extensions_get_tasklist_item_checked(item) ? "√" : " ", theme.link});
            marker.push_back({"]", theme.marker});
            marker.push_back({" ", theme.paper});
        } else if (!ordered) {
            static constexpr const char* bullets[] = {"•", "∙", "·"};
            marker.push_back({bullets[m_list_depth % 3], theme.marker});
            marker.push_back({" ", theme.paper});
        }
        return marker;
    }

    void list(cmark_node* node, Gutter& gutter)
    {
        const bool tight = cmark_node_get_list_tight(node) != 0;
        int number = cmark_node_get_list_start(node);
        int count = 0;
        for (cmark_node* item = cmark_node_first_child(node); item != nullptr; item = cmark_node_next(item))
            ++count;
        const std::size_t number_width = std::to_string(number + std::max(count - 1, 0)).size();
        bool first = true;
        for (cmark_node* item = cmark_node_first_child(node); item != nullptr; item = cmark_node_next(item)) {
            if (!first && !tight)
                blank(gutter);
            first = false;
            const Cells marker = list_marker(node, item, number++, number_width);
            Gutter inner{gutter.take(), gutter.rest};
            append(inner.first, marker);
            append(inner.rest, blanks(marker.size(), theme.paper));
            ++m_list_depth;
            if (cmark_node_first_child(item) == nullptr)
                emit(inner.take());
            children(item, inner, tight);
            --m_list_depth;
        }
    }

    void table(cmark_node* node, Gutter& gutter)
    {
        BoxTable box;
        const std::uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
        const std::uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
        for (std::uint16_t c = 0; c < columns; ++c) {
            const std::uint8_t a = alignments == nullptr ? 0 : alignments[c];
            box.alignments.push_back(a == 'r'   ? ColumnAlignment::right
                                     : a == 'c' ? ColumnAlignment::centre
                                                : ColumnAlignment::left);
        }
        for (cmark_node* row = cmark_node_first_child(node); row != nullptr; row = cmark_node_next(row)) {
            const bool head = is_type(row, "table_header");
            if (head)
                ++box.header_rows;
            std::vector<Cells> cells;
            for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr;
                 cell = cmark_node_next(cell)) {
                cells.emplace_back();
                inlines(cell, head ? theme.table_head : theme.paper, cells.back());
            }
            box.rows.push_back(std::move(cells));
        }
        for (const Cells& line : draw_box_table(box, room(gutter), {theme.table_border}))
            emit_in(gutter, line);
    }

    void inlines(cmark_node* parent, std::uint8_t colour, Cells& out)
    {
        if (m_inline_depth >= deepest_nesting) {
            append(out, cells_of(plain_text(parent), colour));
            return;
        }
        ++m_inline_depth;
        for (cmark_node* node = cmark_node_first_child(parent); node != nullptr; node = cmark_node_next(node))
            inline_node(node, colour, out);
        --m_inline_depth;
    }

    void inline_node(cmark_node* node, std::uint8_t colour, Cells& out)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT:
            return append(out, cells_of(without_line_ends(literal_of(node)), colour));
        case CMARK_NODE_SOFTBREAK:
            return out.push_back({" ", colour});
        case CMARK_NODE_LINEBREAK:
            return out.push_back({forced_break, colour});
        case CMARK_NODE_CODE:
            return append(out, cells_of(literal_of(node), theme.code));
        case CMARK_NODE_EMPH:
            return inlines(node, theme.emphasis, out);
        case CMARK_NODE_STRONG:
            return inlines(node, theme.strong, out);
        case CMARK_NODE_LINK:
            return link(node, out);
        case CMARK_NODE_IMAGE: {
            const std::string alt = plain_text(node);
            return append(out, cells_of(alt.empty() ? std::string("image") : alt, theme.image));
        }
        case CMARK_NODE_HTML_INLINE:
            return inline_html(node, out);
        default:
            if (is_type(node, "strikethrough"))
                return inlines(node, theme.strikethrough, out);
            return inlines(node, colour, out);
        }
    }

    void inline_html(cmark_node* node, Cells& out)
    {
        const std::string html = literal_of(node);
        if (is_line_break_tag(html)) {
            out.push_back({forced_break, theme.paper});
            return;
        }
        if (is_html_comment(html))
            return;
        m_findings.add({static_cast<std::size_t>(cmark_node_get_start_line(node)),
                        static_cast<std::size_t>(cmark_node_get_start_column(node)),
                        "raw HTML is shown as text",
                        FindingKind::warning,
                        {}});
        append(out, cells_of(html, theme.raw_html));
    }

    void link(cmark_node* node, Cells& out)
    {
        inlines(node, theme.link, out);
        const char* address = cmark_node_get_url(node);
        const std::string url = address == nullptr ? std::string() : std::string(address);
        const std::string text = plain_text(node);
        // An address shown as the link's own text, or a place in this
        // document, needs no reference.
        if (url.empty() || url.starts_with('#') || url == text || url == "mailto:" + text ||
            url == "http://" + text || url == "https://" + text)
            return;
        auto [place, added] = m_link_numbers.try_emplace(url, m_links.size() + 1);
        if (added)
            m_links.push_back(url);
        append(out, cells_of("[" + std::to_string(place->second) + "]", theme.reference));
    }

    void links_section()
    {
        if (m_links.empty())
            return;
        Gutter gutter{blanks(margin, theme.paper), blanks(margin, theme.paper)};
        blank(gutter);
        heading(1, "Links", gutter);
        blank(gutter);
        const std::size_t width = std::to_string(m_links.size()).size();
        for (std::size_t i = 0; i < m_links.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            Cells line = blanks(margin + width - number.size(), theme.paper);
            append(line, cells_of("[" + number + "]", theme.reference));
            line.push_back({" ", theme.paper});
            // A long address goes on under itself rather than off the screen.
            const std::size_t indent = line.size();
            bool first = true;
            for (const Cells& piece : wrap_cells(cells_of(m_links[i], theme.link), text_end - indent)) {
                if (!first)
                    line = blanks(indent, theme.paper);
                first = false;
                append(line, piece);
                emit(std::move(line));
            }
        }
    }

    // The contents list: a heading's line is counted from 1 in the finished
    // document, after the list itself.
    [[nodiscard]] std::vector<LaidLine> contents() const
    {
        constexpr std::size_t fewest_headings = 2;
        if (m_headings.size() < fewest_headings)
            return {};
        const std::size_t list_lines = m_headings.size() + 3;
        const std::size_t number_width = std::to_string(list_lines + m_lines.size()).size();
        std::vector<LaidLine> lines;
        Cells title = blanks(margin, theme.chapter);
        append(title, cells_of("Contents", theme.chapter));
        append(title, blanks(screen_width - title.size(), theme.chapter));
        lines.push_back({std::nullopt, std::move(title)});
        lines.push_back({});
        for (const Heading& entry : m_headings) {
            const std::size_t indent = margin + 2 * static_cast<std::size_t>(entry.level - 1);
            const std::string number = std::to_string(list_lines + entry.line + 1);
            const std::size_t text_room = text_end - indent - number_width - 2;
            Cells text = cells_of(entry.text, theme.paper);
            if (text.size() > text_room)
                text.resize(text_room);
            Cells line = blanks(indent, theme.paper);
            append(line, text);
            line.push_back({" ", theme.paper});
            const std::size_t dots = text_end - line.size() - number.size() - 1;
            append(line, Cells(dots, Cell{".", theme.leader}));
            line.push_back({" ", theme.paper});
            append(line, cells_of(number, theme.line_number));
            lines.push_back({std::nullopt, std::move(line)});
        }
        lines.push_back({});
        return lines;
    }

    std::vector<std::string> finished()
    {
        while (!m_lines.empty() && m_lines.back().cells.empty() && !m_lines.back().mark)
            m_lines.pop_back();
        std::vector<LaidLine> all = contents();
        all.insert(all.end(), m_lines.begin(), m_lines.end());
        std::vector<std::string> markup;
        markup.reserve(all.size());
        for (const LaidLine& line : all)
            markup.push_back(markup_line(line.cells, theme.paper, line.mark));
        open_on_paper(markup, theme.paper);
        return markup;
    }

    Findings& m_findings;
    std::vector<LaidLine> m_lines;
    std::vector<Heading> m_headings;
    std::vector<std::string> m_links;
    std::map<std::string, std::size_t> m_link_numbers;
    std::size_t m_list_depth = 0;
    std::size_t m_depth = 0;        // of the blocks being laid out
    std::size_t m_inline_depth = 0; // of the inlines being gathered
    bool m_said_too_deep = false;
};

} // namespace

std::vector<std::string> markdown_to_markup(std::string_view text, Findings& findings)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const ParsedDocument parsed = parse_markdown(text);
    MarkdownLayout layout(findings);
    return layout.lay_out(parsed.root.get());
}

void read_markdown(TextLines& text, Findings& findings)
{
    text.lines = lines_of_utf8(markdown_to_markup(utf8_text(text), findings));
    text.markup = true;
    // What the parser writes itself, a character reference's character or
    // the replacement character for a NUL, may have no glyph yet.
    fold_to_glyphs(text, findings);
}

} // namespace selfdoc
