/* DecodeDisabledItem over any bytes, in a heap buffer of exactly their size
   (so AddressSanitizer sees a read past the end): a decoded item's texts lie
   within the value, each ends in its terminator and holds no other, and
   the lengths it states are those of the texts. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "disabled_item.h"
#include "fuzz_check.h"

using qorkmu::DecodeDisabledItem;
using qorkmu::DisabledItem;
using qorkmu::ItemFault;
using qorkmu::ItemText;
using qorkmu::ItemUnit;

static void CheckText(const unsigned char *value, size_t size, const ItemText &text,
                      uint32_t bytes)
{
    CHECK(bytes == 2 * (text.units + 1));
    CHECK(text.offset <= size && 2 * (text.units + 1) <= size - text.offset);
    for (size_t i = 0; i < text.units; i++)
        CHECK(ItemUnit(value, text.offset + 2 * i) != 0);
    CHECK(ItemUnit(value, text.offset + 2 * text.units) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    unsigned char *value = static_cast<unsigned char *>(malloc(size ? size : 1));
    if (size) memcpy(value, data, size);
    const DisabledItem item = DecodeDisabledItem(size ? value : nullptr, size);
    if (size < 12) CHECK(item.fault == ItemFault::kTooShort);
    if (item.fault == ItemFault::kDecoded) {
        CHECK(item.path.offset == 12);
        CheckText(value, size, item.path, item.path_bytes);
        CHECK(item.name.offset == 12 + size_t(item.path_bytes));
        CheckText(value, size, item.name, item.name_bytes);
    }
    free(value);
    return 0;
}
