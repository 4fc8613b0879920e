/* Bounded joins and formats: the only way texts are composed in buffers. */
#include "frame.h"

#include <stdarg.h>
#include <stdio.h>

int AppendBounded(char *dest, int capacity, const char *text, int count)
{
    int used = TextLength(dest);
    int i = 0;

    if (text == NULL)
        return 0;
    for (; (count < 0 || i < count) && text[i] != '\0'; i++) {
        if (used + i >= capacity - 1) {
            dest[used + i] = '\0';
            return 1;
        }
        dest[used + i] = text[i];
    }
    dest[used + i] = '\0';
    return 0;
}

int FormatBoundedV(char *dest, int capacity, const char *format, va_list args)
{
    /* _vsnprintf leaves a text that fills the count unterminated, and
       reports a cut one as -1 (msvcrt) or by the length it needed. */
    int n = _vsnprintf(dest, (size_t)capacity - 1, format, args);

    dest[capacity - 1] = '\0';
    return n < 0 || n > capacity - 1;
}

int FormatBounded(char *dest, int capacity, const char *format, ...)
{
    va_list args;
    int cut;

    va_start(args, format);
    cut = FormatBoundedV(dest, capacity, format, args);
    va_end(args);
    return cut;
}

long TerminateRegistryText(char *buffer, unsigned long capacity, unsigned long size)
{
    unsigned long i;

    if (size > capacity)
        size = capacity;
    for (i = 0; i < size; i++)
        if (buffer[i] == '\0')
            return 0;
    if (size < capacity) {
        buffer[size] = '\0';
        return 0;
    }
    buffer[0] = '\0';
    return ERROR_MORE_DATA;
}
