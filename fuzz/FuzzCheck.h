#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// A property every input must keep; a broken one stops the run with the input
// saved by libFuzzer (or named by the replay runner).
#define FUZZ_CHECK(cond, what)                                                                  \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, std::string(what).c_str()); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
