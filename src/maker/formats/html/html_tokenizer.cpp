#include "maker/formats/html/html_tokenizer.h"

#include <utility>

#include "maker/formats/html/character_references.h"

namespace selfdoc {

// The tokenizer's states, as the HTML standard names them. The character
// reference states are one step (character_reference) that looks ahead.
enum class HtmlTokenizer::State {
    data,
    rcdata,
    rawtext,
    script_data,
    plaintext,
    tag_open,
    end_tag_open,
    tag_name,
    rcdata_less_than,
    rcdata_end_tag_open,
    rcdata_end_tag_name,
    rawtext_less_than,
    rawtext_end_tag_open,
    rawtext_end_tag_name,
    script_less_than,
    script_end_tag_open,
    script_end_tag_name,
    script_escape_start,
    script_escape_start_dash,
    script_escaped,
    script_escaped_dash,
    script_escaped_dash_dash,
    script_escaped_less_than,
    script_escaped_end_tag_open,
    script_escaped_end_tag_name,
    script_double_escape_start,
    script_double_escaped,
    script_double_escaped_dash,
    script_double_escaped_dash_dash,
    script_double_escaped_less_than,
    script_double_escape_end,
    before_attribute_name,
    attribute_name,
    after_attribute_name,
    before_attribute_value,
    attribute_value_double,
    attribute_value_single,
    attribute_value_unquoted,
    after_attribute_value_quoted,
    self_closing_start_tag,
    bogus_comment,
    markup_declaration_open,
    comment_start,
    comment_start_dash,
    comment,
    comment_less_than,
    comment_less_than_bang,
    comment_less_than_bang_dash,
    comment_less_than_bang_dash_dash,
    comment_end_dash,
    comment_end,
    comment_end_bang,
    doctype,
    before_doctype_name,
    doctype_name,
    after_doctype_name,
    after_doctype_public_keyword,
    before_doctype_public_id,
    doctype_public_id_double,
    doctype_public_id_single,
    after_doctype_public_id,
    between_doctype_public_and_system_ids,
    after_doctype_system_keyword,
    before_doctype_system_id,
    doctype_system_id_double,
    doctype_system_id_single,
    after_doctype_system_id,
    bogus_doctype,
    cdata_section,
    cdata_section_bracket,
    cdata_section_end,
};

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

bool is_space(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == ' ';
}

bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool is_alpha(char c)
{
    return is_upper(c) || (c >= 'a' && c <= 'z');
}

char lower(char c)
{
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// The input stream: without the UTF-8 byte order mark the decoder takes
// away, and with every CR LF and lone CR a LF.
std::string normalized_newlines(std::string_view page)
{
    if (page.starts_with("\xEF\xBB\xBF"))
        page.remove_prefix(3);
    std::string text;
    text.reserve(page.size());
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] != '\r') {
            text += page[i];
            continue;
        }
        text += '\n';
        if (i + 1 < page.size() && page[i + 1] == '\n')
            ++i;
    }
    return text;
}

} // namespace

const std::string* attribute_of(const std::vector<HtmlAttribute>& attributes, std::string_view name)
{
    for (const HtmlAttribute& each : attributes)
        if (each.name == name)
            return &each.value;
    return nullptr;
}

HtmlTokenizer::HtmlTokenizer(std::string_view page) : m_page(normalized_newlines(page)), m_state(State::data)
{
}

HtmlToken HtmlTokenizer::next()
{
    while (m_ready.empty()) {
        if (m_ended) {
            HtmlToken end;
            end.offset = m_page.size();
            return end;
        }
        step();
    }
    HtmlToken token = std::move(m_ready.front());
    m_ready.pop_front();
    return token;
}

void HtmlTokenizer::text_follows(HtmlText kind, std::string_view element)
{
    m_last_start_tag = std::string(element);
    switch (kind) {
    case HtmlText::markup:
        m_state = State::data;
        break;
    case HtmlText::rcdata:
        m_state = State::rcdata;
        break;
    case HtmlText::rawtext:
        m_state = State::rawtext;
        break;
    case HtmlText::script:
        m_state = State::script_data;
        break;
    case HtmlText::plaintext:
        m_state = State::plaintext;
        break;
    }
}

