// mkselfdoc: makes self-displaying documents, checks and previews them, and
// reads packed viewers back.
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "builder/file_bytes.h"
#include "maker/command_line.h"
#include "maker/dos_program.h"
#include "maker/encoding.h"
#include "maker/key_script.h"
#include "maker/output_file.h"
#include "maker/pack.h"
#include "maker/packed_viewer.h"
#include "maker/preview.h"
#include "maker/screen_picture.h"
#include "state/segment.h"

// Each built-in file is a pair of symbols, its first byte and the address just past its last. The
// length is the difference of the two, so a pair at the same address is an empty file; run_pack
// takes an empty DOS viewer or browser module as not built in.
extern "C" const std::uint8_t selfdoc_viewer_image[];
extern "C" const std::uint8_t selfdoc_viewer_image_end[];
extern "C" const std::uint8_t selfdoc_dos_viewer_image[];
extern "C" const std::uint8_t selfdoc_dos_viewer_image_end[];
extern "C" const std::uint8_t selfdoc_browser_module[];
extern "C" const std::uint8_t selfdoc_browser_module_end[];
extern "C" const std::uint8_t selfdoc_page_script[];
extern "C" const std::uint8_t selfdoc_page_script_end[];
extern "C" const std::uint8_t selfdoc_page_style[];
extern "C" const std::uint8_t selfdoc_page_style_end[];

namespace selfdoc {
namespace {

constexpr int exit_ok = 0;
constexpr int exit_document = 1;
constexpr int exit_usage = 2;

// The targets, formats and exit statuses named here are tested or returned elsewhere in the code,
// so a change there has to be repeated in this text.
constexpr const char* usage_text =
    R"(Usage: mkselfdoc pack INPUT -o OUTPUT [--target host|dos|html] [--title TEXT] [--encoding ENC]
       mkselfdoc check INPUT [--title TEXT] [--encoding ENC]
       mkselfdoc preview INPUT [--keys KEYS] [--format text|ansi|attrs|html|svg] [--title TEXT]
                         [--encoding ENC]
       mkselfdoc unpack VIEWER [-o TEXT] [--encoding cp437|utf8]
       mkselfdoc info VIEWER
       mkselfdoc --help | --version

Commands:
  pack     write OUTPUT: a copy of the selfdoc viewer that shows INPUT.
           Warnings are printed as by check; the document is packed all the
           same. OUTPUT is written beside its final place and renamed into it.
           --target dos writes an MS-DOS program (NAME.EXE) instead, for a
           PC with a 386 or later or an emulator; the refusal of a document
           too large names the room a DOS program has. --target html writes
           one self-contained HTML page (NAME.html) that shows the document
           in a web browser, from disk or any server, with no network.
  check    report everything pack would refuse (errors) and markup that is
           legal but almost surely not meant (warnings), as FILE:LINE:COLUMN.
  preview  run the viewer on an in-memory screen, type KEYS, print the
           final 80 x 25 screen: text (UTF-8 glyphs), ansi (with colours),
           attrs (the text, then 25 rows of hex attributes, then the cursor),
           or a picture in the exact colours: html (a page) or svg.
  unpack   write the document text of a packed viewer or HTML document
           (without its end-of-file line, with LF line ends) to TEXT or the
           standard output.
  info     print a packed viewer's or HTML document's title, text length,
           line count, jump marks and the room left for a document.

INPUT is a text file, or - for the standard input. LF and CR LF both end
lines; one trailing Ctrl+Z is dropped.

