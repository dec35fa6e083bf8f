#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<Key> drain(KeyDecoder& decoder)
{
    std::vector<Key> keys;
    while (decoder.key_pending())
        keys.push_back(decoder.take_key());
    return keys;
}

void feed(KeyDecoder& decoder, std::string_view bytes, std::int64_t now_ms)
{
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now_ms);
}

// Everything the bytes decode to, the Esc wait included.
std::vector<Key> decode(std::string_view bytes)
{
    KeyDecoder decoder;
    feed(decoder, bytes, 0);
    decoder.poll(KeyDecoder::escape_wait_ms);
    return drain(decoder);
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::uint8_t scan;
    std::uint8_t character;
};

void PrintTo(const KeyCase& key, std::ostream* out)
{
    *out << key.name;
}

// Each case's test is named by the key.
std::string case_name(const ::testing::TestParamInfo<KeyCase>& info)
{
    return info.param.name;
}

class DecodesKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKey, ToTheBiosPair)
{
    const KeyCase& key = GetParam();
    const std::vector<Key> keys = decode(key.bytes);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys[0].scan, key.scan);
    EXPECT_EQ(keys[0].character, key.character);
}

const std::string esc = "\x1b";
const std::string csi = "\x1b[";
const std::string ss3 = "\x1bO";

INSTANTIATE_TEST_SUITE_P(
    Typing, DecodesKey,
    ::testing::Values(
        KeyCase{"t", "t", 0x14, 't'}, KeyCase{"T", "T", 0x14, 'T'}, KeyCase{"f", "f", 0x21, 'f'},
        KeyCase{"n", "n", 0x31, 'n'}, KeyCase{"one", "1", 0x02, '1'}, KeyCase{"bang", "!", 0x02, '!'},
        KeyCase{"at", "@", 0x03, '@'}, KeyCase{"equals", "=", 0x0D, '='}, KeyCase{"plus", "+", 0x0D, '+'},
        KeyCase{"slash", "/", 0x35, '/'}, KeyCase{"question", "?", 0x35, '?'},
        KeyCase{"backslash", "\\", 0x2B, '\\'}, KeyCase{"tilde", "~", 0x29, '~'},
        KeyCase{"quote", "\"", 0x28, '"'}, KeyCase{"space", " ", 0x39, ' '},
        KeyCase{"enter", "\r", 0x1C, 0x0D}, KeyCase{"tab", "\t", 0x0F, 0x09},
        KeyCase{"backspace_del", "\x7f", 0x0E, 0x08}, KeyCase{"backspace_bs", "\x08", 0x0E, 0x08},
        KeyCase{"ctrl_c", "\x03", 0x2E, 0x03}, KeyCase{"ctrl_a", "\x01", 0x1E, 0x01},
        KeyCase{"ctrl_z", "\x1a", 0x2C, 0x1A}, KeyCase{"ctrl_j", "\n", 0x24, 0x0A},
        KeyCase{"ctrl_space", std::string(1, '\0'), 0x03, 0}, KeyCase{"ctrl_backslash", "\x1c", 0x2B, 0x1C},
        KeyCase{"ctrl_caret", "\x1e", 0x07, 0x1E}, KeyCase{"e_acute", "\xc3\xa9", 0x00, 0x82},
        KeyCase{"pound", "\xc2\xa3", 0x00, 0x9C}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Alt, DecodesKey,
    ::testing::Values(KeyCase{"alt_t", esc + "t", 0x14, 0}, KeyCase{"alt_shift_t", esc + "T", 0x14, 0},
                      KeyCase{"alt_1", esc + "1", 0x78, 0}, KeyCase{"alt_equals", esc + "=", 0x83, 0},
                      KeyCase{"alt_backspace", esc + "\x7f", 0x0E, 0},
                      KeyCase{"alt_enter", esc + "\r", 0x1C, 0}, KeyCase{"alt_tab", esc + "\t", 0xA5, 0},
                      KeyCase{"ctrl_alt_a", esc + "\x01", 0x1E, 0},
                      KeyCase{"alt_up_rxvt", esc + csi + "A", 0x98, 0},
                      KeyCase{"alt_f1_rxvt", esc + csi + "11~", 0x68, 0},
                      KeyCase{"alt_open_bracket", esc + "[", 0x1A, 0}),
    case_name);

// Esc typed twice ahead (cancel a prompt, then quit) stays two Escs; only a
// sequence behind the second ESC makes it an Alt prefix.
TEST(KeyDecoder, TwoEscsTypedAheadAreTwoKeys)
{
    const std::vector<Key> keys = decode(esc + esc);
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[0], (Key{0x01, 0x1B}));
    EXPECT_EQ(keys[1], (Key{0x01, 0x1B}));
    const std::vector<Key> three = decode(esc + esc + "x");
    ASSERT_EQ(three.size(), 2U);
    EXPECT_EQ(three[0], (Key{0x01, 0x1B}));
    EXPECT_EQ(three[1], (Key{0x2D, 0})); // Alt+X
}

