// The tokenizer of an HTML page as a browser runs it: text, start and end
// tags with their attributes (quoted or not, character references
// decoded), comments (the short and the bogus forms too), the doctype, and
// the text of elements whose content is not markup (a script's, with its
// escaped states; a style's, a title's, a textarea's). What comes out is
// what the browser's tree builder is given; which kind of text follows a
// start tag is the tree builder's to say (text_follows).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

struct HtmlAttribute {
    std::string name; // lower case
    std::string value;
};

// The value of the attribute named name, if there is one.
const std::string* attribute_of(const std::vector<HtmlAttribute>& attributes, std::string_view name);

struct HtmlToken {
    enum class Kind { start_tag, end_tag, text, comment, doctype, end_of_file };
    Kind kind = Kind::end_of_file;
    std::string name;                      // a tag's (lower case) or the doctype's
    std::vector<HtmlAttribute> attributes; // a start tag's, the first of each name
    bool self_closing = false;
    std::string text; // text's characters or a comment's
    // The doctype's identifiers, and whether it asks for quirks mode.
    std::optional<std::string> public_id;
    std::optional<std::string> system_id;
    bool force_quirks = false;
    std::size_t offset = 0; // where the token begins in the page

    [[nodiscard]] const std::string* attribute(std::string_view attribute_name) const
    {
        return attribute_of(attributes, attribute_name);
    }
};

// What the text after a start tag is, as the tree builder says.
enum class HtmlText {
    markup,    // tags, comments and text with references
    rcdata,    // text with references up to the element's end tag (title, textarea)
    rawtext,   // text up to the element's end tag (style, noscript, iframe)
    script,    // a script's text, with its escaped and double-escaped states
    plaintext, // text to the end of the page
};

class HtmlTokenizer {
public:
    // page: the page's bytes, UTF-8 (bytes outside ASCII are passed on as
    // they are).
    explicit HtmlTokenizer(std::string_view page);

    // The next token; end_of_file for ever once the page is read.
    HtmlToken next();

    // After a start tag: the text that follows it is of this kind, up to
    // the end tag of the element named.
    void text_follows(HtmlText kind, std::string_view element);

    // The page as the tokenizer reads it (no byte order mark, newlines
    // made LF): offsets are into this.
    [[nodiscard]] std::string_view input() const { return m_page; }

    // Whether the tree builder's current node is SVG or MathML, where
    // <![CDATA[ ... ]]> is text rather than a bogus comment.
    void set_foreign(bool foreign) { m_foreign = foreign; }

private:
    enum class State;

    [[nodiscard]] bool at_end() const { return m_at >= m_page.size(); }
    [[nodiscard]] bool looking_at(std::string_view text, bool any_case) const;
    void emit_text(std::string_view text);
    void emit_text(char c) { emit_text(std::string_view(&c, 1)); }
    void emit(HtmlToken token);
    void begin_tag(HtmlToken::Kind kind, std::size_t offset);
    void finish_attribute();
    void emit_tag();
    void begin_comment(std::size_t offset);
    [[nodiscard]] bool appropriate_end_tag() const;
    void character_reference(std::string& into, bool in_attribute);
    void text_reference();
    void step();
    void step_text(char c);
    void step_script(char c);
    void step_tag(char c);
    void step_comment(char c);
    void step_doctype(char c);
    void text_end_tag_open(char c, State name_state, State text_state);
    bool text_end_tag(char c, State text_state);

    std::string m_page; // with CR LF and CR made LF, as the browser's input stream
    std::size_t m_at = 0;
    State m_state;
    bool m_foreign = false;
    std::string m_last_start_tag;
    std::string m_buffer; // the temporary buffer of end tag and escape names
    HtmlToken m_token;    // the tag, comment or doctype being read
    HtmlAttribute m_attribute;
    bool m_in_attribute = false;
    std::string m_text; // text not yet emitted
    std::size_t m_text_offset = 0;
    std::deque<HtmlToken> m_ready;
    bool m_ended = false;
};

} // namespace selfdoc
