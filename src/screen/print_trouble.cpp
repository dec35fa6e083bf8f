#include "screen/print_trouble.h"

namespace selfdoc {

namespace {

constexpr char lead[] = "Not printed: ";

// By the trouble's value; each fits the row behind the lead. none has no
// line of its own.
constexpr const char* words[file_trouble_count] = {
    "",
    "it can be neither created nor opened",
    "no name was given",
    "no such file or folder",
    "access denied",
    "the name is a folder",
    "nothing reads from it",
    "the write failed",
    "the disk is full",
    "the printer stopped taking the text",
    "no print spooler was found",
    "no default printer is set",
    "the print spooler failed",
};

} // namespace

const char* print_trouble_words(FileTrouble trouble)
{
    const auto index = static_cast<int>(trouble);
    return index < file_trouble_count ? words[index] : words[0];
}

StatusLine print_trouble_line(FileTrouble trouble)
{
    StatusLine line{};
    int column = 0;
    for (const char* text = lead; *text != '\0'; ++text)
        line[column++] = static_cast<uint8_t>(*text);
    for (const char* text = print_trouble_words(trouble); *text != '\0' && column < screen_columns; ++text)
        line[column++] = static_cast<uint8_t>(*text);
    while (column < screen_columns)
        line[column++] = ' ';
    return line;
}

} // namespace selfdoc