bool HtmlTokenizer::looking_at(std::string_view text, bool any_case) const
{
    if (m_page.size() - m_at < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = m_page[m_at + i];
        if (any_case ? lower(c) != lower(text[i]) : c != text[i])
            return false;
    }
    return true;
}

void HtmlTokenizer::emit_text(std::string_view text)
{
    if (m_text.empty())
        m_text_offset = m_at == 0 ? 0 : m_at - 1;
    m_text += text;
}

void HtmlTokenizer::emit(HtmlToken token)
{
    if (!m_text.empty()) {
        HtmlToken text;
        text.kind = HtmlToken::Kind::text;
        text.text = std::exchange(m_text, {});
        text.offset = m_text_offset;
        m_ready.push_back(std::move(text));
    }
    const bool end = token.kind == HtmlToken::Kind::end_of_file;
    m_ready.push_back(std::move(token));
    if (end)
        m_ended = true;
}

void HtmlTokenizer::begin_tag(HtmlToken::Kind kind, std::size_t offset)
{
    m_token = HtmlToken{};
    m_token.kind = kind;
    m_token.offset = offset;
    m_in_attribute = false;
}

// The attribute read so far joins the tag, unless the tag has one of its
// name already.
void HtmlTokenizer::finish_attribute()
{
    if (!m_in_attribute)
        return;
    m_in_attribute = false;
    if (m_token.attribute(m_attribute.name) == nullptr)
        m_token.attributes.push_back(std::move(m_attribute));
    m_attribute = HtmlAttribute{};
}

void HtmlTokenizer::emit_tag()
{
    finish_attribute();
    if (m_token.kind == HtmlToken::Kind::start_tag) {
        m_last_start_tag = m_token.name;
    } else {
        m_token.attributes.clear();
        m_token.self_closing = false;
    }
    m_state = State::data;
    emit(std::move(m_token));
}

void HtmlTokenizer::begin_comment(std::size_t offset)
{
    m_token = HtmlToken{};
    m_token.kind = HtmlToken::Kind::comment;
    m_token.offset = offset;
}

bool HtmlTokenizer::appropriate_end_tag() const
{
    return !m_last_start_tag.empty() && m_token.name == m_last_start_tag;
}

// At an '&' just taken: the reference it begins, decoded into into, or the
// '&' itself.
void HtmlTokenizer::character_reference(std::string& into, bool in_attribute)
{
    const CharacterReference reference =
        selfdoc::character_reference(std::string_view(m_page).substr(m_at), in_attribute);
    if (reference.length == 0) {
        into += '&';
        return;
    }
    into += reference.text;
    m_at += reference.length;
}

// A reference in text, at the '&' just taken.
void HtmlTokenizer::text_reference()
{
    if (m_text.empty())
        m_text_offset = m_at - 1;
    character_reference(m_text, false);
}

// In an end tag open state of RCDATA, RAWTEXT or script data: a letter
// begins the end tag's name; anything else makes the "</" text.
void HtmlTokenizer::text_end_tag_open(char c, State name_state, State text_state)
{
    if (is_alpha(c)) {
        begin_tag(HtmlToken::Kind::end_tag, m_at - 2);
        m_state = name_state;
    } else {
        emit_text("</");
        m_state = text_state;
    }
}

// In an end tag name state of RCDATA, RAWTEXT or script data (or the
// escaped one): true when c was taken as part of the end tag; false when
// the '<', '/' and the name read so far are text after all.
bool HtmlTokenizer::text_end_tag(char c, State text_state)
{
    if (is_alpha(c)) {
        m_token.name += lower(c);
        m_buffer += c;
        ++m_at;
        return true;
    }
    if (appropriate_end_tag()) {
        if (is_space(c)) {
            ++m_at;
            m_state = State::before_attribute_name;
            return true;
        }
        if (c == '/') {
            ++m_at;
            m_state = State::self_closing_start_tag;
            return true;
        }
        if (c == '>') {
            ++m_at;
            emit_tag();
            return true;
        }
    }
    emit_text("</");
    emit_text(m_buffer);
    m_state = text_state;
    return false;
}

