// The key decoder under any bytes at any timing: the input is a run of
// events, each a control byte (the time since the last event and a chunk
// length) and the chunk of bytes read then. The decoder never holds more
// than its bound, comes clean once the Esc wait has passed, and yields only
// (scan code, character) pairs the PC keyboard service can give.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/terminal/key_decoder.h"
#include "fuzz_check.h"
#include "rules/code_page_437.h"
#include "rules/pc_keyboard.h"

namespace selfdoc::fuzz {
namespace {

constexpr int pc_key_count = static_cast<int>(PcKey::keypad_point) + 1;
constexpr std::int64_t time_step_ms = 6; // 16 steps straddle the Esc wait

class ValidKeys {
public:
    ValidKeys()
    {
        for (int which = 0; which < pc_key_count; ++which)
            add_all_modifiers(press_of(static_cast<PcKey>(which)));
        for (int byte = 0; byte < 0x100; ++byte) {
            const KeyPress press = press_for_byte(static_cast<std::uint8_t>(byte));
            if (press.valid) {
                add_all_modifiers(press);
                add(bios_key(press));
            }
        }
        // Characters typed as Unicode come as the BIOS gives Alt+keypad
        // entries: scan code 0 with the character.
        for (char32_t code_point = 0; code_point < 0x10000; ++code_point) {
            if (std::uint8_t character = 0; typed_byte(code_point, character))
                add(Key{0, character});
        }
    }

    [[nodiscard]] bool holds(Key key) const { return m_pairs.test(index(key)); }

private:
    static std::size_t index(Key key) { return key.scan * 0x100U + key.character; }

    void add(Key key)
    {
        if (key.scan != 0 || key.character != 0)
            m_pairs.set(index(key));
    }

    void add_all_modifiers(KeyPress press)
    {
        for (int bits = 0; bits < 8; ++bits) {
            press.modifiers = Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            add(bios_key(press));
        }
    }

    std::bitset<0x10000> m_pairs;
};

void drain(KeyDecoder& decoder, const ValidKeys& valid)
{
    while (decoder.key_pending())
        check(valid.holds(decoder.take_key()), "the decoder yields a pair no PC key gives");
}

} // namespace
} // namespace selfdoc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selfdoc;
    using namespace selfdoc::fuzz;
    static const ValidKeys valid;
    KeyDecoder decoder;
    std::int64_t now = 0;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t control = data[at++];
        now += (control >> 4U) * time_step_ms;
        decoder.poll(now);
        drain(decoder, valid);
        const std::size_t length = std::min<std::size_t>((control & 0x0FU) + 1U, size - at);
        decoder.feed(data + at, length, now);
        at += length;
        drain(decoder, valid);
        check(decoder.pending_bytes() <= KeyDecoder::max_pending, "the decoder holds more than its bound");
        check((decoder.deadline() >= 0) == (decoder.pending_bytes() != 0),
              "a deadline exactly when bytes wait");
    }
    decoder.poll(now + KeyDecoder::escape_wait_ms);
    drain(decoder, valid);
    check(decoder.pending_bytes() == 0, "bytes still held after the Esc wait");
    check(decoder.deadline() == -1, "a deadline with nothing held");
    return 0;
}
