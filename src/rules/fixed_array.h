// A fixed array of values that can be copied, compared and returned, for
// code that has no standard library: the status row template, the prompt
// texts, the field records.
#pragma once

#include <stddef.h>

namespace selfdoc {

template <typename T, size_t N> struct FixedArray {
    static_assert(N > 0);

    T items[N];

    [[nodiscard]] static constexpr size_t size() { return N; }
    constexpr T& operator[](size_t index) { return items[index]; }
    constexpr const T& operator[](size_t index) const { return items[index]; }
    constexpr T* data() { return items; }
    [[nodiscard]] constexpr const T* data() const { return items; }
    constexpr T* begin() { return items; }
    constexpr T* end() { return items + N; }
    [[nodiscard]] constexpr const T* begin() const { return items; }
    [[nodiscard]] constexpr const T* end() const { return items + N; }
    constexpr T& back() { return items[N - 1]; }
    [[nodiscard]] constexpr const T& back() const { return items[N - 1]; }

    constexpr void fill(const T& value)
    {
        for (T& item : items)
            item = value;
    }

    friend constexpr bool operator==(const FixedArray&, const FixedArray&) = default;
};

} // namespace selfdoc
