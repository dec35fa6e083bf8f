// The page tokenizer against the HTML standard's states: each case is a
// page and the tokens a browser's tokenizer makes of it.
#include "maker/formats/html/html_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/formats/html/character_references.h"

namespace selfdoc {
namespace {

// The tokens of page, one a line: <name a="v" /> for a start tag, </name>,
// "text", <!--comment-->, <!DOCTYPE name "public" "system" quirks>. The
// text after script, style, title, textarea and plaintext start tags is
// read as the tree builder asks.
std::string tokens(const std::string& page, bool foreign = false)
{
    HtmlTokenizer tokenizer(page);
    tokenizer.set_foreign(foreign);
    std::string out;
    for (HtmlToken token = tokenizer.next(); token.kind != HtmlToken::Kind::end_of_file;
         token = tokenizer.next()) {
        switch (token.kind) {
        case HtmlToken::Kind::start_tag:
            out += "<" + token.name;
            for (const HtmlAttribute& attribute : token.attributes)
                out += " " + attribute.name + "=\"" + attribute.value + "\"";
            out += token.self_closing ? " />" : ">";
            if (token.name == "script")
                tokenizer.text_follows(HtmlText::script, token.name);
            else if (token.name == "style" || token.name == "noscript")
                tokenizer.text_follows(HtmlText::rawtext, token.name);
            else if (token.name == "title" || token.name == "textarea")
                tokenizer.text_follows(HtmlText::rcdata, token.name);
            else if (token.name == "plaintext")
                tokenizer.text_follows(HtmlText::plaintext, token.name);
            break;
        case HtmlToken::Kind::end_tag:
            out += "</" + token.name + ">";
            break;
        case HtmlToken::Kind::text:
            out += "\"" + token.text + "\"";
            break;
        case HtmlToken::Kind::comment:
            out += "<!--" + token.text + "-->";
            break;
        case HtmlToken::Kind::doctype:
            out += "<!DOCTYPE " + token.name;
            if (token.public_id)
                out += " \"" + *token.public_id + "\"";
            if (token.system_id)
                out += " '" + *token.system_id + "'";
            out += token.force_quirks ? " quirks>" : ">";
            break;
        case HtmlToken::Kind::end_of_file:
            break;
        }
        out += "\n";
    }
    return out;
}

struct Case {
    const char* page;
    const char* tokens;
};

TEST(HtmlTokenizer, TagsAndAttributes)
{
    const Case cases[] = {
        {"<P Class=a>x</P>", "<p class=\"a\">\n\"x\"\n</p>\n"},
        {"<a b='1' c=\"2\" d=3 e>", "<a b=\"1\" c=\"2\" d=\"3\" e=\"\">\n"},
        // The first of two attributes of one name holds.
        {"<a id=one ID=two>", "<a id=\"one\">\n"},
        // Quotes, '<' and '=' inside values and names; no space between attributes.
        {"<a b=\"x'<y\"c='\"'d=e=f>", "<a b=\"x'<y\" c=\"\"\" d=\"e=f\">\n"},
        {"<a =b>", "<a =b=\"\">\n"},
        {"<br/><br / >", "<br />\n<br>\n"},
        // An end tag's attributes are dropped; "</>" is nothing.
        {"</p class=x></>", "</p>\n"},
        {"a < b <1 <>", "\"a < b <1 <>\"\n"},
        // A tag cut off by the end of the page is not a tag.
        {"x<a b=\"c", "\"x\"\n"},
        {"x\r\ny\rz", "\"x\ny\nz\"\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.page), c.tokens) << c.page;
}

TEST(HtmlTokenizer, CharacterReferences)
{
    const Case cases[] = {
        {"&amp;&lt;&#65;&#x42;&#X43;", "\"&<ABC\"\n"},
        {"&notin; &notit; &noti", "\"\xE2\x88\x89 \xC2\xACit; \xC2\xACi\"\n"},
        {"&#0;&#x110000;&#xD800;&#x80;&#x81;&#65",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xE2\x82\xAC\xC2\x81"
         "A\"\n"},
        {"&unknown; &#; &#x; & ", "\"&unknown; &#; &#x; & \"\n"},
        {"&NotEqualTilde;", "\"\xE2\x89\x82\xCC\xB8\"\n"},
        // In attributes, a legacy reference followed by '=' or a letter stays as written.
        {"<a href=\"?a=1&copy=2&copyx&copy;&copy\">", "<a href=\"?a=1&copy=2&copyx\xC2\xA9\xC2\xA9\">\n"},
        {"<a class=x&Tab;y&NewLine;z>", "<a class=\"x\ty\nz\">\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.page), c.tokens) << c.page;
    EXPECT_EQ(named_references().size(), 2231U);
}

TEST(HtmlTokenizer, Comments)
{
    const Case cases[] = {
        {"<!-- a -- b -->", "<!-- a -- b -->\n"},
        // The short forms end at once.
        {"<!-->x", "<!---->\n\"x\"\n"},
        {"<!--->x", "<!---->\n\"x\"\n"},
        {"<!---->x", "<!---->\n\"x\"\n"},
        {"<!--a--!>x", "<!--a-->\n\"x\"\n"},
        {"<!--a--!->-->", "<!--a--!->-->\n"},
        {"<!--<!-- x -->", "<!--<!-- x -->\n"},
        // Bogus comments end at the first '>'.
        {"<?php x ?>y", "<!--?php x ?-->\n\"y\"\n"},
        {"</ x>y", "<!-- x-->\n\"y\"\n"},
        {"<!x>y", "<!--x-->\n\"y\"\n"},
        {"<![CDATA[x]]>y", "<!--[CDATA[x]]-->\n\"y\"\n"},
        // A comment the page never closes runs to its end.
        {"<!-- <script>", "<!-- <script>-->\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.page), c.tokens) << c.page;
    // In SVG and MathML, CDATA is text.
    EXPECT_EQ(tokens("<![CDATA[<a>]]]>", true), "\"<a>]\"\n");
}

TEST(HtmlTokenizer, Doctypes)
{
    const Case cases[] = {
        {"<!DOCTYPE html>", "<!DOCTYPE html>\n"},
        {"<!doctype HTML >", "<!DOCTYPE html>\n"},
        {"<!DOCTYPEhtml>", "<!DOCTYPE html>\n"},
        {"<!DOCTYPE>", "<!DOCTYPE  quirks>\n"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" 'http://www.w3.org/TR/html4/strict.dtd'>",
         "<!DOCTYPE html \"-//W3C//DTD HTML 4.01//EN\" 'http://www.w3.org/TR/html4/strict.dtd'>\n"},
        {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", "<!DOCTYPE html 'about:legacy-compat'>\n"},
        {"<!DOCTYPE html PUBLIC \"a>b\">", "<!DOCTYPE html \"a\" quirks>\n\"b\">\"\n"},
        {"<!DOCTYPE html junk>x", "<!DOCTYPE html quirks>\n\"x\"\n"},
        {"<!DOCTYPE html", "<!DOCTYPE html quirks>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.page), c.tokens) << c.page;
}

TEST(HtmlTokenizer, TextOfElementsThatHoldNoMarkup)
{
    const Case cases[] = {
        {"<script>a<b>c</b></script>", "<script>\n\"a<b>c</b>\"\n</script>\n"},
        {"<script>x</SCRIPT >y", "<script>\n\"x\"\n</script>\n\"y\"\n"},
        {"<script>x</scripty></script>", "<script>\n\"x</scripty>\"\n</script>\n"},
        // "<!--" in a script: "</script>" still ends it, unless "<script>"
        // came after the "<!--" (double escaped) and no "-->" or "</script>" since.
        {"<script><!-- x </script>y", "<script>\n\"<!-- x \"\n</script>\n\"y\"\n"},
        {"<script><!--<script>x</script>y--></script>z",
         "<script>\n\"<!--<script>x</script>y-->\"\n</script>\n\"z\"\n"},
        {"<script><!--<script>x</script></script>z",
         "<script>\n\"<!--<script>x</script>\"\n</script>\n\"z\"\n"},
        {"<script><!--<script>--></script>z", "<script>\n\"<!--<script>-->\"\n</script>\n\"z\"\n"},
        {"<script><!--<scripts></script>z", "<script>\n\"<!--<scripts>\"\n</script>\n\"z\"\n"},
        {"<script><!--x--><script>y</script>", "<script>\n\"<!--x--><script>y\"\n</script>\n"},
        {"<script><!-<script></script>z", "<script>\n\"<!-<script>\"\n</script>\n\"z\"\n"},
        // A script the page never closes runs to its end.
        {"<script>x</scr", "<script>\n\"x</scr\"\n"},
        {"<style>a&amp;<b></style>", "<style>\n\"a&amp;<b>\"\n</style>\n"},
        {"<noscript><script>x</script></noscript>", "<noscript>\n\"<script>x</script>\"\n</noscript>\n"},
        {"<title>a&amp;<b></title>", "<title>\n\"a&<b>\"\n</title>\n"},
        {"<textarea>a</textarea x=1></textarea>", "<textarea>\n\"a\"\n</textarea>\n</textarea>\n"},
        {"<plaintext></plaintext><a>", "<plaintext>\n\"</plaintext><a>\"\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.page), c.tokens) << c.page;
}

} // namespace
} // namespace selfdoc
