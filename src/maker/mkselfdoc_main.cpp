// mkselfdoc: makes self-displaying documents.
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "maker/pack.h"

extern "C" const std::uint8_t selfdoc_viewer_image[];
extern "C" const std::uint8_t selfdoc_viewer_image_end[];

namespace {

constexpr const char* usage_text =
    "Usage: mkselfdoc pack INPUT -o OUTPUT [--title TEXT]\n"
    "       mkselfdoc --help | --version\n"
    "\n"
    "pack   writes OUTPUT: a copy of the selfdoc viewer carrying the document\n"
    "       INPUT (code page 437 text; LF or CR LF line ends; - reads the\n"
    "       standard input). --title sets the title row (at most 78\n"
    "       characters); by default it is the input's file name, centred.\n"
    "\n"
    "Exit status: 0 done, 1 a document or file error, 2 a usage error.\n";

int usage_error(const std::string& message)
{
    std::fprintf(stderr, "mkselfdoc: %s\n%s", message.c_str(), usage_text);
    return 2;
}

std::span<const std::uint8_t> built_in_viewer()
{
    return {selfdoc_viewer_image, static_cast<std::size_t>(selfdoc_viewer_image_end - selfdoc_viewer_image)};
}

int run_pack(const std::vector<std::string>& args)
{
    selfdoc::PackRequest request;
    std::optional<std::string> input;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "--output" || arg == "--title") {
            if (i + 1 >= args.size())
                return usage_error(arg + " needs a value");
            (arg == "--title" ? request.title : output) = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (!input) {
            input = arg;
        } else {
            return usage_error("more than one input: " + arg);
        }
    }
    if (!input)
        return usage_error("pack needs an INPUT");
    if (!output)
        return usage_error("pack needs -o OUTPUT");
    request.input = *input;
    request.output = *output;
    request.viewer = built_in_viewer();
    const selfdoc::PackOutcome outcome = selfdoc::pack_document(request);
    if (!outcome.ok) {
        std::fprintf(stderr, "mkselfdoc: %s: %s\n", outcome.file.c_str(), outcome.reason.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage_error("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("mkselfdoc %s\n", SELFDOC_VERSION);
        return 0;
    }
    if (args[0] == "pack")
        return run_pack({args.begin() + 1, args.end()});
    return usage_error("unknown command " + args[0]);
}
