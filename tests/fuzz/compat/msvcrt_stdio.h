/* _vsnprintf for the fuzz build, forced into bounded_text.cpp with -include.
   It keeps msvcrt's contract on top of vsnprintf: at most count characters,
   a terminator only when the text is shorter than count, and the result is
   the length when the text fits in count characters, -1 when it is longer.
   A bare "#define _vsnprintf vsnprintf" would not do: vsnprintf always
   terminates within count, so a text of exactly count characters would lose
   its last one, and the fuzzer would report the shim's difference as the
   routine's. */
#ifndef QOR_FUZZ_COMPAT_MSVCRT_STDIO_H
#define QOR_FUZZ_COMPAT_MSVCRT_STDIO_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static inline int QorFuzzVsnprintf(char *dest, size_t count, const char *format,
                                   va_list args)
{
    va_list measure;
    char *text;
    int n;

    va_copy(measure, args);
    n = vsnprintf(NULL, 0, format, measure);
    va_end(measure);
    if (n < 0)
        return -1;
    text = static_cast<char *>(malloc((size_t)n + 1));
    if (text == NULL)
        abort();
    vsnprintf(text, (size_t)n + 1, format, args);
    memcpy(dest, text, (size_t)n < count ? (size_t)n + 1 : count);
    free(text);
    return (size_t)n > count ? -1 : n;
}

#define _vsnprintf QorFuzzVsnprintf

#endif