void HtmlTokenizer::step()
{
    if (at_end()) {
        // What each state leaves behind at the end of the page.
        switch (m_state) {
        case State::rcdata_less_than:
        case State::rawtext_less_than:
        case State::script_less_than:
        case State::script_escaped_less_than:
        case State::tag_open:
            emit_text("<");
            break;
        case State::end_tag_open:
        case State::rcdata_end_tag_open:
        case State::rawtext_end_tag_open:
        case State::script_end_tag_open:
        case State::script_escaped_end_tag_open:
            emit_text("</");
            break;
        case State::rcdata_end_tag_name:
        case State::rawtext_end_tag_name:
        case State::script_end_tag_name:
        case State::script_escaped_end_tag_name:
            emit_text("</");
            emit_text(m_buffer);
            break;
        case State::bogus_comment:
        case State::markup_declaration_open:
        case State::comment_start:
        case State::comment_start_dash:
        case State::comment:
        case State::comment_less_than:
        case State::comment_less_than_bang:
        case State::comment_less_than_bang_dash:
        case State::comment_less_than_bang_dash_dash:
        case State::comment_end_dash:
        case State::comment_end:
        case State::comment_end_bang:
            if (m_state == State::markup_declaration_open)
                begin_comment(m_at - 2); // "<!" at the end: an empty comment
            emit(std::move(m_token));
            break;
        case State::doctype:
        case State::before_doctype_name:
        case State::doctype_name:
        case State::after_doctype_name:
        case State::after_doctype_public_keyword:
        case State::before_doctype_public_id:
        case State::doctype_public_id_double:
        case State::doctype_public_id_single:
        case State::after_doctype_public_id:
        case State::between_doctype_public_and_system_ids:
        case State::after_doctype_system_keyword:
        case State::before_doctype_system_id:
        case State::doctype_system_id_double:
        case State::doctype_system_id_single:
        case State::after_doctype_system_id:
            m_token.force_quirks = true;
            emit(std::move(m_token));
            break;
        case State::bogus_doctype:
            emit(std::move(m_token));
            break;
        case State::cdata_section_bracket:
            emit_text("]");
            break;
        case State::cdata_section_end:
            emit_text("]]");
            break;
        default: // in a tag, or in text: the tag is dropped, the text is kept
            break;
        }
        HtmlToken end;
        end.offset = m_page.size();
        emit(std::move(end));
        return;
    }
    const char c = m_page[m_at];
    switch (m_state) {
    case State::data:
    case State::rcdata:
    case State::rawtext:
    case State::plaintext:
    case State::tag_open:
    case State::end_tag_open:
    case State::rcdata_less_than:
    case State::rcdata_end_tag_open:
    case State::rcdata_end_tag_name:
    case State::rawtext_less_than:
    case State::rawtext_end_tag_open:
    case State::rawtext_end_tag_name:
    case State::cdata_section:
    case State::cdata_section_bracket:
    case State::cdata_section_end:
        step_text(c);
        break;
    case State::script_data:
    case State::script_less_than:
    case State::script_end_tag_open:
    case State::script_end_tag_name:
    case State::script_escape_start:
    case State::script_escape_start_dash:
    case State::script_escaped:
    case State::script_escaped_dash:
    case State::script_escaped_dash_dash:
    case State::script_escaped_less_than:
    case State::script_escaped_end_tag_open:
    case State::script_escaped_end_tag_name:
    case State::script_double_escape_start:
    case State::script_double_escaped:
    case State::script_double_escaped_dash:
    case State::script_double_escaped_dash_dash:
    case State::script_double_escaped_less_than:
    case State::script_double_escape_end:
        step_script(c);
        break;
    case State::tag_name:
    case State::before_attribute_name:
    case State::attribute_name:
    case State::after_attribute_name:
    case State::before_attribute_value:
    case State::attribute_value_double:
    case State::attribute_value_single:
    case State::attribute_value_unquoted:
    case State::after_attribute_value_quoted:
    case State::self_closing_start_tag:
        step_tag(c);
        break;
    case State::bogus_comment:
    case State::markup_declaration_open:
    case State::comment_start:
    case State::comment_start_dash:
    case State::comment:
    case State::comment_less_than:
    case State::comment_less_than_bang:
    case State::comment_less_than_bang_dash:
    case State::comment_less_than_bang_dash_dash:
    case State::comment_end_dash:
    case State::comment_end:
    case State::comment_end_bang:
        step_comment(c);
        break;
    default:
        step_doctype(c);
        break;
    }
}

