// What compiled code calls without being asked: the block copies and
// fills the compiler emits, and the slot of a pure virtual function. The
// copies use the string instructions; DS and ES both hold the program's
// segment and the direction flag is clear.
#include <stddef.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count)
{
    void* out = destination;
    asm volatile("rep movsb" : "+D"(out), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to <= from || to >= from + count)
        return memcpy(destination, source, count);
    // Overlapping, destination above: copy backwards.
    to += count - 1;
    from += count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    void* out = destination;
    asm volatile("rep stosb" : "+D"(out), "+c"(count) : "a"(value) : "memory");
    return destination;
}

int memcmp(const void* first, const void* second, size_t count)
{
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// Never called: no object's pure virtual function is reached.
void __cxa_pure_virtual() // NOLINT(bugprone-reserved-identifier): the name the compiler calls
{
    for (;;) {
    }
}

} // extern "C"
