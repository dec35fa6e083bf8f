#include "maker/pipeline/glyph_fold.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "maker/pipeline/encoding.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

struct Folded {
    NearestForm form;
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t count = 0;
};

std::string utf8_of(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        std::uint8_t bytes[utf8_longest];
        out.append(reinterpret_cast<const char*>(bytes), encode_utf8(c, bytes));
    }
    return out;
}

} // namespace

std::string form_message(char32_t c, const NearestForm& form)
{
    const std::string name = describe_code_point(c);
    switch (form.kind) {
    case FormKind::removed:
        return name + " takes no room on the screen: it is removed";
    case FormKind::replacement:
        return name + " has no code page 437 glyph and no plain form: it becomes " + utf8_of(form.form);
    default:
        return name + " has no code page 437 glyph: it becomes " + utf8_of(form.form);
    }
}

void fold_to_glyphs(TextLines& text, Findings& findings)
{
    std::map<char32_t, Folded> folded;
    for (std::size_t number = 0; number < text.lines.size(); ++number) {
        std::u32string& line = text.lines[number];
        std::u32string out;
        bool changed = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            auto known = folded.find(c);
            if (known == folded.end()) {
                NearestForm form = nearest_form(c, LineEndGlyphs::refused);
                if (form.kind == FormKind::glyph) {
                    if (changed)
                        out.push_back(c);
                    continue;
                }
                known = folded.emplace(c, Folded{std::move(form), number + 1, i + 1, 0}).first;
            }
            if (!changed) {
                out.assign(line, 0, i);
                changed = true;
            }
            ++known->second.count;
            out.append(known->second.form.form);
        }
        if (changed)
            line = std::move(out);
    }
    std::vector<std::pair<char32_t, const Folded*>> order;
    order.reserve(folded.size());
    for (const auto& [c, entry] : folded)
        order.emplace_back(c, &entry);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->line, a.second->column) < std::tie(b.second->line, b.second->column);
    });
    for (const auto& [c, entry] : order) {
        const std::string times =
            entry->count == 1 ? std::string("once") : std::to_string(entry->count) + " times, the first here";
        findings.add({entry->line, entry->column, form_message(c, entry->form) + " (" + times + ")"});
    }
}

} // namespace selfdoc