// Text in data, RCDATA, RAWTEXT, PLAINTEXT and CDATA sections, and the
// tags and end tags that begin in them.
void HtmlTokenizer::step_text(char c)
{
    const std::size_t here = m_at;
    switch (m_state) {
    case State::data:
        ++m_at;
        if (c == '&')
            text_reference();
        else if (c == '<')
            m_state = State::tag_open;
        else
            emit_text(c);
        break;
    case State::rcdata:
        ++m_at;
        if (c == '&')
            text_reference();
        else if (c == '<')
            m_state = State::rcdata_less_than;
        else if (c == '\0')
            emit_text(replacement);
        else
            emit_text(c);
        break;
    case State::rawtext:
    case State::plaintext:
        ++m_at;
        if (c == '<' && m_state == State::rawtext)
            m_state = State::rawtext_less_than;
        else if (c == '\0')
            emit_text(replacement);
        else
            emit_text(c);
        break;
    case State::tag_open:
        if (c == '!') {
            ++m_at;
            m_state = State::markup_declaration_open;
        } else if (c == '/') {
            ++m_at;
            m_state = State::end_tag_open;
        } else if (is_alpha(c)) {
            begin_tag(HtmlToken::Kind::start_tag, here - 1);
            m_state = State::tag_name;
        } else if (c == '?') {
            begin_comment(here - 1);
            m_state = State::bogus_comment;
        } else {
            emit_text("<");
            m_state = State::data;
        }
        break;
    case State::end_tag_open:
        if (is_alpha(c)) {
            begin_tag(HtmlToken::Kind::end_tag, here - 2);
            m_state = State::tag_name;
        } else if (c == '>') {
            ++m_at; // "</>" is dropped
            m_state = State::data;
        } else {
            begin_comment(here - 2);
            m_state = State::bogus_comment;
        }
        break;
    case State::rcdata_less_than:
    case State::rawtext_less_than: {
        const bool rcdata = m_state == State::rcdata_less_than;
        if (c == '/') {
            ++m_at;
            m_buffer.clear();
            m_state = rcdata ? State::rcdata_end_tag_open : State::rawtext_end_tag_open;
        } else {
            emit_text("<");
            m_state = rcdata ? State::rcdata : State::rawtext;
        }
        break;
    }
    case State::rcdata_end_tag_open:
        text_end_tag_open(c, State::rcdata_end_tag_name, State::rcdata);
        break;
    case State::rawtext_end_tag_open:
        text_end_tag_open(c, State::rawtext_end_tag_name, State::rawtext);
        break;
    case State::rcdata_end_tag_name:
        text_end_tag(c, State::rcdata);
        break;
    case State::rawtext_end_tag_name:
        text_end_tag(c, State::rawtext);
        break;
    case State::cdata_section:
        ++m_at;
        if (c == ']')
            m_state = State::cdata_section_bracket;
        else
            emit_text(c);
        break;
    case State::cdata_section_bracket:
        if (c == ']') {
            ++m_at;
            m_state = State::cdata_section_end;
        } else {
            emit_text("]");
            m_state = State::cdata_section;
        }
        break;
    case State::cdata_section_end:
        if (c == ']') {
            ++m_at;
            emit_text("]");
        } else if (c == '>') {
            ++m_at;
            m_state = State::data;
        } else {
            emit_text("]]");
            m_state = State::cdata_section;
        }
        break;
    default:
        break;
    }
}

