// Reading a page back as the browser and its script read it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "maker/codec/block_format.h"
#include "maker/formats/html/content_policy.h"
#include "maker/formats/html/html_page.h"
#include "maker/formats/html/page_elements.h"
#include "maker/web/base64.h"
#include "maker/web/wasm_module.h"

namespace selfdoc {

namespace {

constexpr std::string_view module_id = "viewer-module";
constexpr std::string_view piece_class = "segment-piece";
// What the page's script calls in the module, in every version of the page.
constexpr std::string_view viewer_exports[] = {
    "start",         "press", "screen_cells",      "cursor_row",   "cursor_column",
    "segment_bytes", "glyph", "event_code_buffer", "key_for_event"};

std::string hex_address(std::size_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%04zX", address);
    return text;
}

Error damaged(const std::string& what)
{
    return Error::because("is a damaged HTML page: " + what);
}

Error damaged(const PageElement& element, const std::string& what)
{
    return Error::at_place(element.line, element.column, "is a damaged HTML page: " + what);
}

// The length of the blank that text begins with (or, at_end, ends with)
// as JavaScript's \s matches it: ASCII white space, the no-break and the
// other Unicode spaces, the line separators, the byte order mark; 0 if none.
std::size_t script_blank(std::string_view text, bool at_end)
{
    static constexpr std::string_view blanks[] = {
        "\t",           "\n",           "\v",           "\f",           "\r",           " ",
        "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
        "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
        "\xEF\xBB\xBF"};
    for (const std::string_view blank : blanks)
        if (at_end ? text.ends_with(blank) : text.starts_with(blank))
            return blank.size();
    return 0;
}

// The text without the blanks, as the page's script strips base64
// before it reads it.
std::string without_script_blanks(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const std::size_t blank = script_blank(text, false);
        if (blank == 0)
            kept += text.front();
        text.remove_prefix(std::max<std::size_t>(blank, 1));
    }
    return kept;
}

// The bytes the page's script reads out of an element's base64 text.
bool script_base64(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    return forgiving_base64_decoded(without_script_blanks(text), bytes);
}

// A digit's value in any radix up to 36; 36 for what is no digit.
int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 36;
}

bool is_digit_of(char c, int radix)
{
    return digit_value(c) < radix;
}

// What JavaScript's Number() makes of text; NaN for what is not a number.
double script_number(std::string_view text)
{
    while (const std::size_t blank = script_blank(text, false))
        text.remove_prefix(blank);
    while (const std::size_t blank = script_blank(text, true))
        text.remove_suffix(blank);
    constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
    if (text.empty())
        return 0;
    if (text.size() > 2 && text[0] == '0') {
        const char prefix = static_cast<char>(text[1] | 0x20);
        const int radix = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 0;
        if (radix != 0) {
            double value = 0;
            for (const char c : text.substr(2)) {
                if (!is_digit_of(c, radix))
                    return not_a_number;
                value = value * radix + digit_value(c);
            }
            return value;
        }
    }
    std::size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (text.substr(at) == "Infinity")
        return text[0] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
    const auto digits = [&text, &at]() {
        const std::size_t from = at;
        while (at < text.size() && is_digit_of(text[at], 10))
            ++at;
        return at - from;
    };
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return not_a_number;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return not_a_number;
    }
    if (at != text.size())
        return not_a_number;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// The offset a typed array's set() takes Number(text) as: NaN is 0, the
// rest truncated; nothing for a negative or infinite one, which it throws on.
std::optional<double> script_offset(std::string_view text)
{
    const double number = script_number(text);
    if (std::isnan(number))
        return 0.0;
    const double offset = std::trunc(number);
    if (offset < 0 || std::isinf(offset))
        return std::nullopt;
    return offset;
}

// The script that starts the page: the first inline script that runs as
// JavaScript and that the page's policies allow.
Result<const PageElement*> page_script(const PageElements& elements)
{
    static constexpr std::string_view script_types[] = {"application/ecmascript",
                                                        "application/javascript",
                                                        "application/x-ecmascript",
                                                        "application/x-javascript",
                                                        "text/ecmascript",
                                                        "text/javascript",
                                                        "text/javascript1.0",
                                                        "text/javascript1.1",
                                                        "text/javascript1.2",
                                                        "text/javascript1.3",
                                                        "text/javascript1.4",
                                                        "text/javascript1.5",
                                                        "text/jscript",
                                                        "text/livescript",
                                                        "text/x-ecmascript",
                                                        "text/x-javascript",
                                                        "module"};
    const auto runs = [](const PageElement& script) {
        if (!script.html || !script.closed || script.attribute("src") != nullptr)
            return false;
        const std::string* type = script.attribute("type");
        const std::string* language = script.attribute("language");
        std::string kind;
        if (type != nullptr)
            kind = *type;
        else if (language != nullptr && !language->empty())
            kind = "text/" + *language;
        // The MIME type without the ASCII white space around it, in lower case.
        const std::size_t first = kind.find_first_not_of(" \t\n\f\r");
        kind = first == std::string::npos
                   ? std::string()
                   : kind.substr(first, kind.find_last_not_of(" \t\n\f\r") + 1 - first);
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        // A classic script marked nomodule is for browsers without modules.
        if (kind != "module" && script.attribute("nomodule") != nullptr)
            return false;
        return kind.empty() ||
               std::find(std::begin(script_types), std::end(script_types), kind) != std::end(script_types);
    };
    const PageElement* refused_script = nullptr;
    std::string refusal;
    for (const PageElement& script : elements.scripts) {
        if (!runs(script))
            continue;
        const auto policies = std::span(elements.policies).first(script.policies);
        const auto why = script_refused(policies, script.text, script.attribute("nonce"));
        if (!why)
            return &script;
        if (refused_script == nullptr) {
            refused_script = &script;
            refusal = *why;
        }
    }
    if (refused_script != nullptr)
        return damaged(*refused_script, refusal);
    return damaged("it holds no page script (no script element that runs)");
}

