#include "maker/formats/html/page_elements.h"

#include <algorithm>
#include <array>

namespace selfdoc {

namespace {

enum class Space { html, svg, math };

// An open element, as the tree builder's stack holds it.
struct Frame {
    std::string name;
    Space space = Space::html;
    bool html_integration = false; // foreignObject, desc, title; annotation-xml holding HTML
};

bool is_space(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_any_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool starts_any_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && same_any_case(text.substr(0, prefix.size()), prefix);
}

template <std::size_t N> bool one_of(std::string_view name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements with no content and no end tag: never open.
constexpr std::array<std::string_view, 18> void_elements = {
    "area",  "base", "basefont", "bgsound", "br",   "col",  "embed", "frame",  "hr",
    "image", "img",  "input",    "keygen",  "link", "meta", "param", "source", "track"};

// What may stand in the head; anything else begins the body.
constexpr std::array<std::string_view, 13> head_elements = {
    "base",     "basefont", "bgsound", "link",     "meta", "title", "noscript",
    "noframes", "style",    "script",  "template", "head", "html"};

// HTML start tags that end SVG or MathML content.
constexpr std::array<std::string_view, 44> breakout_elements = {
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};

// Elements after which a frameset no longer replaces the body.
constexpr std::array<std::string_view, 22> frameset_spoilers = {
    "applet", "area", "br",      "button",  "dd",     "dt",  "embed",  "hr",    "iframe",   "img", "input",
    "keygen", "li",   "listing", "marquee", "object", "pre", "select", "table", "textarea", "wbr", "xmp"};

// The elements an end tag does not look past for its start.
constexpr std::array<std::string_view, 9> scope_boundaries = {"applet", "caption", "html",   "table",   "td",
                                                              "th",     "marquee", "object", "template"};

constexpr std::array<std::string_view, 5> mathml_text_integration = {"mi", "mo", "mn", "ms", "mtext"};

// The public identifiers of old doctypes that put a page in quirks mode.
constexpr std::array<std::string_view, 55> quirks_public_prefixes = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0 level 1//",
    "-//ietf//dtd html 2.0 level 2//",
    "-//ietf//dtd html 2.0 strict level 1//",
    "-//ietf//dtd html 2.0 strict level 2//",
    "-//ietf//dtd html 2.0 strict//",
    "-//ietf//dtd html 2.0//",
    "-//ietf//dtd html 2.1e//",
    "-//ietf//dtd html 3.0//",
    "-//ietf//dtd html 3.2 final//",
    "-//ietf//dtd html 3.2//",
    "-//ietf//dtd html 3//",
    "-//ietf//dtd html level 0//",
    "-//ietf//dtd html level 1//",
    "-//ietf//dtd html level 2//",
    "-//ietf//dtd html level 3//",
    "-//ietf//dtd html strict level 0//",
    "-//ietf//dtd html strict level 1//",
    "-//ietf//dtd html strict level 2//",
    "-//ietf//dtd html strict level 3//",
    "-//ietf//dtd html strict//",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 html strict//",
    "-//microsoft//dtd internet explorer 2.0 html//",
    "-//microsoft//dtd internet explorer 2.0 tables//",
    "-//microsoft//dtd internet explorer 3.0 html strict//",
    "-//microsoft//dtd internet explorer 3.0 html//",
    "-//microsoft//dtd internet explorer 3.0 tables//",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

// Whether the doctype puts the page in quirks mode (limited quirks mode
// matches classes as no-quirks mode does).
bool quirks_doctype(const HtmlToken& doctype)
{
    if (doctype.force_quirks || doctype.name != "html")
        return true;
    const std::string public_id = doctype.public_id.value_or("");
    const std::string system_id = doctype.system_id.value_or("");
    if (same_any_case(public_id, "-//W3O//DTD W3 HTML Strict 3.0//EN//") ||
        same_any_case(public_id, "-/W3C/DTD HTML 4.0 Transitional/EN") || same_any_case(public_id, "HTML") ||
        same_any_case(system_id, "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd"))
        return true;
    if (std::any_of(quirks_public_prefixes.begin(), quirks_public_prefixes.end(),
                    [&public_id](std::string_view prefix) { return starts_any_case(public_id, prefix); }))
        return true;
    return !doctype.system_id && (starts_any_case(public_id, "-//W3C//DTD HTML 4.01 Frameset//") ||
                                  starts_any_case(public_id, "-//W3C//DTD HTML 4.01 Transitional//"));
}

std::pair<std::size_t, std::size_t> line_and_column(std::string_view page, std::size_t offset)
{
    offset = std::min(offset, page.size());
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(page.begin(), page.begin() + offset, '\n'));
    const std::size_t line_start = page.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t column =
        line_start == std::string_view::npos || offset == 0 ? offset + 1 : offset - line_start;
    return {line, column};
}

// The tree builder's part that matters here, over the tokens of a page.
class TreeBuilder {
public:
    TreeBuilder(std::string_view page, std::string_view id) : m_id(id), m_tokens(page) {}