// A script's text: "<!--" begins an escaped part in which "<script"
// begins a double-escaped part, where "</script>" does not end the
// element, until "</script" ends the double escape or "-->" the escape.
void HtmlTokenizer::step_script(char c)
{
    const auto text_char = [this](char ch) {
        if (ch == '\0')
            emit_text(replacement);
        else
            emit_text(ch);
    };
    switch (m_state) {
    case State::script_data:
        ++m_at;
        if (c == '<')
            m_state = State::script_less_than;
        else
            text_char(c);
        break;
    case State::script_less_than:
        if (c == '/') {
            ++m_at;
            m_buffer.clear();
            m_state = State::script_end_tag_open;
        } else if (c == '!') {
            ++m_at;
            emit_text("<!");
            m_state = State::script_escape_start;
        } else {
            emit_text("<");
            m_state = State::script_data;
        }
        break;
    case State::script_end_tag_open:
        text_end_tag_open(c, State::script_end_tag_name, State::script_data);
        break;
    case State::script_escaped_end_tag_open:
        text_end_tag_open(c, State::script_escaped_end_tag_name, State::script_escaped);
        break;
    case State::script_end_tag_name:
        text_end_tag(c, State::script_data);
        break;
    case State::script_escaped_end_tag_name:
        text_end_tag(c, State::script_escaped);
        break;
    case State::script_escape_start:
    case State::script_escape_start_dash:
        if (c == '-') {
            ++m_at;
            emit_text("-");
            m_state = m_state == State::script_escape_start ? State::script_escape_start_dash
                                                            : State::script_escaped_dash_dash;
        } else {
            m_state = State::script_data;
        }
        break;
    case State::script_escaped:
    case State::script_escaped_dash:
    case State::script_escaped_dash_dash:
        ++m_at;
        if (c == '-') {
            emit_text("-");
            m_state = m_state == State::script_escaped ? State::script_escaped_dash
                                                       : State::script_escaped_dash_dash;
        } else if (c == '<') {
            m_state = State::script_escaped_less_than;
        } else if (c == '>' && m_state == State::script_escaped_dash_dash) {
            emit_text(">");
            m_state = State::script_data;
        } else {
            text_char(c);
            m_state = State::script_escaped;
        }
        break;
    case State::script_escaped_less_than:
        if (c == '/') {
            ++m_at;
            m_buffer.clear();
            m_state = State::script_escaped_end_tag_open;
        } else if (is_alpha(c)) {
            m_buffer.clear();
            emit_text("<");
            m_state = State::script_double_escape_start;
        } else {
            emit_text("<");
            m_state = State::script_escaped;
        }
        break;
    case State::script_double_escape_start:
    case State::script_double_escape_end: {
        const bool start = m_state == State::script_double_escape_start;
        if (is_space(c) || c == '/' || c == '>') {
            ++m_at;
            emit_text(c);
            if (m_buffer == "script")
                m_state = start ? State::script_double_escaped : State::script_escaped;
            else
                m_state = start ? State::script_escaped : State::script_double_escaped;
        } else if (is_alpha(c)) {
            ++m_at;
            m_buffer += lower(c);
            emit_text(c);
        } else {
            m_state = start ? State::script_escaped : State::script_double_escaped;
        }
        break;
    }
    case State::script_double_escaped:
    case State::script_double_escaped_dash:
    case State::script_double_escaped_dash_dash:
        ++m_at;
        if (c == '-') {
            emit_text("-");
            m_state = m_state == State::script_double_escaped ? State::script_double_escaped_dash
                                                              : State::script_double_escaped_dash_dash;
        } else if (c == '<') {
            emit_text("<");
            m_state = State::script_double_escaped_less_than;
        } else if (c == '>' && m_state == State::script_double_escaped_dash_dash) {
            emit_text(">");
            m_state = State::script_data;
        } else {
            text_char(c);
            m_state = State::script_double_escaped;
        }
        break;
    case State::script_double_escaped_less_than:
        if (c == '/') {
            ++m_at;
            m_buffer.clear();
            emit_text("/");
            m_state = State::script_double_escape_end;
        } else {
            m_state = State::script_double_escaped;
        }
        break;
    default:
        break;
    }
}

