// The record behind every prompt: a capacity byte, the text places and the
// spare places behind them, all of a fixed size. The editor works on any
// record through a FieldView.
#pragma once

#include <array>
#include <cstdint>

namespace selfdoc {

inline constexpr std::uint8_t byte_nul = 0x00;
inline constexpr std::uint8_t byte_space = 0x20;

template <std::uint8_t Capacity, std::uint8_t Spare> struct InputField {
    static_assert(Capacity >= 1 && Spare >= 1 && Spare <= 2);

    std::uint8_t capacity = Capacity;
    // Text places 0 to capacity - 1, then the spare places.
    std::array<std::uint8_t, Capacity + Spare> places{};
};

// One record as the editor sees it.
class FieldView {
public:
    template <std::uint8_t Capacity, std::uint8_t Spare>
    FieldView(InputField<Capacity, Spare>& field) // NOLINT: a view of any record
        : m_places(field.places.data()), m_capacity(field.capacity), m_size(Capacity + Spare)
    {
    }

    [[nodiscard]] std::uint8_t capacity() const { return m_capacity; }
    // Whether place index holds NUL. A place beyond the record counts as
    // holding a character.
    [[nodiscard]] bool holds_nul(int index) const { return index < m_size && m_places[index] == byte_nul; }
    // Places inside the record only; the editor never reaches further.
    [[nodiscard]] std::uint8_t place(int index) const
    {
        return index < m_size ? m_places[index] : byte_space;
    }
    void set_place(int index, std::uint8_t value)
    {
        if (index < m_size)
            m_places[index] = value;
    }

private:
    std::uint8_t* m_places;
    std::uint8_t m_capacity;
    std::uint8_t m_size;
};

// The text as the callers read it: places from 0 up to the first NUL,
// never past the last text place.
template <std::uint8_t Capacity, std::uint8_t Spare>
[[nodiscard]] std::uint8_t text_length(const InputField<Capacity, Spare>& field)
{
    std::uint8_t length = 0;
    while (length < Capacity && field.places[length] != byte_nul)
        ++length;
    return length;
}

using TargetField = InputField<64, 2>;
using SearchField = InputField<63, 1>;
using LineField = InputField<4, 1>;

} // namespace selfdoc
