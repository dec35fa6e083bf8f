// Calling the BIOS and DOS by software interrupt: the general registers a
// service takes and gives back, and one call for each interrupt. Real-mode
// code: built only by the DOS build.
#pragma once

#include <stdint.h>

namespace selfdoc {

struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
};

constexpr uint16_t high(uint8_t value)
{
    return static_cast<uint16_t>(value << 8);
}

constexpr uint16_t pair(uint8_t high_byte, uint8_t low_byte)
{
    return static_cast<uint16_t>(high(high_byte) | low_byte);
}

constexpr uint8_t low_byte(uint16_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

constexpr uint8_t high_byte(uint16_t value)
{
    return static_cast<uint8_t>(value >> 8);
}

// INT 10h. Some BIOSes change BP and DS in their video services: both are
// kept around the call.
inline void video_service(Registers& r)
{
    asm volatile("pushw %%bp\n\tpushw %%ds\n\tint $0x10\n\tpopw %%ds\n\tpopw %%bp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "si", "di", "cc", "memory");
}

// INT 21h; true when DOS reports success (carry clear).
inline bool dos_service(Registers& r)
{
    bool carry = false;
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(carry)
                 :
                 : "si", "di", "memory");
    return !carry;
}

// A byte of the BIOS data area, segment 0x0040, read through FS, which
// nothing else uses.
inline uint8_t bios_data_byte(uint16_t offset)
{
    uint16_t value = 0x0040;
    asm volatile("movw %%ax, %%fs\n\tmovb %%fs:(%%bx), %%al" : "+a"(value) : "b"(offset) : "memory");
    return low_byte(value);
}

} // namespace selfdoc