// A tag's name and its attributes.
void HtmlTokenizer::step_tag(char c)
{
    ++m_at;
    const auto name_char = [](std::string& into, char ch) {
        if (ch == '\0')
            into += replacement;
        else
            into += lower(ch);
    };
    const auto begin_attribute = [this]() {
        finish_attribute();
        m_in_attribute = true;
        m_state = State::attribute_name;
    };
    switch (m_state) {
    case State::tag_name:
        if (is_space(c))
            m_state = State::before_attribute_name;
        else if (c == '/')
            m_state = State::self_closing_start_tag;
        else if (c == '>')
            emit_tag();
        else
            name_char(m_token.name, c);
        break;
    case State::before_attribute_name:
        if (is_space(c))
            break;
        if (c == '/' || c == '>') {
            --m_at;
            m_state = State::after_attribute_name;
        } else {
            begin_attribute();
            if (c != '=')
                --m_at; // "=" at the start of a name is part of it
            else
                m_attribute.name += '=';
        }
        break;
    case State::attribute_name:
        if (is_space(c) || c == '/' || c == '>') {
            --m_at;
            m_state = State::after_attribute_name;
        } else if (c == '=') {
            m_state = State::before_attribute_value;
        } else {
            name_char(m_attribute.name, c);
        }
        break;
    case State::after_attribute_name:
        if (is_space(c))
            break;
        if (c == '/') {
            m_state = State::self_closing_start_tag;
        } else if (c == '=') {
            m_state = State::before_attribute_value;
        } else if (c == '>') {
            emit_tag();
        } else {
            --m_at;
            begin_attribute();
        }
        break;
    case State::before_attribute_value:
        if (is_space(c))
            break;
        if (c == '"') {
            m_state = State::attribute_value_double;
        } else if (c == '\'') {
            m_state = State::attribute_value_single;
        } else if (c == '>') {
            emit_tag();
        } else {
            --m_at;
            m_state = State::attribute_value_unquoted;
        }
        break;
    case State::attribute_value_double:
    case State::attribute_value_single: {
        const char quote = m_state == State::attribute_value_double ? '"' : '\'';
        if (c == quote)
            m_state = State::after_attribute_value_quoted;
        else if (c == '&')
            character_reference(m_attribute.value, true);
        else if (c == '\0')
            m_attribute.value += replacement;
        else
            m_attribute.value += c;
        break;
    }
    case State::attribute_value_unquoted:
        if (is_space(c))
            m_state = State::before_attribute_name;
        else if (c == '&')
            character_reference(m_attribute.value, true);
        else if (c == '>')
            emit_tag();
        else if (c == '\0')
            m_attribute.value += replacement;
        else
            m_attribute.value += c;
        break;
    case State::after_attribute_value_quoted:
        if (is_space(c)) {
            m_state = State::before_attribute_name;
        } else if (c == '/') {
            m_state = State::self_closing_start_tag;
        } else if (c == '>') {
            emit_tag();
        } else {
            --m_at;
            m_state = State::before_attribute_name;
        }
        break;
    case State::self_closing_start_tag:
        if (c == '>') {
            m_token.self_closing = true;
            emit_tag();
        } else {
            --m_at;
            m_state = State::before_attribute_name;
        }
        break;
    default:
        break;
    }
}

