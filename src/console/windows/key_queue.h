// The keys read from the Windows console and not yet carried out: a key
// event held down reports its repeats in one record, which become as many
// keys. While the window is too small for the screen, keys are dropped, but
// Esc still quits. Pure, of a fixed size.
#pragma once

#include <stddef.h>

#include "console/windows/console_records.h"
#include "rules/fixed_array.h"
#include "rules/scan_codes.h"

namespace selfdoc {

class KeyQueue {
public:
    static constexpr size_t capacity = 256;

    // The key an event stands for, once per repeat, as far as there is room.
    void push_event(const ConsoleKeyEvent& event);
    [[nodiscard]] bool pending() const { return m_count > 0; }
    // How many more keys fit.
    [[nodiscard]] size_t room() const { return capacity - m_count; }
    // The next key to carry out; false when none is left. small: the window
    // cannot show the screen, and every key but Esc is dropped.
    bool take(Key& key, bool small);

private:
    FixedArray<Key, capacity> m_keys{};
    size_t m_first = 0;
    size_t m_count = 0;
};

} // namespace selfdoc
