// The one way a fuzz target reports a broken invariant: it names what broke
// and aborts, so that libFuzzer keeps the input, whatever the build type.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace selfdoc::fuzz {

inline void check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace selfdoc::fuzz