// Comments: "<!-- -->", the short "<!-->" and "<!--->", and the bogus
// ones ("<?...>", "</ ...>", "<!...>") that end at the first '>'.
void HtmlTokenizer::step_comment(char c)
{
    std::string& text = m_token.text;
    const auto text_char = [&text](char ch) {
        if (ch == '\0')
            text += replacement;
        else
            text += ch;
    };
    switch (m_state) {
    case State::bogus_comment:
        ++m_at;
        if (c == '>') {
            m_state = State::data;
            emit(std::move(m_token));
        } else {
            text_char(c);
        }
        break;
    case State::markup_declaration_open: {
        const std::size_t open = m_at - 2;
        if (looking_at("--", false)) {
            m_at += 2;
            begin_comment(open);
            m_state = State::comment_start;
        } else if (looking_at("doctype", true)) {
            m_at += 7;
            m_token = HtmlToken{};
            m_token.kind = HtmlToken::Kind::doctype;
            m_token.offset = open;
            m_state = State::doctype;
        } else if (looking_at("[CDATA[", false) && m_foreign) {
            m_at += 7;
            m_state = State::cdata_section;
        } else {
            begin_comment(open);
            m_state = State::bogus_comment;
        }
        break;
    }
    case State::comment_start:
        if (c == '-') {
            ++m_at;
            m_state = State::comment_start_dash;
        } else if (c == '>') {
            ++m_at; // "<!-->"
            m_state = State::data;
            emit(std::move(m_token));
        } else {
            m_state = State::comment;
        }
        break;
    case State::comment_start_dash:
        if (c == '-') {
            ++m_at;
            m_state = State::comment_end;
        } else if (c == '>') {
            ++m_at; // "<!--->"
            m_state = State::data;
            emit(std::move(m_token));
        } else {
            text += '-';
            m_state = State::comment;
        }
        break;
    case State::comment:
        ++m_at;
        if (c == '<') {
            text += '<';
            m_state = State::comment_less_than;
        } else if (c == '-') {
            m_state = State::comment_end_dash;
        } else {
            text_char(c);
        }
        break;
    case State::comment_less_than:
        if (c == '!') {
            ++m_at;
            text += '!';
            m_state = State::comment_less_than_bang;
        } else if (c == '<') {
            ++m_at;
            text += '<';
        } else {
            m_state = State::comment;
        }
        break;
    case State::comment_less_than_bang:
        if (c == '-') {
            ++m_at;
            m_state = State::comment_less_than_bang_dash;
        } else {
            m_state = State::comment;
        }
        break;
    case State::comment_less_than_bang_dash:
        if (c == '-') {
            ++m_at;
            m_state = State::comment_less_than_bang_dash_dash;
        } else {
            m_state = State::comment_end_dash;
        }
        break;
    case State::comment_less_than_bang_dash_dash:
        m_state = State::comment_end; // "<!--" inside a comment: the comment ends as it would
        break;
    case State::comment_end_dash:
        if (c == '-') {
            ++m_at;
            m_state = State::comment_end;
        } else {
            text += '-';
            m_state = State::comment;
        }
        break;
    case State::comment_end:
        if (c == '>') {
            ++m_at;
            m_state = State::data;
            emit(std::move(m_token));
        } else if (c == '!') {
            ++m_at;
            m_state = State::comment_end_bang;
        } else if (c == '-') {
            ++m_at;
            text += '-';
        } else {
            text += "--";
            m_state = State::comment;
        }
        break;
    case State::comment_end_bang:
        if (c == '-') {
            ++m_at;
            text += "--!";
            m_state = State::comment_end_dash;
        } else if (c == '>') {
            ++m_at; // "--!>" ends a comment too
            m_state = State::data;
            emit(std::move(m_token));
        } else {
            text += "--!";
            m_state = State::comment;
        }
        break;
    default:
        break;
    }
}

