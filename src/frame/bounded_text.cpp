#include "frame/bounded_text.h"

#include <stdio.h>

namespace qor {

int TextLength(const char *text)
{
    int n = 0;

    if (text == nullptr)
        return 0;
    while (text[n] != '\0')
        n++;
    return n;
}

bool CopyBounded(TextBuffer dest, const char *source, int count)
{
    char *out = dest.data();
    const size_t wanted = count > 0 ? size_t(count) : 0;
    // Places that may hold characters, n - 1; taken without adding to the
    // count, which may be INT_MAX.
    const size_t limit = wanted < dest.capacity() - 1 ? wanted : dest.capacity() - 1;
    size_t i = 0;

    for (; i < limit && source[i] != '\0'; i++)
        out[i] = source[i];
    for (size_t j = i; j < limit; j++)
        out[j] = '\0';
    out[limit] = '\0';
    // Cut when characters the caller wanted lay beyond the capacity.
    return i == limit && limit < wanted && source[i] != '\0';
}

bool AppendBounded(TextBuffer dest, const char *text, int count)
{
    char *out = dest.data();
    const size_t used = size_t(TextLength(out));
    const size_t last = dest.capacity() - 1;  // the terminator's place at most
    size_t i = 0;

    if (text == nullptr)
        return false;
    for (; (count < 0 || i < size_t(count)) && text[i] != '\0'; i++) {
        if (used + i >= last) {
            out[used + i] = '\0';
            return true;
        }
        out[used + i] = text[i];
    }
    out[used + i] = '\0';
    return false;
}

bool FormatBoundedV(TextBuffer dest, const char *format, va_list args)
{
    const size_t last = dest.capacity() - 1;
    // _vsnprintf leaves a text that fills the count unterminated, and
    // reports a cut one as -1 (msvcrt) or by the length it needed.
    const int n = _vsnprintf(dest.data(), last, format, args);

    dest.data()[last] = '\0';
    return n < 0 || size_t(n) > last;
}

bool FormatBounded(TextBuffer dest, const char *format, ...)
{
    va_list args;

    va_start(args, format);
    const bool cut = FormatBoundedV(dest, format, args);
    va_end(args);
    return cut;
}

}  // namespace qor
