// A property check that holds in every build type: a failed one aborts, and the fuzzer keeps
// the input that broke it.
#ifndef TESKURL_FUZZ_CHECK_H
#define TESKURL_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

#endif  // TESKURL_FUZZ_CHECK_H
