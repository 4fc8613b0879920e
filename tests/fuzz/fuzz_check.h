/* The fuzzers' one check: a failed expectation aborts, so libFuzzer keeps
   the input as a crash. */
#ifndef QOR_FUZZ_CHECK_H
#define QOR_FUZZ_CHECK_H

#include <stdio.h>
#include <stdlib.h>

#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__,         \
                    __LINE__, #condition);                                 \
            abort();                                                       \
        }                                                                  \
    } while (0)

#endif
