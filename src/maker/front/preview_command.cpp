// preview: the viewer run on an in-memory PC, its final screen printed, or
// every page of the document.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "maker/files/output_file.h"
#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/target_document.h"
#include "maker/preview/key_script.h"
#include "maker/preview/preview.h"
#include "maker/preview/screen_picture.h"

namespace selfdoc {

namespace {

constexpr mode_t folder_mode = 0777;
constexpr mode_t text_mode = 0666;

// A screen in the format named: a picture or the text of its rows.
struct ScreenFormat {
    std::string name;
    std::optional<PreviewFormat> text;
    std::optional<PictureFormat> picture;

    [[nodiscard]] std::string of(const PcScreen& screen, bool show_cursor) const
    {
        return picture ? screen_picture(screen, *picture, show_cursor) : format_screen(screen, *text);
    }
    [[nodiscard]] std::string extension() const
    {
        return name == "ansi" ? "ans" : name == "attrs" ? "txt" : name;
    }
};

// "page-007.svg": the file of a page in a folder, numbered to sort.
std::string page_file(const std::string& folder, std::size_t number, const ScreenFormat& format)
{
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.", number);
    return folder + "/" + name + format.extension();
}

Result<Done> make_folder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), folder_mode) == 0 || errno == EEXIST) {
        struct stat node {};
        if (::stat(folder.c_str(), &node) == 0 && S_ISDIR(node.st_mode))
            return Done{};
        return Error::about(folder, "is not a folder (preview --pages -o writes a folder of pages)");
    }
    return Error::about(folder, std::string("cannot make the folder: ") + std::strerror(errno));
}

int print_pages(const std::vector<PcScreen>& pages, const ScreenFormat& format,
                const std::optional<std::string>& folder)
{
    if (folder) {
        if (const auto made = make_folder(*folder); !made.ok())
            return report(*made.error());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string text = format.of(pages[i], false);
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                      text.size());
            const std::string file = page_file(*folder, i + 1, format);
            if (const auto written =
                    write_output(file, bytes,
                                 OutputRules{.new_mode = text_mode,
                                             .executable = false,
                                             .terminal_bytes = std::nullopt,
                                             .terminal_refusal = "pages are written to a folder"});
                !written.ok())
                return report(*written.error());
        }
        return exit_ok;
    }
    if (format.picture == PictureFormat::html) {
        print_out(html_pages_picture(pages));
        return exit_ok;
    }
    // Text pages one after another, a form feed between two.
    std::string text;
    for (std::size_t i = 0; i < pages.size(); ++i)
        text += (i == 0 ? "" : "\f\n") + format.of(pages[i], false);
    print_out(text);
    return exit_ok;
}

} // namespace

int preview_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed =
        parse_document_command(args, {"--keys", "--format", "--target", "--output", "--print-fails"},
                               {{"-o", "--output"}}, {"--pages"});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const Arguments& arguments = parsed.value().arguments;
    const ScreenFormat format{arguments.value("--format").value_or("text"),
                              parse_preview_format(arguments.value("--format").value_or("text")),
                              parse_picture_format(arguments.value("--format").value_or("text"))};
    if (!format.text && !format.picture)
        return usage_error("unknown format " + format.name + " (text, ansi, attrs, html or svg)");
    const bool pages = arguments.has("--pages");
    const auto folder = arguments.value("--output");
    if (pages && arguments.value("--keys"))
        return usage_error("--pages shows every page from the first; it takes no --keys");
    if (folder && !pages)
        return usage_error("-o DIR goes with --pages; a preview of one screen goes to the standard output");
    if (pages && !folder && format.picture == PictureFormat::svg)
        return usage_error("--pages --format svg writes one picture a page: name their folder with -o DIR");
    const auto keys = parse_key_script(arguments.value("--keys").value_or(""));
    if (!keys.ok())
        return usage_error("--keys: " + keys.error()->reason);
    FileTrouble print_fails = FileTrouble::none;
    if (const auto trouble_name = arguments.value("--print-fails")) {
        const auto trouble = parse_print_trouble(*trouble_name);
        if (!trouble)
            return usage_error("--print-fails: unknown trouble " + *trouble_name + " (" +
                               print_trouble_names() + ")");
        print_fails = *trouble;
    }
    const auto target = chosen_target(arguments, targets);
    if (!target.ok())
        return usage_error(target.error()->reason);
    const auto prepared = prepare_for_target(parsed.value().options, *target.value(), targets);
    if (!prepared.ok())
        return report(*prepared.error());
    const PreparedDocument& document = prepared.value();
    const bool large = document.layout == BlockLayout::large;
    const std::size_t large_bytes = large ? large_segment_size(document.large_image.size()) : 0;
    if (pages)
        return print_pages(large ? large_preview_pages(document.large_image, large_bytes)
                                 : preview_pages(*document.image),
                           format, folder);
    const PreviewEnd end =
        large ? run_large_preview(document.large_image, large_bytes, keys.value(), print_fails)
              : run_preview(*document.image, keys.value(), print_fails);
    print_out(format.of(end.screen, end.running));
    return exit_ok;
}

} // namespace selfdoc