  --encoding auto   (the default) valid UTF-8 holding non-ASCII characters
                    is transcoded to code page 437; anything else is taken
                    as code page 437 bytes
  --encoding utf8   the input is UTF-8
  --encoding cp437  the input is code page 437 bytes
  --title TEXT      the title row, at most 78 characters (default: the
                    input's file name, centred)

KEYS for preview: tokens separated by blanks, named as tmux send-keys names
keys: Up Down Left Right Home End NPage PPage IC DC BSpace Enter Escape Tab
Space F1-F12 KP0-KP9, a single character, with prefixes S- (Shift), C- (Ctrl)
and M- (Alt): S-F1, C-Home, C-c, M-n. Text in single quotes is typed as it
stands: 'needle'. When the keys run out the preview shows the screen as it
is then; Escape ends it as the viewer quits.
  example: mkselfdoc preview notes.txt --keys "NPage Down F 'intro' Enter"

Exit status: 0 done (check: no errors), 1 a document or file error,
2 a wrong command line.
)";

int usage_error(const std::string& message)
{
    std::fprintf(stderr, "mkselfdoc: %s\nTry 'mkselfdoc --help'.\n", message.c_str());
    return exit_usage;
}

// located is expected to name the file already, as in 'notes.txt: reason'; only the program name
// is put in front.
int file_error(const std::string& located)
{
    std::fprintf(stderr, "mkselfdoc: %s\n", located.c_str());
    return exit_document;
}

std::span<const std::uint8_t> built_in_viewer()
{
    return {selfdoc_viewer_image, static_cast<std::size_t>(selfdoc_viewer_image_end - selfdoc_viewer_image)};
}

std::span<const std::uint8_t> built_in_dos_viewer()
{
    return {selfdoc_dos_viewer_image,
            static_cast<std::size_t>(selfdoc_dos_viewer_image_end - selfdoc_dos_viewer_image)};
}

std::string_view built_in_text(const std::uint8_t* first, const std::uint8_t* end)
{
    return {reinterpret_cast<const char*>(first), static_cast<std::size_t>(end - first)};
}

PageParts built_in_page()
{
    return PageParts{{selfdoc_browser_module,
                      static_cast<std::size_t>(selfdoc_browser_module_end - selfdoc_browser_module)},
                     built_in_text(selfdoc_page_script, selfdoc_page_script_end),
                     built_in_text(selfdoc_page_style, selfdoc_page_style_end)};
}

std::string display_name(const std::string& input)
{
    return input == "-" ? std::string("(standard input)") : input;
}

// Warnings go to the standard error, one line each, as in 'notes.txt:3:7: warning: ...'. Pack and
// check call this; preview leaves the warnings unprinted.
void print_findings(const std::string& input, const std::vector<Finding>& findings)
{
    for (const Finding& finding : findings)
        std::fprintf(stderr, "%s:%zu:%zu: warning: %s\n", display_name(input).c_str(), finding.line,
                     finding.column, finding.message.c_str());
}

// Reads INPUT and the document options of a command line.
bool document_options(const ParsedArguments& parsed, DocumentOptions& options, int& status)
{
    // A caller may rely on status only when this returns false; on success it is left as it was.
    if (parsed.positional.size() != 1) {
        status = usage_error(parsed.positional.empty() ? "no INPUT given" : "more than one INPUT given");
        return false;
    }
    options.input = parsed.positional[0];
    // Without --title this stays empty, and prepare_document makes a title from the input's name.
    options.title = parsed.value("--title");
    if (const auto name = parsed.value("--encoding")) {
        const auto encoding = parse_encoding(*name);
        if (!encoding) {
            status = usage_error("unknown encoding " + *name + " (auto, utf8 or cp437)");
            return false;
        }
        options.encoding = *encoding;
    }
    return true;
}

// The command line of a command that reads a document: its own options
// besides --title and --encoding. False with the exit status on a usage error.
bool parse_document_command(const std::vector<std::string>& args, std::set<std::string> valued,
                            const std::map<std::string, std::string>& aliases, ParsedArguments& parsed,
                            DocumentOptions& options, int& status)
{
    // valued is taken by value, so the two shared options join the command's own without changing
    // the caller's set. They have to be in before parse_arguments runs, which works from this set.
    valued.insert({"--title", "--encoding"});
    parsed = parse_arguments(args, valued, aliases);
    if (!parsed.ok) {
        status = usage_error(parsed.problem);
        return false;
    }
    return document_options(parsed, options, status);
}

// Checks the command line and the built-in viewers before it touches the document, prepares the
// document once, then hands the image to the writer of the chosen target. OUTPUT is not touched
// until that last step, so an earlier failure leaves an old file as it was.
int run_pack(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    DocumentOptions options;
    int status = exit_ok;
    if (!parse_document_command(args, {"--output", "--target"}, {{"-o", "--output"}}, parsed, options,
                                status))
        return status;
    const auto output = parsed.value("--output");
    if (!output)
        return usage_error("pack needs -o OUTPUT");
    const std::string target = parsed.value("--target").value_or("host");
    if (target != "host" && target != "dos" && target != "html")
        return usage_error("unknown target " + target + " (host, dos or html)");
    const bool dos = target == "dos";
    if (target == "html" && built_in_page().module.empty())
        return file_error(*output + ": this mkselfdoc was built without the browser viewer "
                                    "(it needs clang with wasm32 code and wasm-ld: Debian's clang and lld)");
    if (dos) {
        if (built_in_dos_viewer().empty())
            return file_error(*output +
                              ": this mkselfdoc was built without the DOS viewer "
                              "(build it with -DSELFDOC_DOS=ON, which needs g++ -m16 and ld -m elf_i386)");
        std::string reason;
        // The layout must be read before prepare_document, because build_segment places title row
        // and text by it. For the other targets options.layout keeps its default.
        if (!read_dos_layout(built_in_dos_viewer(), options.layout, reason))
            return file_error(*output + ": the DOS viewer mkselfdoc carries is damaged: " + reason);
    }
    PreparedDocument prepared = prepare_document(options);
    if (!prepared.ok) {
        // A document too large: the room named is that of a DOS program.
        const std::string host_room = "but the viewer has room for";
        // The refusal for size is worded for the host viewer. With --target dos this one phrase is
        // exchanged; if the reason lacks it, as with an unreadable file, the reason stays
        // unchanged.
        if (const auto at = prepared.error.reason.find(host_room); dos && at != std::string::npos)
            prepared.error.reason.replace(at, host_room.size(), "but a DOS program has room for");
        return file_error(prepared.error.located());
    }
    print_findings(options.input, prepared.warnings);
    std::string reason;
    bool written = false;
    // The input name is passed along so that the writer can refuse an OUTPUT that is the same
    // file. image is set here, because prepared.ok was tested above.
    if (target == "html")
        written = write_html_viewer(built_in_page(), *prepared.image, options.input, *output, reason);
    else if (dos)
        written = write_dos_viewer(built_in_dos_viewer(), *prepared.image, options.input, *output, reason);
    else
        written = write_viewer(built_in_viewer(), *prepared.image, options.input, *output, reason);
    if (!written)
        return file_error(*output + ": " + reason);
    return exit_ok;
}

// Runs the same preparation as pack but writes no file. An error gives status 1; a document with
// warnings alone gives 0.
int run_check(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    DocumentOptions options;
    int status = exit_ok;
    if (!parse_document_command(args, {}, {}, parsed, options, status))
        return status;
    const PreparedDocument prepared = prepare_document(options);
    if (!prepared.ok) {
        const SourceError& e = prepared.error;
        if (e.line != 0)
            std::fprintf(stderr, "%s:%zu:%zu: error: %s\n", e.file.c_str(), e.line, e.column,
                         e.reason.c_str());
        else
            std::fprintf(stderr, "%s: error: %s\n", e.file.c_str(), e.reason.c_str());
        return exit_document;
    }
    print_findings(options.input, prepared.warnings);
    return exit_ok;
}

int run_preview_command(const std::vector<std::string>& args)
{
    ParsedArguments parsed;
    DocumentOptions options;
    int status = exit_ok;
    if (!parse_document_command(args, {"--keys", "--format"}, {}, parsed, options, status))
        return status;
    const std::string format_name = parsed.value("--format").value_or("text");
    // One option covers two families: text, ansi and attrs come from one parser, html and svg from
    // the other. A name that neither knows is a usage error, so after the test at least one of the
    // two is set.
    const auto format = parse_preview_format(format_name);
    const auto picture = parse_picture_format(format_name);
    if (!format && !picture)
        return usage_error("unknown format " + format_name + " (text, ansi, attrs, html or svg)");
    // Parsed before the document is read, so a mistyped key ends with status 2 whatever the input
    // is. Without --keys the script is empty and the screen is shown as it is before any key.
    const KeyScript script = parse_key_script(parsed.value("--keys").value_or(""));
    if (!script.ok)
        return usage_error("--keys: " + script.problem);
    const PreparedDocument prepared = prepare_document(options);
    if (!prepared.ok)
        return file_error(prepared.error.located());
    const std::string text = picture ? preview_picture(*prepared.image, script.keys, *picture)
                                     : format_screen(run_preview(*prepared.image, script.keys), *format);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // stdio holds output in a buffer, so a failed write, to a full disk for instance, may show
    // only at this flush; it turns into status 1.
    return std::fflush(stdout) == 0 ? exit_ok : file_error("(standard output): cannot write");
}

// Both failures, a file that cannot be read and one that is refused as a packed viewer, leave a
// complete 'path: reason' in located, ready for file_error. document is to be used only after
// true.
bool load_viewer(const std::string& path, PackedDocument& document, std::string& located)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!read_file_bytes(path, bytes, reason)) {
        located = display_name(path) + ": " + reason;
        return false;
    }
    document = read_packed_viewer(bytes);
    if (!document.ok) {
        located = display_name(path) + ": " + document.reason;
        return false;
    }
    return true;
}

