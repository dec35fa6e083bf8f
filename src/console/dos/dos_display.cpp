#include "console/dos/dos_display.h"

#include "console/dos/service_calls.h"

namespace selfdoc {

namespace {

// BIOS data area: the equipment word's low byte, and the rows on screen
// less one (EGA and later; 0 where the BIOS keeps no count: 25 rows).
constexpr uint16_t equipment_byte = 0x10;
constexpr uint16_t rows_less_one_byte = 0x84;
// Equipment bits 4 and 5: the display at start-up; both set for a
// monochrome one.
constexpr uint8_t display_bits = 0x30;

constexpr uint8_t colour_text_mode = 0x03;
constexpr uint8_t monochrome_text_mode = 0x07;

bool in_80_by_25_text_mode()
{
    Registers r{high(0x0F), 0, 0, 0};
    video_service(r);
    // Bit 7 of the mode says whether the last mode set cleared the screen.
    const uint8_t mode = low_byte(r.ax) & 0x7F;
    const uint8_t columns = high_byte(r.ax);
    const uint8_t rows_less_one = bios_data_byte(rows_less_one_byte);
    const bool text = mode == 0x02 || mode == colour_text_mode || mode == monochrome_text_mode;
    return text && columns == 80 && (rows_less_one == 0 || rows_less_one == 24);
}

bool monochrome_adapter()
{
    return (bios_data_byte(equipment_byte) & display_bits) == display_bits;
}

// VGA and MCGA answer video function 1Ah with 1Ah in AL; an EGA answers
// function 12h, BL=10h, by changing BL.
bool adapter_has_blink_switch()
{
    Registers vga{0x1A00, 0, 0, 0};
    video_service(vga);
    if (low_byte(vga.ax) == 0x1A)
        return true;
    Registers ega{high(0x12), 0x0010, 0, 0};
    video_service(ega);
    return low_byte(ega.bx) != 0x10;
}

} // namespace

void prepare_display()
{
    if (!in_80_by_25_text_mode()) {
        Registers r{monochrome_adapter() ? monochrome_text_mode : colour_text_mode, 0, 0, 0};
        video_service(r);
    }
    // After any mode set: a mode set turns blinking back on.
    if (adapter_has_blink_switch()) {
        Registers r{0x1003, 0x0000, 0, 0};
        video_service(r);
    }
}

} // namespace selfdoc
