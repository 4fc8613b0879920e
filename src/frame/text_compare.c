/* Comparing and reading texts without locale rules. */
#include "frame.h"

#include <limits.h>

static char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

int EqualsIgnoringCase(const char *a, const char *b)
{
    for (; *a != '\0' && FoldAscii(*a) == FoldAscii(*b); a++, b++)
        ;
    return *a == '\0' && *b == '\0';
}

int StartsWithIgnoringCase(const char *text, const char *prefix)
{
    for (; *prefix != '\0'; text++, prefix++)
        if (*text == '\0' || FoldAscii(*text) != FoldAscii(*prefix))
            return 0;
    return 1;
}

long LeadingNumber(const char *text)
{
    unsigned long magnitude = 0;
    int negative = 0;
    unsigned long limit;

    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        text++;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    limit = negative ? (unsigned long)LONG_MAX + 1 : (unsigned long)LONG_MAX;
    for (; *text >= '0' && *text <= '9'; text++) {
        unsigned long digit = (unsigned long)(*text - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == (unsigned long)LONG_MAX + 1 ? LONG_MIN : -(long)magnitude;
    return (long)magnitude;
}
