/* Bounded, always-terminated copy of a counted run of characters. */
#include "frame.h"

int CopyBounded(char *dest, const char *source, int capacity, int count)
{
    int limit;  /* places that may hold characters: n - 1 */
    int i = 0;

    if (count < 0)
        count = 0;
    /* count + 1 would overflow for INT_MAX; compare without adding. */
    limit = (count < capacity - 1) ? count : capacity - 1;
    for (; i < limit && source[i] != '\0'; i++)
        dest[i] = source[i];
    for (int j = i; j < limit; j++)
        dest[j] = '\0';
    dest[limit] = '\0';
    /* Cut when characters the caller wanted lay beyond the capacity. */
    return i == limit && limit < count && source[i] != '\0';
}

int TextLength(const char *text)
{
    int n = 0;

    if (text == NULL)
        return 0;
    while (text[n] != '\0')
        n++;
    return n;
}
