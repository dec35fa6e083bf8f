// What the tree builder finds in a page: the scripts the browser's
// querySelectorAll("script") finds, the elements with an id, the head's
// policies; markup where the browser sees text, or none, is not found.
#include "maker/formats/html/page_elements.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

// Each script found as its class and text ("foreign:" before SVG and
// MathML ones, whose text is not read; "open" after one the page never
// closes), then "#" and the
// names of the elements with the id "m".
std::string found(const std::string& body)
{
    const PageElements elements = page_elements("<!DOCTYPE html><html><head></head><body>" + body, "m");
    std::string out;
    for (const PageElement& script : elements.scripts) {
        const std::string* classes = script.attribute("class");
        out += std::string(script.html ? "" : "foreign:") + (classes ? *classes : "") + "=" + script.text +
               (script.closed || !script.html ? "" : " open") + " ";
    }
    out += "#";
    for (const PageElement& element : elements.with_id)
        out += " " + element.name;
    return out;
}

TEST(PageElements, ScriptsAsTheBrowserFindsThem)
{
    struct Case {
        const char* body;
        const char* found;
    };
    const Case cases[] = {
        {"<script class=a>A</script><SCRIPT class=b>B</SCRIPT>", "a=A b=B #"},
        // Inside a comment, an attribute, another script's text or a noscript: text.
        {"<!-- <script class=x>X</script> --><script class=a>A</script>", "a=A #"},
        {"<!--> <script class=a>A</script>", "a=A #"},
        {"<!-- a --!> <script class=a>A</script>", "a=A #"},
        {"<p title='<script class=x>X</script>'>", "#"},
        {"<script>s='<!--<script class=x>X</script>';</script><script class=a>A</script>",
         "=s='<!--<script class=x>X</script>'; a=A #"},
        {"<noscript><script class=x>X</script></noscript><script class=a>A</script>", "a=A #"},
        {"<textarea><script class=x>X</script></textarea>", "#"},
        {"<style>/*</style><script class=a>A</script>*/</style>", "a=A #"},
        // Template contents are not in the document.
        {"<template><script class=x>X</script><p id=m></template><script class=a id=m>A</script>",
         "a=A # script"},
        {"<template><template></template><script class=x>X</script></template>", "#"},
        // After </body> and </html>, elements still go in the body.
        {"</body></html><script class=a>A</script>", "a=A #"},
        // SVG's scripts are scripts too, their text markup; HTML tags end SVG.
        {"<svg><script class=a>A&amp;<![CDATA[<b>]]></script></svg><script class=b>B</script>",
         "foreign:a= b=B #"},
        {"<svg><g><p><script class=a>A</script>", "a=A #"},
        {"<svg><foreignObject><script class=a>A</script></foreignObject></svg>", "a=A #"},
        {"<math><mi><script class=a>A</script></mi></math>", "a=A #"},
        {"<div><svg></div><script class=a>A</script>", "a=A #"},
        // The first id of a start tag counts, in any element.
        {"<p id=m ID=n><div id=M></div><span id=m>", "# p span"},
        {"<script class=a>A", "a=A open #"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.body), c.found) << c.body;
}

TEST(PageElements, TheHeadsPoliciesAndTheModeOfThePage)
{
    const std::string policy = "<meta http-equiv=Content-Security-Policy content=\"script-src 'none'\">";
    const PageElements elements = page_elements(
        "<!DOCTYPE html><head>" + policy +
            "<script>a</script><meta http-equiv=\"CONTENT-security-policy\" "
            "content='default-src &apos;self&apos;'></head><meta http-equiv=content-security-policy "
            "content=after-head><body><script>b</script>" +
            policy + "<template>" + policy + "</template>",
        "m");
    ASSERT_EQ(elements.policies.size(), 3U);
    EXPECT_EQ(elements.policies[0], "script-src 'none'");
    EXPECT_EQ(elements.policies[1], "default-src 'self'");
    EXPECT_EQ(elements.policies[2], "after-head");
    ASSERT_EQ(elements.scripts.size(), 2U);
    EXPECT_EQ(elements.scripts[0].policies, 1U);
    EXPECT_EQ(elements.scripts[1].policies, 3U);
    EXPECT_EQ(elements.scripts[1].line, 1U);
    EXPECT_FALSE(elements.quirks);

    struct Case {
        const char* doctype;
        bool quirks;
    };
    const Case cases[] = {
        {"<!DOCTYPE html>", false},
        {"<!doctype html system 'about:legacy-compat'>", false},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"x\">", false},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true},
        {"<!DOCTYPE html PUBLIC \"-//IETF//DTD HTML 2.0//EN\">", true},
        {"<!DOCTYPE htm>", true},
        {"<!DOCTYPE html x>", true},
        {"<p>", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_elements(c.doctype, "m").quirks, c.quirks) << c.doctype;

    // A frameset takes the body's place: what the body held is gone, and
    // what follows makes no elements.
    const auto scripts = [](const std::string& page) { return page_elements(page, "m").scripts.size(); };
    EXPECT_EQ(scripts("<!DOCTYPE html><script>a</script><frameset><script>b</script><noframes><script>"), 1U);
    EXPECT_EQ(scripts("<!DOCTYPE html><p><script id=m>a</script><frameset>"), 0U);
    EXPECT_EQ(scripts("<!DOCTYPE html><p>text<script>a</script><frameset><script>b</script>"), 2U);

    PageElement piece;
    piece.attributes = {{"class", "a\tSegment-Piece\n"}};
    EXPECT_FALSE(piece.has_class("segment-piece", false));
    EXPECT_TRUE(piece.has_class("segment-piece", true));
    EXPECT_TRUE(piece.has_class("a", false));
    EXPECT_FALSE(piece.has_class("a Segment-Piece", false));
}

} // namespace
} // namespace selfdoc