INSTANTIATE_TEST_SUITE_P(
    Movement, DecodesKey,
    ::testing::Values(
        KeyCase{"up", csi + "A", 0x48, 0}, KeyCase{"down", csi + "B", 0x50, 0},
        KeyCase{"right", csi + "C", 0x4D, 0}, KeyCase{"left", csi + "D", 0x4B, 0},
        KeyCase{"up_ss3", ss3 + "A", 0x48, 0}, KeyCase{"left_ss3", ss3 + "D", 0x4B, 0},
        KeyCase{"home", csi + "H", 0x47, 0}, KeyCase{"end", csi + "F", 0x4F, 0},
        KeyCase{"home_ss3", ss3 + "H", 0x47, 0}, KeyCase{"end_ss3", ss3 + "F", 0x4F, 0},
        KeyCase{"home_vt", csi + "1~", 0x47, 0}, KeyCase{"end_vt", csi + "4~", 0x4F, 0},
        KeyCase{"home_rxvt", csi + "7~", 0x47, 0}, KeyCase{"end_rxvt", csi + "8~", 0x4F, 0},
        KeyCase{"insert", csi + "2~", 0x52, 0}, KeyCase{"delete", csi + "3~", 0x53, 0},
        KeyCase{"page_up", csi + "5~", 0x49, 0}, KeyCase{"page_down", csi + "6~", 0x51, 0},
        KeyCase{"ctrl_home", csi + "1;5H", 0x77, 0}, KeyCase{"ctrl_end", csi + "1;5F", 0x75, 0},
        KeyCase{"ctrl_left", csi + "1;5D", 0x73, 0}, KeyCase{"ctrl_right", csi + "1;5C", 0x74, 0},
        KeyCase{"ctrl_up", csi + "1;5A", 0x8D, 0}, KeyCase{"ctrl_down", csi + "1;5B", 0x91, 0},
        KeyCase{"ctrl_page_up", csi + "5;5~", 0x84, 0}, KeyCase{"ctrl_page_down", csi + "6;5~", 0x76, 0},
        KeyCase{"ctrl_insert", csi + "2;5~", 0x92, 0}, KeyCase{"ctrl_delete", csi + "3;5~", 0x93, 0},
        KeyCase{"alt_home", csi + "1;3H", 0x97, 0}, KeyCase{"alt_page_down", csi + "6;3~", 0xA1, 0},
        KeyCase{"alt_delete", csi + "3;3~", 0xA3, 0}, KeyCase{"shift_up", csi + "1;2A", 0x48, 0},
        KeyCase{"ctrl_alt_home", csi + "1;7H", 0x97, 0}, KeyCase{"shift_up_rxvt", csi + "a", 0x48, 0},
        KeyCase{"ctrl_left_rxvt", ss3 + "d", 0x73, 0}, KeyCase{"ctrl_home_rxvt", csi + "7^", 0x77, 0},
        KeyCase{"shift_page_up_rxvt", csi + "5$", 0x49, 0}, KeyCase{"keypad_centre", csi + "E", 0x4C, 0},
        KeyCase{"keypad_centre_linux", csi + "G", 0x4C, 0}, KeyCase{"back_tab", csi + "Z", 0x0F, 0}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, DecodesKey,
    ::testing::Values(
        KeyCase{"f1_ss3", ss3 + "P", 0x3B, 0}, KeyCase{"f2_ss3", ss3 + "Q", 0x3C, 0},
        KeyCase{"f3_ss3", ss3 + "R", 0x3D, 0}, KeyCase{"f4_ss3", ss3 + "S", 0x3E, 0},
        KeyCase{"f1_linux", csi + "[A", 0x3B, 0}, KeyCase{"f5_linux", csi + "[E", 0x3F, 0},
        KeyCase{"f1_rxvt", csi + "11~", 0x3B, 0}, KeyCase{"f4_rxvt", csi + "14~", 0x3E, 0},
        KeyCase{"f5", csi + "15~", 0x3F, 0}, KeyCase{"f6", csi + "17~", 0x40, 0},
        KeyCase{"f9", csi + "20~", 0x43, 0}, KeyCase{"f10", csi + "21~", 0x44, 0},
        KeyCase{"f11", csi + "23~", 0x85, 0}, KeyCase{"f12", csi + "24~", 0x86, 0},
        KeyCase{"shift_f1", csi + "1;2P", 0x54, 0}, KeyCase{"shift_f3", csi + "1;2R", 0x56, 0},
        KeyCase{"shift_f5", csi + "15;2~", 0x58, 0}, KeyCase{"shift_f10", csi + "21;2~", 0x5D, 0},
        KeyCase{"shift_f11", csi + "23;2~", 0x87, 0}, KeyCase{"shift_f12", csi + "24;2~", 0x88, 0},
        KeyCase{"ctrl_f1", csi + "1;5P", 0x5E, 0}, KeyCase{"ctrl_f10", csi + "21;5~", 0x67, 0},
        KeyCase{"ctrl_f11", csi + "23;5~", 0x89, 0}, KeyCase{"ctrl_f12", csi + "24;5~", 0x8A, 0},
        KeyCase{"alt_f1", csi + "1;3P", 0x68, 0}, KeyCase{"alt_f10", csi + "21;3~", 0x71, 0},
        KeyCase{"alt_f11", csi + "23;3~", 0x8B, 0}, KeyCase{"alt_f12", csi + "24;3~", 0x8C, 0},
        KeyCase{"shift_f1_old", ss3 + "2P", 0x54, 0}, KeyCase{"shift_f3_rxvt", csi + "25~", 0x56, 0},
        KeyCase{"shift_f10_rxvt", csi + "34~", 0x5D, 0}, KeyCase{"shift_f12_rxvt", csi + "24$", 0x88, 0},
        KeyCase{"ctrl_f2_rxvt", csi + "12^", 0x5F, 0}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Kitty, DecodesKey,
    ::testing::Values(
        KeyCase{"esc", csi + "27u", 0x01, 0x1B}, KeyCase{"ctrl_c", csi + "99;5u", 0x2E, 0x03},
        KeyCase{"ctrl_shift_t", csi + "116;6u", 0x14, 0x14}, KeyCase{"alt_t", csi + "116;3u", 0x14, 0},
        KeyCase{"alt_shift_1", csi + "49;4u", 0x78, 0}, KeyCase{"ctrl_enter", csi + "13;5u", 0x1C, 0x0A},
        KeyCase{"shift_tab", csi + "9;2u", 0x0F, 0}, KeyCase{"ctrl_backspace", csi + "127;5u", 0x0E, 0x7F},
        KeyCase{"keypad_4_numlock", csi + "57403;129u", 0x4B, '4'},
        KeyCase{"keypad_0_numlock", csi + "57399;129u", 0x52, '0'},
        KeyCase{"keypad_point", csi + "57409;129u", 0x53, '.'},
        KeyCase{"keypad_left", csi + "57417u", 0x4B, 0}, KeyCase{"keypad_home", csi + "57423u", 0x47, 0},
        KeyCase{"keypad_enter", csi + "57414u", 0x1C, 0x0D},
        KeyCase{"keypad_plus", csi + "57413u", 0x4E, '+'}, KeyCase{"keypad_star", csi + "57411u", 0x37, '*'},
        KeyCase{"keypad_begin", csi + "1;1E", 0x4C, 0},
        KeyCase{"caps_lock_ignored", csi + "99;69u", 0x2E, 0x03}, KeyCase{"shift_f1", csi + "1;2P", 0x54, 0},
        KeyCase{"f3", csi + "13~", 0x3D, 0}, KeyCase{"xterm_other_keys", csi + "27;5;99~", 0x2E, 0x03}),
    case_name);

// Sequences that are no keys of the PC: dropped whole, without a stray key
// from their bytes.
TEST(KeyDecoder, DropsWhatIsNoPcKey)
{
    const std::string csi = "\x1b[";
    for (const std::string& bytes :
         {csi + "57441;2u", csi + "99;5:3u", csi + "200~", csi + "1;2X", csi + "57376u", csi + "?1u",
          csi + "?62;22c", csi + "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16~", std::string("\xe2\x82\xac")}) {
        EXPECT_TRUE(decode(bytes).empty()) << bytes.substr(1);
    }
}

TEST(KeyDecoder, ReportsTheAnswersToItsQueries)
{
    KeyDecoder decoder;
    feed(decoder, "\x1b[?0u", 0);
    EXPECT_TRUE(decoder.kitty_answered());
    EXPECT_FALSE(decoder.attributes_answered());
    feed(decoder, "\x1b[?62;22c", 0);
    EXPECT_TRUE(decoder.attributes_answered());
    EXPECT_FALSE(decoder.key_pending());
}

// A cursor position report looks like F3 with a modifier (Alt+F3 is
// CSI 1;3R): the one answer asked for is taken as the answer, anything
// after it, or after the device attributes, as keys.
TEST(KeyDecoder, TakesTheOnePositionReportAskedFor)
{
    const Key alt_f3 = decode("\x1b[1;3R").at(0);
    KeyDecoder decoder;
    decoder.expect_position_report();
    feed(decoder, "\x1b[1;", 0);
    feed(decoder, "3Rx\x1b[1;3R", 0);
    EXPECT_EQ(decoder.reported_column(), 3);
    const std::vector<Key> keys = drain(decoder);
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[0].character, 'x');
    EXPECT_EQ(keys[1], alt_f3);

    KeyDecoder unanswered;
    unanswered.expect_position_report();
    feed(unanswered, "\x1b[?62;22c\x1b[1;3R", 0);
    EXPECT_EQ(unanswered.reported_column(), 0);
    EXPECT_EQ(drain(unanswered), std::vector<Key>{alt_f3});
}

// Keys come out in order, one each, however the reads split them.
TEST(KeyDecoder, KeepsOrderAcrossSplitReads)
{
    const std::string stream = "a\x1b[A\x1b[1;5H\x1bOPx\x1b[24~\xc3\xa9\x1b[57403;129u";
    const std::vector<Key> whole = decode(stream);
    ASSERT_EQ(whole.size(), 8U);
    for (std::size_t split = 1; split < stream.size(); ++split) {
        KeyDecoder decoder;
        feed(decoder, stream.substr(0, split), 0);
        feed(decoder, stream.substr(split), 1);
        decoder.poll(1); // within the Esc wait: nothing is forced
        EXPECT_EQ(drain(decoder), whole) << "split at " << split;
    }
}

TEST(KeyDecoder, LoneEscWaitsThenComes)
{
    KeyDecoder decoder;
    feed(decoder, "\x1b", 1000);
    EXPECT_FALSE(decoder.key_pending());
    ASSERT_GE(decoder.deadline(), 0);
    EXPECT_LE(decoder.deadline() - 1000, 50);
    decoder.poll(1000 + KeyDecoder::escape_wait_ms - 1);
    EXPECT_FALSE(decoder.key_pending());
    decoder.poll(1000 + KeyDecoder::escape_wait_ms);
    EXPECT_EQ(drain(decoder), (std::vector<Key>{{0x01, 0x1B}}));
    EXPECT_EQ(decoder.deadline(), -1);
}

TEST(KeyDecoder, EscThenKeysTypedLaterAreSeparate)
{
    KeyDecoder decoder;
    feed(decoder, "\x1b", 0);
    decoder.poll(100);
    feed(decoder, "t", 200);
    EXPECT_EQ(drain(decoder), (std::vector<Key>{{0x01, 0x1B}, {0x14, 't'}}));
}

TEST(KeyDecoder, UnfinishedSequenceEndsAsEscAndItsBytes)
{
    EXPECT_EQ(decode("\x1b[1;"), (std::vector<Key>{{0x01, 0x1B}, {0x1A, '['}, {0x02, '1'}, {0x27, ';'}}));
}

TEST(KeyDecoder, BrokenSequenceDoesNotSwallowTheNextKey)
{
    EXPECT_EQ(decode("\x1b[1\x1b[B"), (std::vector<Key>{{0x50, 0}}));
}

// Sequences that never end, fed whole or a byte a read: the decoder never
// holds more than its bound, and the key after the garbage still comes.
TEST(KeyDecoder, HoldsNoMoreThanItsBoundForEndlessSequences)
{
    const std::string digits(300, '1');
    for (const std::string& garbage : {"\x1bO" + digits, "\x1b\x1bO" + digits, "\x1b[" + digits,
                                       "\x1b\x1b[" + digits, "\x1b[1" + std::string(300, ' ')}) {
        for (const bool bytewise : {false, true}) {
            KeyDecoder decoder;
            std::size_t most = 0;
            if (bytewise) {
                for (const char byte : garbage) {
                    feed(decoder, std::string(1, byte), 0);
                    most = std::max(most, decoder.pending_bytes());
                }
            } else {
                feed(decoder, garbage, 0);
                most = decoder.pending_bytes();
            }
            EXPECT_LE(most, KeyDecoder::max_pending) << garbage.substr(1, 3) << " bytewise " << bytewise;
            drain(decoder);
            feed(decoder, "\x1b[B", 1);
            decoder.poll(1 + KeyDecoder::escape_wait_ms);
            const std::vector<Key> keys = drain(decoder);
            ASSERT_FALSE(keys.empty()) << garbage.substr(1, 3) << " bytewise " << bytewise;
            EXPECT_EQ(keys.back(), (Key{0x50, 0})) << garbage.substr(1, 3) << " bytewise " << bytewise;
            EXPECT_EQ(decoder.pending_bytes(), 0U);
        }
    }
}

// The keys wait in a queue of a fixed size: the room a read may fill
// shrinks as keys wait, and no key of a read that fits is lost.
TEST(KeyDecoder, KeysTypedAheadFitTheirQueue)
{
    KeyDecoder decoder;
    const std::size_t first_room = decoder.room_for_bytes();
    ASSERT_GE(first_room, 4096U);
    feed(decoder, std::string(first_room, 'n'), 0);
    EXPECT_LT(decoder.room_for_bytes(), first_room);
    std::size_t keys = 0;
    while (decoder.key_pending()) {
        EXPECT_EQ(decoder.take_key(), (Key{0x31, 'n'}));
        ++keys;
    }
    EXPECT_EQ(keys, first_room);
    EXPECT_EQ(decoder.room_for_bytes(), first_room);
}

TEST(KeyDecoder, KittyEscNeedsNoWait)
{
    KeyDecoder decoder;
    feed(decoder, "\x1b[27u", 0);
    EXPECT_EQ(drain(decoder), (std::vector<Key>{{0x01, 0x1B}}));
    EXPECT_EQ(decoder.deadline(), -1);
}

} // namespace
} // namespace selfdoc
