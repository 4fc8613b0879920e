/* CopyBounded, AppendBounded and FormatBounded into a heap buffer of exactly
   the capacity, so AddressSanitizer sees any write past it.
   Input: mode, capacity (2 bytes), count (3 bytes), then the text (for
   AppendBounded: the text already in the buffer, a zero byte, the text to
   append). */
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "frame/bounded_text.h"
#include "fuzz_check.h"

using qor::TextBuffer;

constexpr size_t kHeader = 6;
constexpr uint8_t kUntouched = 0xA5;

static long long Min(long long a, long long b) { return a < b ? a : b; }

/* A heap copy of n bytes of text; with terminate, one zero byte behind. */
static char *Copy(const uint8_t *text, size_t n, int terminate)
{
    char *copy = static_cast<char *>(malloc(n + (terminate ? 1 : 0)));
    CHECK(copy != NULL || n == 0);
    if (n > 0)
        memcpy(copy, text, n);
    if (terminate)
        copy[n] = '\0';
    return copy;
}

/* Whether the n bytes at p all hold value; one memcmp, not a loop, to keep
   the harness out of the coverage feedback. */
static int AllAre(const char *p, long long n, uint8_t value)
{
    return n <= 0 || ((uint8_t)p[0] == value && memcmp(p, p + 1, (size_t)n - 1) == 0);
}

/* CopyBounded reads a counted run: a source of count characters or fewer
   is handed over without a terminator, as strncpy may be. */
static void FuzzCopy(const uint8_t *text, size_t length, int capacity, int count)
{
    int counted = count >= 0 && (size_t)count <= length;
    size_t available = counted ? (size_t)count : length;
    char *source = Copy(text, available, !counted);
    char *dest = static_cast<char *>(malloc((size_t)capacity));
    long long wanted = count < 0 ? 0 : (long long)available;
    long long limit = Min(count < 0 ? 0 : count, capacity - 1LL);
    long long kept = Min(wanted, limit);
    bool cut;

    memset(dest, kUntouched, (size_t)capacity);
    cut = qor::CopyBounded(TextBuffer::FromCaller(dest, (size_t)capacity), source, count);
    CHECK(memcmp(dest, text, (size_t)kept) == 0);
    CHECK(AllAre(dest + kept, limit + 1 - kept, 0));  /* zero-filled, terminated */
    CHECK(AllAre(dest + limit + 1, capacity - limit - 1, kUntouched));
    CHECK((cut != 0) == (wanted > capacity - 1LL));
    free(dest);
    free(source);
}

static void FuzzAppend(const uint8_t *start, size_t start_length, const uint8_t *text,
                       size_t length, int capacity, int count)
{
    char *appended = Copy(text, length, 1);
    char *dest = static_cast<char *>(malloc((size_t)capacity));
    long long used = Min((long long)start_length, capacity - 1LL);
    long long wanted = count < 0 ? (long long)length : Min(count, (long long)length);
    long long total = Min(used + wanted, capacity - 1LL);
    bool cut;

    memset(dest, kUntouched, (size_t)capacity);
    memcpy(dest, start, (size_t)used);
    dest[used] = '\0';
    cut = qor::AppendBounded(TextBuffer::FromCaller(dest, (size_t)capacity), appended, count);
    CHECK(memcmp(dest, start, (size_t)used) == 0);
    CHECK(memcmp(dest + used, text, (size_t)(total - used)) == 0);
    CHECK(dest[total] == '\0');
    CHECK(AllAre(dest + total + 1, capacity - total - 1, kUntouched));
    CHECK((cut != 0) == (used + wanted > capacity - 1LL));
    free(dest);
    free(appended);
}

/* The count is the precision of "%.*s"; a negative one takes all. */
static void FuzzFormat(const uint8_t *text, size_t length, int capacity, int count)
{
    char *source = Copy(text, length, 1);
    char *dest = static_cast<char *>(malloc((size_t)capacity));
    long long wanted = count < 0 ? (long long)length : Min(count, (long long)length);
    long long kept = Min(wanted, capacity - 1LL);
    bool cut;

    memset(dest, kUntouched, (size_t)capacity);
    cut = qor::FormatBounded(TextBuffer::FromCaller(dest, (size_t)capacity), "%.*s", count,
                             source);
    CHECK(memcmp(dest, text, (size_t)kept) == 0);
    CHECK(dest[kept] == '\0');
    CHECK((cut != 0) == (wanted > capacity - 1LL));
    free(dest);
    free(source);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *text = data + kHeader, *start = NULL;
    size_t rest, length, start_length = 0;
    unsigned mode, raw_capacity, raw_count;
    int capacity, count;

    if (size < kHeader)
        return 0;
    mode = data[0];
    raw_capacity = data[1] | (unsigned)data[2] << 8;
    raw_count = data[3] | (unsigned)data[4] << 8 | (unsigned)data[5] << 16;
    rest = size - kHeader;
    if (mode % 3 == 1) {
        const uint8_t *zero = static_cast<const uint8_t *>(memchr(text, 0, rest));
        start = text;
        start_length = zero != NULL ? (size_t)(zero - text) : rest;
        text += zero != NULL ? start_length + 1 : rest;
        rest -= zero != NULL ? start_length + 1 : rest;
    }
    length = strnlen((const char *)text, rest);

    /* Sizes near the texts' own lengths (the edges), or anywhere. */
    if (mode & 0x80)
        capacity = 1 + (int)(raw_capacity % (start_length + length + 3));
    else
        capacity = 1 + (int)raw_capacity;
    if (raw_count >= 0xFFFF00)
        count = INT_MAX - (int)(0xFFFFFF - raw_count);
    else if (mode & 0x40)
        count = (int)(raw_count % (length + 3)) - 1;
    else
        count = (int)raw_count - 16;

    switch (mode % 3) {
    case 0: FuzzCopy(text, length, capacity, count); break;
    case 1: FuzzAppend(start, start_length, text, length, capacity, count); break;
    default: FuzzFormat(text, length, capacity, count); break;
    }
    return 0;
}
