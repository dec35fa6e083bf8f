#include "maker/pipeline/prepared_document.h"

#include "maker/pipeline/document_source.h"
#include "maker/pipeline/lint.h"
#include "maker/pipeline/view_notes.h"

namespace selfdoc {

std::string default_title(const std::string& input)
{
    std::string name = input == "-" ? std::string("standard input") : input;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < name.size())
        name = name.substr(slash + 1);
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        clean.push_back(byte < 0x20 || byte >= 0x7F ? '?' : c);
    }
    if (clean.size() > title_text_length)
        clean.resize(title_text_length);
    const std::size_t left = (title_text_length - clean.size()) / 2;
    return std::string(left, ' ') + clean;
}

namespace {

// A document the program has no room for, as its author counts it.
std::optional<TooLarge> too_large(const Document& document, SegmentLayout layout)
{
    const BlockSizes sizes = measure_block(document.lines, layout);
    if (sizes.block_bytes <= sizes.room)
        return std::nullopt;
    return TooLarge{document.file, document.input_bytes, document.input_lines,
                    false,         sizes.block_bytes,    sizes.room};
}

} // namespace

Result<PreparedDocument> prepare_document(const DocumentOptions& options, SegmentLayout layout,
                                          std::size_t read_limit, Findings* found_too_large)
{
    Findings title_findings;
    const auto title = make_title(options.title.value_or(default_title(options.input)), title_findings);
    if (!title.ok())
        return title.failure();
    auto loaded = load_document(options, read_limit);
    if (const TooLarge* stopped = loaded.too_large()) {
        TooLarge named = *stopped;
        named.room = measure_block({}, layout).room;
        return named;
    }
    if (!loaded.ok())
        return loaded.failure();
    const Document& document = loaded.value();
    PreparedDocument prepared;
    prepared.file = document.file;
    const auto check = [&](Findings& findings) {
        findings.append(title_findings);
        findings.append(document.findings);
        lint_document(document.lines, findings);
        note_view_effects(document.lines, findings);
    };
    if (auto big = too_large(document, layout)) {
        if (found_too_large != nullptr)
            check(*found_too_large);
        return *big;
    }
    check(prepared.findings);
    prepared.image = std::make_unique<SegmentImage>();
    const auto built = build_segment(document.lines, title.value(), *prepared.image, layout);
    if (!built.ok())
        return built.error()->in_file(document.file);
    return prepared;
}

} // namespace selfdoc
