#pragma once

#include <cstdio>
#include <cstdlib>

namespace vellora::fuzz {

// A property that must hold for every input. When it does not, the harness says
// which and aborts: libFuzzer and our own driver both keep the input that did it.
inline void check(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

} // namespace vellora::fuzz
