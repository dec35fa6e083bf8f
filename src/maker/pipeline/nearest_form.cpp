#include "maker/pipeline/nearest_form.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "maker/pipeline/decompositions.h"
#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

struct PlainForm {
    char32_t code_point;
    std::u32string_view form; // empty: removed
};

// The letters with no decomposition, the typographic punctuation, the
// spaces and the invisible characters of real documents, by code point.
constexpr PlainForm plain_forms[] = {
    {0x00A6, U"|"},      {0x00A8, U"\""},     {0x00A9, U"(c)"},    {0x00AD, U""},       {0x00AE, U"(R)"},
    {0x00AF, U"-"},      {0x00B4, U"'"},      {0x00B8, U","},      {0x00D0, U"D"},      {0x00D7, U"x"},
    {0x00D8, U"O"},      {0x00DE, U"Th"},     {0x00F0, U"d"},      {0x00F8, U"o"},      {0x00FE, U"th"},
    {0x0110, U"D"},      {0x0111, U"d"},      {0x0126, U"H"},      {0x0127, U"h"},      {0x0131, U"i"},
    {0x0138, U"k"},      {0x0141, U"L"},      {0x0142, U"l"},      {0x014A, U"N"},      {0x014B, U"n"},
    {0x0152, U"OE"},     {0x0153, U"oe"},     {0x0166, U"T"},      {0x0167, U"t"},      {0x0180, U"b"},
    {0x018F, U"E"},      {0x0197, U"I"},      {0x01B5, U"Z"},      {0x01B6, U"z"},      {0x01E4, U"G"},
    {0x01E5, U"g"},      {0x0237, U"j"},      {0x0259, U"e"},      {0x02B9, U"'"},      {0x02BA, U"\""},
    {0x02BB, U"'"},      {0x02BC, U"'"},      {0x02C6, U"^"},      {0x02C8, U"'"},      {0x02CB, U"`"},
    {0x02D0, U":"},      {0x034F, U""},       {0x1E9E, U"SS"},     {0x2010, U"-"},      {0x2012, U"-"},
    {0x2013, U"-"},      {0x2014, U"-"},      {0x2015, U"-"},      {0x2016, U"||"},     {0x2018, U"'"},
    {0x2019, U"'"},      {0x201A, U","},      {0x201B, U"'"},      {0x201C, U"\""},     {0x201D, U"\""},
    {0x201E, U"\""},     {0x201F, U"\""},     {0x2020, U"+"},      {0x2021, U"+"},      {0x2023, U">"},
    {0x2027, U"-"},      {0x2030, U"%o"},     {0x2032, U"'"},      {0x2033, U"\""},     {0x2035, U"`"},
    {0x2039, U"<"},      {0x203A, U">"},      {0x2043, U"-"},      {0x2044, U"/"},      {0x204E, U"*"},
    {0x2052, U"%"},      {0x20AC, U"EUR"},    {0x20B9, U"Rs"},     {0x20BD, U"RUB"},    {0x2116, U"No"},
    {0x21D0, U"<="},     {0x21D2, U"=>"},     {0x21D4, U"<=>"},    {0x2212, U"-"},      {0x2215, U"/"},
    {0x2217, U"*"},      {0x2223, U"|"},      {0x2225, U"||"},     {0x2227, U"^"},      {0x222A, U"U"},
    {0x2236, U":"},      {0x2260, U"!="},     {0x226A, U"<<"},     {0x226B, U">>"},     {0x2282, U"c"},
    {0x22C5, U"\u00B7"}, {0x22EF, U"..."},    {0x2303, U"^"},      {0x2318, U"#"},      {0x2329, U"<"},
    {0x232A, U">"},      {0x23CE, U"<-'"},    {0x2409, U"\u25CB"}, {0x2423, U"_"},      {0x2501, U"\u2550"},
    {0x2503, U"\u2551"}, {0x250F, U"\u2554"}, {0x2513, U"\u2557"}, {0x2517, U"\u255A"}, {0x251B, U"\u255D"},
    {0x2523, U"\u2560"}, {0x252B, U"\u2563"}, {0x2533, U"\u2566"}, {0x253B, U"\u2569"}, {0x254B, U"\u256C"},
    {0x256D, U"\u250C"}, {0x256E, U"\u2510"}, {0x256F, U"\u2518"}, {0x2570, U"\u2514"}, {0x25AA, U"\u25A0"},
    {0x25AB, U"\u25A1"}, {0x25B6, U"\u25BA"}, {0x25B8, U"\u25BA"}, {0x25C0, U"\u25C4"}, {0x25C2, U"\u25C4"},
    {0x25C6, U"\u2666"}, {0x25C7, U"\u2666"}, {0x25CF, U"\u2022"}, {0x25E6, U"o"},      {0x2605, U"*"},
    {0x2606, U"*"},      {0x2610, U"[ ]"},    {0x2611, U"[x]"},    {0x2612, U"[x]"},    {0x2713, U"\u221A"},
    {0x2714, U"\u221A"}, {0x2717, U"x"},      {0x2718, U"x"},      {0x27E8, U"<"},      {0x27E9, U">"},
    {0x2E3A, U"--"},     {0x2E3B, U"---"},    {0x3001, U","},      {0x3002, U"."},      {0x300C, U"\""},
    {0x300D, U"\""},     {0xFEFF, U""},       {0xFFFC, U""},
};

