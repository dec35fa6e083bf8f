#include "support/screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace selfdoc::test {

std::string dump_screen(const PcScreen& screen)
{
    std::ostringstream out;
    std::ostringstream others;
    out << "text:\n";
    for (int row = 0; row < screen_rows; ++row) {
        out << '|';
        for (int column = 0; column < screen_columns; ++column) {
            const std::uint8_t c = screen.cell(row, column).character;
            const bool plain = c >= 0x20 && c < 0x7F;
            out << (plain ? static_cast<char>(c) : '.');
            if (!plain) {
                char text[32];
                std::snprintf(text, sizeof text, "%d,%d: %02X\n", row, column, c);
                others << text;
            }
        }
        out << "|\n";
    }
    out << "attributes:\n";
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            char text[3];
            std::snprintf(text, sizeof text, "%02X", screen.cell(row, column).attribute);
            out << text;
        }
        out << '\n';
    }
    out << "other characters:\n" << others.str();
    out << "cursor: " << int{screen.cursor().row} << ',' << int{screen.cursor().column} << '\n';
    return out.str();
}

std::string compare_with_golden(const PcScreen& screen, const std::string& name)
{
    const std::string path = std::string(SELFDOC_GOLDEN_DIR) + "/" + name + ".txt";
    const std::string actual = dump_screen(screen);
    if (std::getenv("SELFDOC_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "no golden file " + path + " (run with SELFDOC_UPDATE_GOLDEN=1 to make it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual)
        return {};
    return "screen differs from " + path + "; it shows:\n" + actual;
}

} // namespace selfdoc::test