// The doctype: its name, its public and system identifiers, and whether
// it asks for quirks mode. A '>' always ends it.
void HtmlTokenizer::step_doctype(char c)
{
    ++m_at;
    HtmlToken& doctype = m_token;
    const auto ended = [this, &doctype](bool quirks) {
        if (quirks)
            doctype.force_quirks = true;
        m_state = State::data;
        emit(std::move(doctype));
    };
    const auto identifier_char = [](std::string& into, char ch) {
        if (ch == '\0')
            into += replacement;
        else
            into += ch;
    };
    switch (m_state) {
    case State::doctype:
        if (!is_space(c))
            --m_at;
        m_state = State::before_doctype_name;
        break;
    case State::before_doctype_name:
        if (is_space(c))
            break;
        if (c == '>') {
            ended(true);
        } else {
            doctype.name += c == '\0' ? std::string(replacement) : std::string(1, lower(c));
            m_state = State::doctype_name;
        }
        break;
    case State::doctype_name:
        if (is_space(c))
            m_state = State::after_doctype_name;
        else if (c == '>')
            ended(false);
        else
            doctype.name += c == '\0' ? std::string(replacement) : std::string(1, lower(c));
        break;
    case State::after_doctype_name:
        if (is_space(c))
            break;
        if (c == '>') {
            ended(false);
        } else {
            --m_at;
            if (looking_at("public", true)) {
                m_at += 6;
                m_state = State::after_doctype_public_keyword;
            } else if (looking_at("system", true)) {
                m_at += 6;
                m_state = State::after_doctype_system_keyword;
            } else {
                ++m_at;
                doctype.force_quirks = true;
                m_state = State::bogus_doctype;
            }
        }
        break;
    case State::after_doctype_public_keyword:
    case State::before_doctype_public_id:
    case State::after_doctype_system_keyword:
    case State::before_doctype_system_id: {
        const bool public_id =
            m_state == State::after_doctype_public_keyword || m_state == State::before_doctype_public_id;
        if (is_space(c)) {
            m_state = public_id ? State::before_doctype_public_id : State::before_doctype_system_id;
        } else if (c == '"' || c == '\'') {
            auto& id = public_id ? doctype.public_id : doctype.system_id;
            id = std::string();
            if (public_id)
                m_state = c == '"' ? State::doctype_public_id_double : State::doctype_public_id_single;
            else
                m_state = c == '"' ? State::doctype_system_id_double : State::doctype_system_id_single;
        } else if (c == '>') {
            ended(true);
        } else {
            doctype.force_quirks = true;
            m_state = State::bogus_doctype;
        }
        break;
    }
    case State::doctype_public_id_double:
    case State::doctype_public_id_single:
    case State::doctype_system_id_double:
    case State::doctype_system_id_single: {
        const bool public_id =
            m_state == State::doctype_public_id_double || m_state == State::doctype_public_id_single;
        const char quote =
            m_state == State::doctype_public_id_double || m_state == State::doctype_system_id_double ? '"'
                                                                                                     : '\'';
        if (c == quote)
            m_state = public_id ? State::after_doctype_public_id : State::after_doctype_system_id;
        else if (c == '>')
            ended(true);
        else
            identifier_char(public_id ? *doctype.public_id : *doctype.system_id, c);
        break;
    }
    case State::after_doctype_public_id:
    case State::between_doctype_public_and_system_ids:
        if (is_space(c)) {
            m_state = State::between_doctype_public_and_system_ids;
        } else if (c == '>') {
            ended(false);
        } else if (c == '"' || c == '\'') {
            doctype.system_id = std::string();
            m_state = c == '"' ? State::doctype_system_id_double : State::doctype_system_id_single;
        } else {
            doctype.force_quirks = true;
            m_state = State::bogus_doctype;
        }
        break;
    case State::after_doctype_system_id:
        if (is_space(c))
            break;
        if (c == '>')
            ended(false);
        else
            m_state = State::bogus_doctype; // not quirks: the identifiers are read
        break;
    case State::bogus_doctype:
        if (c == '>')
            ended(false);
        break;
    default:
        break;
    }
}

} // namespace selfdoc