int run_unpack(const std::vector<std::string>& args)
{
    const ParsedArguments parsed = parse_arguments(args, {"--output", "--encoding"}, {{"-o", "--output"}});
    if (!parsed.ok)
        return usage_error(parsed.problem);
    if (parsed.positional.size() != 1)
        return usage_error("unpack takes one VIEWER");
    const std::string encoding = parsed.value("--encoding").value_or("cp437");
    const auto chosen = parse_encoding(encoding);
    // auto is a way to find out the encoding of an input; for output one of the two has to be
    // chosen, and cp437, the default, writes the stored bytes without conversion.
    if (!chosen || *chosen == Encoding::automatic)
        return usage_error("unpack writes --encoding cp437 or utf8, not " + encoding);
    PackedDocument document;
    std::string located;
    if (!load_viewer(parsed.positional[0], document, located))
        return file_error(located);

    // The text without its end-of-file line, CR LF turned into LF.
    std::vector<std::uint8_t> text;
    // The stored text ends with the end-of-file line, which is no part of the document. The
    // subtraction is unsigned, so it relies on load_viewer having accepted a text at least that
    // long.
    const std::size_t body = document.text.size() - end_of_file_line.size();
    for (std::size_t i = 0; i < body; ++i) {
        if (document.text[i] != 0x0D)
            text.push_back(document.text[i]);
    }
    std::string out = *chosen == Encoding::utf8 ? cp437_to_utf8(text) : std::string(text.begin(), text.end());
    const auto output = parsed.value("--output");
    if (!output || *output == "-") {
        std::fwrite(out.data(), 1, out.size(), stdout);
        return std::fflush(stdout) == 0 ? exit_ok : file_error("(standard output): cannot write");
    }
    std::string reason;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
    // The result is text and not a program, so the mode has no execute bits.
    if (!write_file_atomically(*output, bytes, 0666, reason))
        return file_error(*output + ": " + reason);
    return exit_ok;
}

