/* LeadingNumber, EqualsIgnoringCase and StartsWithIgnoringCase against
   plain references. Input: text a, a zero byte, text b. */
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "frame/text_compare.h"
#include "fuzz_check.h"

using qor::EqualsIgnoringCase;
using qor::LeadingNumber;
using qor::StartsWithIgnoringCase;

/* As atol reads it, clamped to the build's own long. The routine saturates
   at LONG_MIN and LONG_MAX, which on the 32-bit Windows target are the
   32-bit limits but in this native x86_64 build the 64-bit ones (long is
   64 bits here). strtoll saturates at the long long limits, so clamping to
   this build's LONG_MIN/LONG_MAX gives the reference for either width. */
static long ReferenceNumber(const char *text)
{
    long long n = strtoll(text, NULL, 10);
    return n < LONG_MIN ? LONG_MIN : n > LONG_MAX ? LONG_MAX : (long)n;
}

/* Only A to Z fold; every other byte, above 127 included, stands as is. */
static unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c;
}

static int ReferenceStartsWith(const char *text, const char *prefix)
{
    size_t n = strlen(prefix);
    if (strlen(text) < n)
        return 0;
    for (size_t i = 0; i < n; i++)
        if (Fold((unsigned char)text[i]) != Fold((unsigned char)prefix[i]))
            return 0;
    return 1;
}

static int ReferenceEquals(const char *a, const char *b)
{
    return strlen(a) == strlen(b) && ReferenceStartsWith(a, b);
}

static char *Text(const uint8_t *data, size_t size)
{
    size_t n = strnlen((const char *)data, size);
    char *text = static_cast<char *>(malloc(n + 1));
    memcpy(text, data, n);
    text[n] = '\0';
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *a = Text(data, size), *b, *flipped;
    size_t a_length = strlen(a);
    size_t skip = a_length < size ? a_length + 1 : size;

    b = Text(data + skip, size - skip);
    /* a with bit 0x20 of every byte flipped: the letters change case, and
       so do pairs such as '[' and '{' or 0xC9 and 0xE9, which must not
       match. */
    flipped = strdup(a);
    for (size_t i = 0; i < a_length; i++)
        if ((a[i] ^ 0x20) != 0)
            flipped[i] = (char)(a[i] ^ 0x20);

    CHECK(LeadingNumber(a) == ReferenceNumber(a));
    CHECK(LeadingNumber(b) == ReferenceNumber(b));
    CHECK(!EqualsIgnoringCase(a, b) == !ReferenceEquals(a, b));
    CHECK(!EqualsIgnoringCase(a, flipped) == !ReferenceEquals(a, flipped));
    CHECK(!StartsWithIgnoringCase(a, b) == !ReferenceStartsWith(a, b));
    CHECK(!StartsWithIgnoringCase(b, a) == !ReferenceStartsWith(b, a));
    free(flipped);
    free(b);
    free(a);
    return 0;
}