    PageElements run()
    {
        for (HtmlToken token = m_tokens.next(); token.kind != HtmlToken::Kind::end_of_file;
             token = m_tokens.next()) {
            const bool blank = token.kind == HtmlToken::Kind::text &&
                               std::all_of(token.text.begin(), token.text.end(), is_space);
            // A page that does not begin with its doctype is in quirks mode.
            if (!m_seen_content && token.kind != HtmlToken::Kind::comment && !blank) {
                m_seen_content = true;
                m_found.quirks = token.kind != HtmlToken::Kind::doctype || quirks_doctype(token);
            }
            switch (token.kind) {
            case HtmlToken::Kind::start_tag:
                start_tag(std::move(token));
                break;
            case HtmlToken::Kind::end_tag:
                end_tag(token.name);
                break;
            case HtmlToken::Kind::text:
                if (std::any_of(token.text.begin(), token.text.end(), [](char c) { return !is_space(c); })) {
                    begin_body();
                    m_frameset_ok = false;
                }
                break;
            default:
                break;
            }
            m_tokens.set_foreign(!m_open.empty() && m_open.back().space != Space::html);
        }
        return std::move(m_found);
    }

private:
    [[nodiscard]] bool in_template() const
    {
        return std::any_of(m_open.begin(), m_open.end(), [](const Frame& frame) {
            return frame.space == Space::html && frame.name == "template";
        });
    }

    // Whether a start tag named name is read as SVG or MathML content.
    [[nodiscard]] bool foreign_for(std::string_view name) const
    {
        if (m_open.empty() || m_open.back().space == Space::html)
            return false;
        const Frame& top = m_open.back();
        if (top.html_integration)
            return false;
        if (top.space == Space::math && one_of(top.name, mathml_text_integration))
            return name == "mglyph" || name == "malignmark";
        return true;
    }

    void pop_foreign()
    {
        while (!m_open.empty() && m_open.back().space != Space::html && !m_open.back().html_integration &&
               !(m_open.back().space == Space::math && one_of(m_open.back().name, mathml_text_integration)))
            m_open.pop_back();
    }

    static bool breaks_out(const HtmlToken& tag)
    {
        if (one_of(tag.name, breakout_elements))
            return true;
        return tag.name == "font" && (tag.attribute("color") != nullptr || tag.attribute("face") != nullptr ||
                                      tag.attribute("size") != nullptr);
    }

    PageElement element_of(HtmlToken& tag, Space space)
    {
        PageElement element;
        element.name = tag.name;
        element.html = space == Space::html;
        element.attributes = std::move(tag.attributes);
        const auto [line, column] = line_and_column(m_tokens.input(), tag.offset);
        element.line = line;
        element.column = column;
        element.order = m_order++;
        element.policies = m_found.policies.size();
        return element;
    }

    // The text of an element whose content is text, up to its end tag.
    void read_text(PageElement& element, HtmlText kind)
    {
        m_tokens.text_follows(kind, element.name);
        for (;;) {
            HtmlToken token = m_tokens.next();
            if (token.kind == HtmlToken::Kind::text) {
                element.text += token.text;
                continue;
            }
            element.closed = token.kind == HtmlToken::Kind::end_tag;
            return;
        }
    }

    void found(PageElement element, bool script)
    {
        const std::string* id = element.attribute("id");
        if (id != nullptr && *id == m_id)
            m_found.with_id.push_back(element);
        if (script)
            m_found.scripts.push_back(std::move(element));
    }

    void foreign_start_tag(HtmlToken tag)
    {
        const Frame& top = m_open.back();
        const Space space = tag.name == "svg" ? Space::svg : tag.name == "math" ? Space::math : top.space;
        Frame frame{tag.name, space, false};
        if (space == Space::svg)
            frame.html_integration = tag.name == "foreignobject" || tag.name == "desc" || tag.name == "title";
        if (space == Space::math && tag.name == "annotation-xml") {
            const std::string* encoding = tag.attribute("encoding");
            frame.html_integration =
                encoding != nullptr &&
                (same_any_case(*encoding, "text/html") || same_any_case(*encoding, "application/xhtml+xml"));
        }
        const bool self_closing = tag.self_closing;
        const bool template_content = in_template();
        PageElement element = element_of(tag, space);
        if (!template_content)
            found(std::move(element), frame.name == "script");
        if (!self_closing)
            m_open.push_back(std::move(frame));
    }

    void begin_body()
    {
        if (m_in_head)
            m_body_from = m_order;
        m_in_head = false;
    }

