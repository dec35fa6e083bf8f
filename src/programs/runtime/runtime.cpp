// What compiled code calls without being asked, in the static program that
// has no C library: the block copies and fills the compiler emits. Compiled
// so that these loops are not turned back into calls of themselves. (No
// C++ run time is here: a pure virtual function's slot, say, would fail
// the link.)
#include <stddef.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    for (size_t index = 0; index < count; ++index)
        to[index] = from[index];
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to <= from || to >= from + count)
        return memcpy(destination, source, count);
    for (size_t index = count; index > 0; --index)
        to[index - 1] = from[index - 1];
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    auto* to = static_cast<unsigned char*>(destination);
    for (size_t index = 0; index < count; ++index)
        to[index] = static_cast<unsigned char>(value);
    return destination;
}

int memcmp(const void* first, const void* second, size_t count)
{
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    for (size_t index = 0; index < count; ++index) {
        if (a[index] != b[index])
            return a[index] < b[index] ? -1 : 1;
    }
    return 0;
}

} // extern "C"
