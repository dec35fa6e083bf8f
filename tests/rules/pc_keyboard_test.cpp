// The keypad's two faces: each digit key, NumLock off, is the movement key
// of the same place, so both give the BIOS the same scan code; NumLock on
// adds the digit.
#include <gtest/gtest.h>

#include "rules/pc_keyboard.h"

namespace selfdoc {
namespace {

TEST(PcKeyboard, KeypadDigitAndItsMoveShareTheirPlace)
{
    for (int digit = 0; digit <= 9; ++digit) {
        const Key with_num_lock = bios_key(press_of(keypad_digit(digit)));
        const Key without = bios_key(press_of(keypad_move(digit)));
        EXPECT_EQ(with_num_lock.scan, without.scan) << digit;
        EXPECT_EQ(with_num_lock.character, '0' + digit) << digit;
    }
}

} // namespace
} // namespace selfdoc
