// The record behind every prompt: a capacity byte, the text places and the
// spare places behind them, all of a fixed size. The editor works on any
// record through a FieldView.
#pragma once

#include <stdint.h>

#include "rules/fixed_array.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

template <uint8_t Capacity, uint8_t Spare> struct InputField {
    static_assert(Capacity >= 1 && Spare >= 1 && Spare <= 2);

    uint8_t capacity = Capacity;
    // Text places 0 to capacity - 1, then the spare places.
    FixedArray<uint8_t, Capacity + Spare> places{};
};

// One record as the editor sees it.
class FieldView {
public:
    FieldView() = default;
    template <uint8_t Capacity, uint8_t Spare>
    FieldView(InputField<Capacity, Spare>& field) // NOLINT: a view of any record
        : m_places(field.places.data()), m_capacity(field.capacity), m_size(Capacity + Spare)
    {
    }

    [[nodiscard]] uint8_t capacity() const { return m_capacity; }
    // Whether place index holds NUL. A place beyond the record counts as
    // holding a character.
    [[nodiscard]] bool holds_nul(int index) const { return index < m_size && m_places[index] == byte_nul; }
    // Places inside the record only; the editor never reaches further.
    [[nodiscard]] uint8_t place(int index) const { return index < m_size ? m_places[index] : byte_space; }
    void set_place(int index, uint8_t value)
    {
        if (index < m_size)
            m_places[index] = value;
    }

private:
    uint8_t* m_places = nullptr;
    uint8_t m_capacity = 0;
    uint8_t m_size = 0;
};

// The text as the callers read it: places from 0 up to the first NUL,
// never past the last text place.
template <uint8_t Capacity, uint8_t Spare>
[[nodiscard]] uint8_t text_length(const InputField<Capacity, Spare>& field)
{
    uint8_t length = 0;
    while (length < Capacity && field.places[length] != byte_nul)
        ++length;
    return length;
}

// The three prompts' records. The print target's 64 places hold a DOS
// path; the name may run into the first spare place, and the second is
// never written, so it always ends the name. The find field's 63 places
// fill the status row from column 15 to 77, and a search takes at most 62
// characters (a full field is not searched). Go to line takes four digits.
using TargetField = InputField<64, 2>;
using SearchField = InputField<63, 1>;
using LineField = InputField<4, 1>;

} // namespace selfdoc