    // A frameset in place of the body: what the body held is gone, and
    // from now on no start tag but a frame's makes an element.
    void frameset()
    {
        const auto in_body = [this](const PageElement& element) { return element.order >= m_body_from; };
        std::erase_if(m_found.scripts, in_body);
        std::erase_if(m_found.with_id, in_body);
        m_open.clear();
        m_frameset = true;
    }

    void start_tag(HtmlToken tag)
    {
        if (m_frameset) {
            if (tag.name == "noframes") {
                PageElement ignored;
                ignored.name = tag.name;
                read_text(ignored, HtmlText::rawtext);
            }
            return;
        }
        if (foreign_for(tag.name)) {
            if (!breaks_out(tag)) {
                foreign_start_tag(std::move(tag));
                return;
            }
            pop_foreign();
        }
        if (!one_of(tag.name, head_elements))
            begin_body();
        if (one_of(tag.name, frameset_spoilers) || tag.name == "body")
            m_frameset_ok = false;
        if (tag.name == "frameset" && !in_template() && m_frameset_ok) {
            frameset();
            return;
        }
        if (tag.name == "html" || tag.name == "head" || tag.name == "body" || tag.name == "frameset")
            return;
        if (tag.name == "svg" || tag.name == "math") {
            const Frame frame{tag.name, tag.name == "svg" ? Space::svg : Space::math, false};
            const bool self_closing = tag.self_closing;
            const bool template_content = in_template();
            PageElement element = element_of(tag, frame.space);
            if (!template_content)
                found(std::move(element), false);
            if (!self_closing)
                m_open.push_back(frame);
            return;
        }
        const bool template_content = in_template();
        const std::string name = tag.name;
        PageElement element = element_of(tag, Space::html);
        if (name == "meta" && m_in_head && !template_content) {
            const std::string* equiv = element.attribute("http-equiv");
            const std::string* content = element.attribute("content");
            if (equiv != nullptr && content != nullptr && same_any_case(*equiv, "content-security-policy"))
                m_found.policies.push_back(*content);
        }
        HtmlText text = HtmlText::markup;
        if (name == "script")
            text = HtmlText::script;
        else if (name == "style" || name == "xmp" || name == "iframe" || name == "noembed" ||
                 name == "noframes" || name == "noscript") // noscript's content is text where scripts run
            text = HtmlText::rawtext;
        else if (name == "title" || name == "textarea")
            text = HtmlText::rcdata;
        else if (name == "plaintext")
            text = HtmlText::plaintext;
        if (text != HtmlText::markup)
            read_text(element, text);
        if (!template_content)
            found(std::move(element), name == "script");
        if (text == HtmlText::markup && !one_of(name, void_elements))
            m_open.push_back(Frame{name, Space::html, false});
    }

    void end_tag(const std::string& name)
    {
        if (m_frameset)
            return;
        if (!m_open.empty() && m_open.back().space != Space::html) {
            if (name == "br" || name == "p") {
                pop_foreign();
            } else {
                for (std::size_t i = m_open.size(); i-- > 0 && m_open[i].space != Space::html;) {
                    if (same_any_case(m_open[i].name, name)) {
                        m_open.resize(i);
                        return;
                    }
                }
            }
        }
        if (name == "head" || name == "body" || name == "html")
            return;
        for (std::size_t i = m_open.size(); i-- > 0;) {
            const Frame& frame = m_open[i];
            if (frame.space == Space::html && frame.name == name) {
                m_open.resize(i);
                return;
            }
            const bool boundary = frame.space == Space::html
                                      ? one_of(frame.name, scope_boundaries)
                                      : frame.html_integration ||
                                            one_of(frame.name, mathml_text_integration) ||
                                            frame.name == "annotation-xml";
            if (boundary)
                return;
        }
    }

    std::string_view m_id;
    HtmlTokenizer m_tokens;
    PageElements m_found;
    std::vector<Frame> m_open;
    bool m_in_head = true;
    std::size_t m_body_from = 0; // the order of the body's first element
    bool m_frameset_ok = true;   // a frameset may still replace the body
    bool m_frameset = false;
    bool m_seen_content = false;
    std::size_t m_order = 0;
};

} // namespace

bool PageElement::has_class(std::string_view name, bool quirks) const
{
    const std::string* classes = attribute("class");
    if (classes == nullptr)
        return false;
    const std::string_view list = *classes;
    for (std::size_t at = 0; at < list.size();) {
        if (is_space(list[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < list.size() && !is_space(list[end]))
            ++end;
        const std::string_view each = list.substr(at, end - at);
        if (quirks ? same_any_case(each, name) : each == name)
            return true;
        at = end;
    }
    return false;
}

PageElements page_elements(std::string_view page, std::string_view id)
{
    return TreeBuilder(page, id).run();
}

} // namespace selfdoc
