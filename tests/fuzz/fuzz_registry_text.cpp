/* TerminateRegistryText over the bytes a registry read may leave: random
   data in a heap buffer of exactly the capacity, with a random size (also
   past the capacity). Input: capacity (2 bytes), size (4 bytes), a flag byte,
   then the data. Capacity 0 is not fuzzed: every caller passes a fixed
   positive capacity, and an empty buffer could not be emptied. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "frame/registry_text.h"
#include "fuzz_check.h"

using qor::TextBuffer;

constexpr size_t kHeader = 7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    unsigned raw_capacity;
    unsigned long capacity, kept;
    DWORD read_size;  /* 32 bits, as the registry reports sizes */
    char *buffer, *before;
    LONG code;

    if (size < kHeader)
        return 0;
    raw_capacity = data[0] | (unsigned)data[1] << 8;
    read_size = data[2] | (DWORD)data[3] << 8 | (DWORD)data[4] << 16 | (DWORD)data[5] << 24;
    data += kHeader;
    size -= kHeader;
    /* Sizes near the data's own length and the capacity (the edges), or
       anywhere, up to ULONG_MAX. */
    if (data[-1] & 1) {
        capacity = 1 + raw_capacity % (size + 2);
        read_size = DWORD(read_size % (capacity + 2));
    } else {
        capacity = 1 + raw_capacity;
        if (data[-1] & 2)
            read_size = ~read_size;
    }

    buffer = static_cast<char *>(malloc(capacity));
    before = static_cast<char *>(malloc(capacity));
    memset(buffer, 'q', capacity);
    memcpy(buffer, data, size < capacity ? size : capacity);
    memcpy(before, buffer, capacity);
    code = qor::TerminateRegistryText(TextBuffer::FromCaller(buffer, capacity), read_size);

    kept = read_size < capacity ? read_size : capacity;
    if (memchr(before, 0, kept) != NULL) {
        CHECK(code == 0);  /* the text ends at its own zero: left alone */
        CHECK(memcmp(buffer, before, capacity) == 0);
    } else if (kept < capacity) {
        CHECK(code == 0);  /* terminated just behind the data */
        CHECK(buffer[kept] == '\0');
        CHECK(memcmp(buffer, before, kept) == 0);
        CHECK(memcmp(buffer + kept + 1, before + kept + 1, capacity - kept - 1) == 0);
    } else {
        CHECK(code == ERROR_MORE_DATA);  /* no text that fits: emptied */
        CHECK(buffer[0] == '\0');
        CHECK(memcmp(buffer + 1, before + 1, capacity - 1) == 0);
    }
    free(before);
    free(buffer);
    return 0;
}