// The viewer module the page's script compiles, checked as the browser
// checks it: the element its script finds by id before it runs, base64,
// WebAssembly a browser compiles, importing only functions the page gives
// and exporting what the script calls; and the policy lets it compile.
Result<Done> check_module(const PageElements& elements, const PageElement& script)
{
    const auto before_script =
        std::find_if(elements.with_id.begin(), elements.with_id.end(),
                     [&script](const PageElement& element) { return element.order < script.order; });
    if (before_script == elements.with_id.end())
        return damaged(
            script, "it holds no viewer module (no element with the id \"viewer-module\" before its script)");
    const PageElement& element = *before_script;
    if (!element.html || element.name != "script")
        return damaged(element, "its viewer module is not in a script element");
    std::vector<std::uint8_t> module;
    if (!script_base64(element.text, module))
        return damaged(element, "its viewer module is not base64");
    const auto interface = validated_wasm_module(module);
    if (!interface.ok())
        return damaged(element, "its viewer module is not valid WebAssembly: " + interface.error()->reason);
    for (const WasmImport& import : interface.value().imports)
        if (import.module != "env" || import.kind != WasmKind::function)
            return damaged(element, "its viewer module imports " + import.module + "." + import.name +
                                        ", which the page does not give");
    const auto exports_function = [&interface](std::string_view name, WasmKind kind) {
        const auto& exports = interface.value().exports;
        return std::any_of(exports.begin(), exports.end(),
                           [&](const WasmExport& each) { return each.name == name && each.kind == kind; });
    };
    if (!exports_function("memory", WasmKind::memory))
        return damaged(element, "its viewer module exports no memory");
    for (const std::string_view name : viewer_exports)
        if (!exports_function(name, WasmKind::function))
            return damaged(element, "its viewer module exports no function " + std::string(name));
    if (const auto why = webassembly_refused(std::span(elements.policies).first(script.policies)))
        return damaged(script, *why);
    return Done{};
}

// The segment's size as the page's script takes it: the viewer module's
// data-segment-size, which a large layout's page names, or 64 KiB.
Result<std::size_t> segment_length(const PageElements& elements)
{
    const std::string* written =
        elements.with_id.empty() ? nullptr : elements.with_id.front().attribute("data-segment-size");
    if (written == nullptr)
        return segment_size;
    const double size = script_number(*written);
    if (std::isnan(size) || size < static_cast<double>(segment_size) ||
        size > static_cast<double>(largest_large_segment))
        return damaged(elements.with_id.front(),
                       "its viewer module's data-segment-size \"" + *written + "\" is no segment's size");
    return static_cast<std::size_t>(size);
}

// The segment the page's script builds: every segment piece's bytes at its
// address, in the order the document holds them.
Result<std::vector<std::uint8_t>> place_pieces(const PageElements& elements)
{
    const auto length = segment_length(elements);
    if (!length.ok())
        return length.failure();
    std::vector<std::uint8_t> image(length.value(), 0);
    const auto size = static_cast<double>(image.size());
    std::size_t placed = 0;
    for (const PageElement& piece : elements.scripts) {
        if (!piece.has_class(piece_class, elements.quirks))
            continue;
        if (!piece.html)
            return damaged(piece, "a segment piece is inside SVG or MathML");
        const std::string* address_text = piece.attribute("data-address");
        const std::string written = address_text == nullptr ? std::string() : *address_text;
        const auto address = script_offset(written);
        if (!address)
            return damaged(piece, "a segment piece's data-address \"" + written +
                                      "\" is no offset into the segment");
        const std::string where =
            *address < size ? "the segment piece at " + hex_address(static_cast<std::size_t>(*address))
                            : "the segment piece at data-address \"" + written + "\"";
        std::vector<std::uint8_t> bytes;
        if (!script_base64(piece.text, bytes))
            return damaged(piece, where + " is not base64");
        if (*address + static_cast<double>(bytes.size()) > size)
            return damaged(piece, where + " (" + std::to_string(bytes.size()) +
                                      " bytes) runs past the segment's end");
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(*address));
        ++placed;
    }
    if (placed == 0)
        return damaged("it holds no segment pieces");
    const auto carries = [&image](const char* signature) {
        return std::equal(signature, signature + signature_length, image.begin() + signature_address);
    };
    if (!carries(segment_signature) && !carries(large_segment_signature))
        return damaged("its segment carries no selfdoc signature");
    return image;
}

} // namespace

Result<std::vector<std::uint8_t>> read_html_segment(std::span<const std::uint8_t> bytes)
{
    const std::string_view page(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const PageElements elements = page_elements(page, module_id);
    const bool has_pieces =
        std::any_of(elements.scripts.begin(), elements.scripts.end(), [&elements](const PageElement& script) {
            return script.has_class(piece_class, elements.quirks);
        });
    if (elements.with_id.empty() && !has_pieces)
        return Error::because(
            "is not a selfdoc HTML document (it holds no viewer module and no segment pieces)");
    const auto script = page_script(elements);
    if (!script.ok())
        return script.failure();
    if (const auto module = check_module(elements, *script.value()); !module.ok())
        return module.failure();
    return place_pieces(elements);
}

Result<Done> read_html_page(std::span<const std::uint8_t> bytes, SegmentImage& image)
{
    const auto segment = read_html_segment(bytes);
    if (!segment.ok())
        return segment.failure();
    if (segment.value().size() != segment_size)
        return damaged("it holds a large layout's segment");
    std::copy(segment.value().begin(), segment.value().end(), image.begin());
    return Done{};
}

} // namespace selfdoc
