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

static bool NoLeadBytes(unsigned char) { return false; }

/* The lead bytes of code page 932, as a two-byte code page to compare in. */
static bool LeadBytesOf932(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

/* The texts cut into characters (a lead byte and the byte after it, or one
   byte), compared one by one: pairs exactly, single bytes folded. */
static int ReferenceEquals(const char *a, const char *b, qor::LeadByteTest lead)
{
    size_t i = 0, j = 0, n = strlen(a), m = strlen(b);
    while (i < n && j < m) {
        size_t width_a = lead((unsigned char)a[i]) && i + 1 < n ? 2 : 1;
        size_t width_b = lead((unsigned char)b[j]) && j + 1 < m ? 2 : 1;
        if (width_a != width_b)
            return 0;
        if (width_a == 2 ? memcmp(a + i, b + j, 2) != 0
                         : Fold((unsigned char)a[i]) != Fold((unsigned char)b[j]))
            return 0;
        i += width_a;
        j += width_b;
    }
    return i == n && j == m;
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
    const qor::LeadByteTest leads[] = {NoLeadBytes, LeadBytesOf932};
    for (qor::LeadByteTest lead : leads) {
        CHECK(!EqualsIgnoringCase(a, b, lead) == !ReferenceEquals(a, b, lead));
        CHECK(!EqualsIgnoringCase(a, flipped, lead) == !ReferenceEquals(a, flipped, lead));
    }
    CHECK(!StartsWithIgnoringCase(a, b) == !ReferenceStartsWith(a, b));
    CHECK(!StartsWithIgnoringCase(b, a) == !ReferenceStartsWith(b, a));
    free(flipped);
    free(b);
    free(a);
    return 0;
}
