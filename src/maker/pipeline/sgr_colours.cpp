#include "maker/pipeline/sgr_colours.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace selfdoc {

namespace {

// The parameters as numbers; an empty one is 0. Sub-parameters after a
// colon (38:2::r:g:b) are read as parameters of their own.
std::vector<int> numbers_of(std::string_view parameters)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= parameters.size()) {
        std::size_t end = parameters.find_first_of(";:", start);
        if (end == std::string_view::npos)
            end = parameters.size();
        int value = 0;
        std::from_chars(parameters.data() + start, parameters.data() + end, value);
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

// The PC colour of an ANSI colour number 0-15.
std::uint8_t pc_of_ansi(int ansi)
{
    constexpr std::uint8_t pc_of_ansi_base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>(pc_of_ansi_base[ansi & 7] | (ansi & 8));
}

// The red, green and blue of one of the 256 colours from 16 on: the 6 x 6 x
// 6 cube, then 24 greys.
Rgb rgb_of_indexed(int index)
{
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + (index - 232) * 10);
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    const auto level = [](int step) { return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + step * 40); };
    return {level(cube / 36), level((cube / 6) % 6), level(cube % 6)};
}

// An extended colour (38 or 48 and what follows) at numbers[at]: the PC
// colour it names; at moves to the last number the colour takes.
std::optional<std::uint8_t> extended_colour(const std::vector<int>& numbers, std::size_t& at, bool background)
{
    if (at + 1 >= numbers.size())
        return std::nullopt;
    const int kind = numbers[at + 1];
    if (kind == 5 && at + 2 < numbers.size()) {
        const int index = numbers[at + 2];
        at += 2;
        if (index < 0 || index > 255)
            return std::nullopt;
        if (index < 16)
            return background ? static_cast<std::uint8_t>(pc_of_ansi(index) & 7) : pc_of_ansi(index);
        return nearest_pc_colour(rgb_of_indexed(index), background);
    }
    if (kind == 2 && at + 4 < numbers.size()) {
        const auto channel = [&](std::size_t i) {
            return static_cast<std::uint8_t>(std::min(std::max(numbers[i], 0), 255));
        };
        const Rgb colour{channel(at + 2), channel(at + 3), channel(at + 4)};
        at += 4;
        return nearest_pc_colour(colour, background);
    }
    at += 1;
    return std::nullopt;
}

} // namespace

std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only)
{
    std::uint8_t best = 0;
    int best_distance = -1;
    const int count = dark_only ? 8 : 16;
    for (int i = 0; i < count; ++i) {
        const Rgb& candidate = vga_palette[static_cast<std::size_t>(i)];
        const int red = colour.red - candidate.red;
        const int green = colour.green - candidate.green;
        const int blue = colour.blue - candidate.blue;
        const int distance = red * red + green * green + blue * blue;
        if (best_distance < 0 || distance < best_distance) {
            best = static_cast<std::uint8_t>(i);
            best_distance = distance;
        }
    }
    return best;
}

void apply_sgr(SgrState& state, std::string_view parameters)
{
    const std::vector<int> numbers = numbers_of(parameters);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 0)
            state = SgrState{};
        else if (n == 1)
            state.bold = true;
        else if (n == 3 || n == 4 || n == 21)
            state.underline = true;
        else if (n == 7)
            state.reverse = true;
        else if (n == 22)
            state.bold = false;
        else if (n == 23 || n == 24)
            state.underline = false;
        else if (n == 27)
            state.reverse = false;
        else if (n >= 30 && n <= 37)
            state.foreground = pc_of_ansi(n - 30);
        else if (n >= 90 && n <= 97)
            state.foreground = pc_of_ansi(n - 90 + 8);
        else if (n == 39)
            state.foreground.reset();
        else if (n >= 40 && n <= 47)
            state.background = pc_of_ansi(n - 40);
        else if (n >= 100 && n <= 107)
            state.background = pc_of_ansi(n - 100);
        else if (n == 49)
            state.background.reset();
        else if (n == 38 || n == 48) {
            const auto colour = extended_colour(numbers, i, n == 48);
            if (colour && n == 38)
                state.foreground = colour;
            else if (colour)
                state.background = colour;
        }
    }
}

} // namespace selfdoc