// The Cyrillic letters А to я in Latin letters, as a reader of English
// would say them (А is A, Ж is Zh, Щ is Shch); the small letters follow
// the capitals in the same order, so one row serves both.
constexpr std::u32string_view cyrillic[32] = {
    U"A", U"B", U"V", U"G", U"D", U"E",  U"Zh", U"Z",  U"I",  U"Y",    U"K",  U"L", U"M", U"N", U"O",  U"P",
    U"R", U"S", U"T", U"U", U"F", U"Kh", U"Ts", U"Ch", U"Sh", U"Shch", U"\"", U"Y", U"'", U"E", U"Yu", U"Ya",
};
// Those beyond А to я that Russian and Ukrainian use.
constexpr PlainForm more_cyrillic[] = {
    {0x0401, U"Yo"}, {0x0404, U"Ye"}, {0x0406, U"I"},  {0x0407, U"Yi"}, {0x0451, U"yo"},
    {0x0454, U"ye"}, {0x0456, U"i"},  {0x0457, U"yi"}, {0x0490, U"G"},  {0x0491, U"g"},
};

// A Cyrillic letter in Latin letters; empty for a character that is none.
std::u32string transliterated(char32_t c)
{
    if (c >= 0x0410 && c <= 0x042F)
        return std::u32string(cyrillic[c - 0x0410]);
    if (c >= 0x0430 && c <= 0x044F) {
        std::u32string small(cyrillic[c - 0x0430]);
        for (char32_t& letter : small)
            letter = letter >= U'A' && letter <= U'Z' ? letter + (U'a' - U'A') : letter;
        return small;
    }
    for (const PlainForm& form : more_cyrillic)
        if (form.code_point == c)
            return std::u32string(form.form);
    return {};
}

static_assert(std::is_sorted(std::begin(plain_forms), std::end(plain_forms),
                             [](const PlainForm& a, const PlainForm& b) {
                                 return a.code_point < b.code_point;
                             }),
              "the plain forms are searched by code point");

// Characters that take no room: zero-width spaces and joiners, direction
// marks and embeddings, variation selectors, combining accents.
bool is_invisible(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

bool is_control(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The glyph byte of c, where document text may hold it.
bool shown(char32_t c, LineEndGlyphs line_end_glyphs)
{
    if (is_control(c))
        return false;
    std::uint8_t byte = 0;
    if (!glyph_byte(c, byte))
        return false;
    return line_end_glyphs == LineEndGlyphs::kept || (byte != byte_lf && byte != byte_cr);
}

const PlainForm* plain_form(char32_t c)
{
    const auto found =
        std::lower_bound(std::begin(plain_forms), std::end(plain_forms), c,
                         [](const PlainForm& f, char32_t code) { return f.code_point < code; });
    return found != std::end(plain_forms) && found->code_point == c ? found : nullptr;
}

const char32_t* decomposed_form(char32_t c)
{
    const auto table = decompositions();
    const auto found =
        std::lower_bound(table.begin(), table.end(), c,
                         [](const Decomposition& d, char32_t code) { return d.code_point < code; });
    return found != table.end() && found->code_point == c ? found->form : nullptr;
}

// The form of one character of a decomposition or a plain form, which a
// plain form may finish: Ø in Ǿ is O.
bool finish(char32_t c, LineEndGlyphs line_end_glyphs, std::u32string& out)
{
    if (shown(c, line_end_glyphs)) {
        out.push_back(c);
        return true;
    }
    if (is_invisible(c))
        return true;
    if (const PlainForm* plain = plain_form(c)) {
        for (const char32_t p : plain->form)
            if (!shown(p, line_end_glyphs))
                return false;
        out.append(plain->form);
        return true;
    }
    return false;
}

} // namespace

NearestForm nearest_form(char32_t c, LineEndGlyphs line_end_glyphs)
{
    if (is_control(c) || shown(c, line_end_glyphs))
        return {FormKind::glyph, std::u32string(1, c)};
    // The glyphs of the line ends: the notes become the double note, the
    // inverse circle the inverse bullet.
    if (c == code_page_437[byte_cr])
        return {FormKind::plain, std::u32string(1, code_page_437[0x0E])};
    if (c == code_page_437[byte_lf])
        return {FormKind::plain, std::u32string(1, code_page_437[0x08])};
    if (is_invisible(c))
        return {FormKind::removed, {}};
    if (plain_form(c) != nullptr) {
        std::u32string out;
        if (finish(c, line_end_glyphs, out))
            return {out.empty() ? FormKind::removed : FormKind::plain, out};
    }
    if (const char32_t* form = decomposed_form(c)) {
        std::u32string out;
        bool whole = true;
        for (const char32_t* p = form; *p != 0 && whole; ++p)
            whole = finish(*p, line_end_glyphs, out);
        if (whole && !out.empty())
            return {FormKind::decomposed, out};
    }
    if (std::u32string latin = transliterated(c); !latin.empty())
        return {FormKind::plain, std::move(latin)};
    if (c >= 0x2000 && c <= 0x200A)
        return {FormKind::plain, U" "};
    return {FormKind::replacement, std::u32string(1, replacement_glyph)};
}

} // namespace selfdoc
