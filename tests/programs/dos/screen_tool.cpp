// A helper of the DOS tests: turns a key script into the scan codes and
// characters the BIOS keyboard hands over, and a raw PC text screen (80 x 25
// character and attribute pairs as video memory holds them, then the
// cursor's row and column) into the text that mkselfdoc preview prints,
// and previews a DOS program's own data segment, whose block may be larger
// than the host viewer's segment holds.
//   screen_tool keys SCRIPT            one "SCAN CHARACTER" pair of hex a line
//   screen_tool format FILE FORMAT     the screen in FILE as text, ansi or attrs
//   screen_tool preview PROGRAM SCRIPT the screen the viewer core shows after
//                                      the keys over PROGRAM's segment, as attrs
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "console/video/pc_screen.h"
#include "maker/files/file_bytes.h"
#include "maker/formats/mz/dos_program.h"
#include "maker/preview/key_script.h"
#include "maker/preview/preview.h"
#include "state/viewer.h"

namespace {

constexpr std::size_t raw_screen_length = 2 * selfdoc::screen_rows * selfdoc::screen_columns + 2;

int print_keys(const std::string& script)
{
    const auto keys = selfdoc::parse_key_script(script);
    if (!keys.ok()) {
        std::fprintf(stderr, "screen_tool: %s\n", keys.error()->reason.c_str());
        return 2;
    }
    for (const selfdoc::Key key : keys.value())
        std::printf("%02X %02X\n", key.scan, key.character);
    return 0;
}

int print_screen(const std::string& path, const std::string& format_name)
{
    const auto read = selfdoc::read_file_bytes(path, raw_screen_length);
    if (!read.ok() || read.value().size() != raw_screen_length) {
        std::fprintf(stderr, "screen_tool: %s: %s\n", path.c_str(),
                     read.ok() ? "not a raw 80 x 25 screen" : read.error()->reason.c_str());
        return 1;
    }
    const std::vector<std::uint8_t>& raw = read.value();
    const auto format = selfdoc::parse_preview_format(format_name);
    if (!format) {
        std::fprintf(stderr, "screen_tool: unknown format %s\n", format_name.c_str());
        return 2;
    }
    selfdoc::PcScreen screen;
    for (int row = 0; row < selfdoc::screen_rows; ++row) {
        for (int column = 0; column < selfdoc::screen_columns; ++column) {
            const std::size_t at = 2 * static_cast<std::size_t>(row * selfdoc::screen_columns + column);
            screen.set_cell(row, column, selfdoc::Cell{raw[at], raw[at + 1]});
        }
    }
    screen.set_cursor(raw[raw_screen_length - 2], raw[raw_screen_length - 1]);
    const std::string text = selfdoc::format_screen(screen, *format);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// The largest file the tool reads as a program.
constexpr std::size_t program_read_limit = 1 << 20;

int preview_program(const std::string& path, const std::string& script)
{
    const auto program = selfdoc::read_file_bytes(path, program_read_limit);
    if (!program.ok()) {
        std::fprintf(stderr, "screen_tool: %s: %s\n", path.c_str(), program.error()->reason.c_str());
        return 1;
    }
    auto loaded = selfdoc::load_dos_program(program.value());
    if (!loaded.ok()) {
        std::fprintf(stderr, "screen_tool: %s: %s\n", path.c_str(), loaded.error()->reason.c_str());
        return 1;
    }
    const auto keys = selfdoc::parse_key_script(script);
    if (!keys.ok()) {
        std::fprintf(stderr, "screen_tool: %s\n", keys.error()->reason.c_str());
        return 2;
    }
    auto pc = std::make_unique<selfdoc::MemoryPc>();
    pc->push_keys(keys.value());
    selfdoc::Segment segment(loaded.value().image->data(), loaded.value().layout);
    selfdoc::Viewer viewer(segment, *pc);
    selfdoc::run_viewer(viewer);
    const std::string text = selfdoc::format_screen(pc->screen(), selfdoc::PreviewFormat::attrs);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int run(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "keys")
        return print_keys(args[1]);
    if (args.size() == 3 && args[0] == "format")
        return print_screen(args[1], args[2]);
    if (args.size() == 3 && args[0] == "preview")
        return preview_program(args[1], args[2]);
    std::fprintf(stderr, "usage: screen_tool keys SCRIPT | screen_tool format FILE text|ansi|attrs | "
                         "screen_tool preview PROGRAM SCRIPT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_tool: %s\n", e.what());
        return 1;
    }
}
