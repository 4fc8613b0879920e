#include "frame/text_compare.h"

#include <limits.h>

namespace qor {
namespace {

constexpr char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoringCase(const char *a, const char *b, LeadByteTest lead)
{
    for (;;) {
        if (*a == '\0' || *b == '\0')
            return *a == *b;
        const bool pair_a = lead(static_cast<unsigned char>(*a)) && a[1] != '\0';
        const bool pair_b = lead(static_cast<unsigned char>(*b)) && b[1] != '\0';
        if (pair_a || pair_b) {
            if (!pair_a || !pair_b || a[0] != b[0] || a[1] != b[1])
                return false;
            a += 2;
            b += 2;
        } else if (FoldAscii(*a++) != FoldAscii(*b++)) {
            return false;
        }
    }
}

bool StartsWithIgnoringCase(const char *text, const char *prefix)
{
    for (; *prefix != '\0'; text++, prefix++)
        if (*text == '\0' || FoldAscii(*text) != FoldAscii(*prefix))
            return false;
    return true;
}

long LeadingNumber(const char *text)
{
    constexpr unsigned long kNegativeLimit = (unsigned long)LONG_MAX + 1;
    unsigned long magnitude = 0;
    bool negative = false;

    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        text++;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    const unsigned long limit = negative ? kNegativeLimit : (unsigned long)LONG_MAX;
    for (; *text >= '0' && *text <= '9'; text++) {
        const unsigned long digit = (unsigned long)(*text - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == kNegativeLimit ? LONG_MIN : -(long)magnitude;
    return (long)magnitude;
}

}  // namespace qor
