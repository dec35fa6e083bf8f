// Bytes for the terminal, gathered in a buffer the caller owns; or, for
// weighing one way of writing against another, only counted.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

class ByteBuffer {
public:
    // A buffer that only counts what it is given.
    constexpr ByteBuffer() = default;
    constexpr ByteBuffer(uint8_t* storage, size_t capacity) : m_storage(storage), m_capacity(capacity) {}

    void append(const char* text, size_t length);
    // A NUL-terminated text.
    void append(const char* text);
    void append_byte(uint8_t byte);
    // A number in decimal, without a sign.
    void append_number(unsigned value);

    // The bytes appended, counted whether kept or not.
    [[nodiscard]] size_t size() const { return m_size; }
    [[nodiscard]] const uint8_t* data() const { return m_storage; }
    // Whether bytes were appended past the capacity (and lost).
    [[nodiscard]] bool overflowed() const { return m_storage != nullptr && m_size > m_capacity; }
    void clear() { m_size = 0; }

private:
    uint8_t* m_storage = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
};

// A buffer with storage of its own. Constant-initialized, so that one with
// static storage needs no constructor run at the start.
template <size_t Capacity> class OwnedBytes {
public:
    constexpr OwnedBytes() : m_buffer(m_storage, Capacity) {}
    OwnedBytes(const OwnedBytes&) = delete;
    OwnedBytes& operator=(const OwnedBytes&) = delete;

    ByteBuffer& buffer() { return m_buffer; }
    [[nodiscard]] const ByteBuffer& buffer() const { return m_buffer; }

private:
    uint8_t m_storage[Capacity] = {};
    ByteBuffer m_buffer;
};

} // namespace selfdoc
