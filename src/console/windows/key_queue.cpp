#include "console/windows/key_queue.h"

#include "console/windows/console_keys.h"

namespace selfdoc {

void KeyQueue::push_event(const ConsoleKeyEvent& event)
{
    const Key key = bios_key_for(event);
    if (key.scan == scan::none && key.character == 0)
        return;
    // A release (Alt after a number on the keypad) counts once.
    const size_t repeats = event.key_down && event.repeat_count > 1 ? event.repeat_count : 1;
    for (size_t i = 0; i < repeats && m_count < capacity; ++i)
        m_keys[(m_first + m_count++) % capacity] = key;
}

bool KeyQueue::take(Key& key, bool small)
{
    while (m_count > 0) {
        key = m_keys[m_first];
        m_first = (m_first + 1) % capacity;
        --m_count;
        if (!small || key.scan == scan::esc)
            return true;
    }
    return false;
}

} // namespace selfdoc