// The jump marks of a text as the function keys find them, by digit.
std::vector<std::vector<std::size_t>> marks_by_digit(const std::vector<std::uint8_t>& text)
{
    // Indexed by the digit itself, so index 0 holds the marks ~#0 that F10 finds.
    std::vector<std::vector<std::size_t>> marks(10);
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t byte = text[i];
        // With CR LF line ends the numbers, counted from 1, agree with those of lint_document.
        if (byte == 0x0A) {
            ++line;
        } else if (byte == '~' && i + 1 < text.size() && text[i + 1] == '~') {
            // Steps over the second tilde, so '~~#1' is text and not a mark.
            ++i;
        } else if (byte == '~' && i + 2 < text.size() && text[i + 1] == '#' && text[i + 2] >= '0' &&
                   text[i + 2] <= '9') {
            std::vector<std::size_t>& lines = marks[text[i + 2] - '0'];
            // Line numbers never fall during the walk, so comparing with the last entry is enough
            // to list a line once, even when it has the same mark twice.
            if (lines.empty() || lines.back() != line)
                lines.push_back(line);
            i += 2;
        }
    }
    return marks;
}

int run_info(const std::vector<std::string>& args)
{
    const ParsedArguments parsed = parse_arguments(args, {});
    if (!parsed.ok)
        return usage_error(parsed.problem);
    if (parsed.positional.size() != 1)
        return usage_error("info takes one VIEWER");
    PackedDocument document;
    std::string located;
    if (!load_viewer(parsed.positional[0], document, located))
        return file_error(located);
    std::string title = cp437_to_utf8(document.title);
    // For a title of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole
    // title is erased. The next statement then finds no character either and erases nothing.
    title.erase(title.find_last_not_of(' ') + 1);
    title.erase(0, title.find_first_not_of(' ') == std::string::npos ? title.size()
                                                                     : title.find_first_not_of(' '));
    std::printf("title:       %s\n", title.c_str());
    std::printf("text:        %zu bytes (end-of-file line included)\n", document.text.size());
    // line_count includes the end-of-file line, so it is taken off: 13 is printed as 12.
    std::printf("lines:       %zu (and the end-of-file line)\n", document.line_count - 1);
    const auto marks = marks_by_digit(document.text);
    std::printf("jump marks:");
    bool any = false;
    // Goes in key order, with F10 last: key % 10 turns 10 into digit 0. Keys without a mark are
    // left out.
    for (int key = 1; key <= 10; ++key) {
        const std::vector<std::size_t>& lines = marks[key % 10];
        if (lines.empty())
            continue;
        std::printf("%s F%d (~#%d) line%s", any ? ";" : "", key, key % 10, lines.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < lines.size(); ++i)
            std::printf("%s %zu", i == 0 ? "" : ",", lines[i]);
        any = true;
    }
    std::printf("%s\n", any ? "" : " none");
    // block_end is where the packed block stops; what lies between it and block_limit is still
    // free.
    std::printf("room left:   %zu bytes of %zu for the block\n", block_limit - document.block_end,
                document.block_room);
    return std::fflush(stdout) == 0 ? exit_ok : file_error("(standard output): cannot write");
}

// Picks the command by the first argument. Help and version are looked for first and only in that
// place: in 'pack --help' the option goes to run_pack like any other argument.
int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return usage_error("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(usage_text, stdout);
        return exit_ok;
    }
    if (args[0] == "--version") {
        std::printf("mkselfdoc %s\n", SELFDOC_VERSION);
        return exit_ok;
    }
    using Command = std::function<int(const std::vector<std::string>&)>;
    const std::vector<std::pair<std::string, Command>> commands{
        {"pack", run_pack},     {"check", run_check}, {"preview", run_preview_command},
        {"unpack", run_unpack}, {"info", run_info},
    };
    for (const auto& [name, command] : commands) {
        // Names must match in full. The command gets the arguments after its own name.
        if (name == args[0])
            return command({args.begin() + 1, args.end()});
    }
    return usage_error("unknown command " + args[0]);
}

} // namespace
} // namespace selfdoc

int main(int argc, char** argv)
{
    // argv[0], the program's name, is left out, so args[0] is the command.
    return selfdoc::run(std::vector<std::string>(argv + 1, argv + argc));
}
