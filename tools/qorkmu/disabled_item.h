// One value of Word's disabled items (Resiliency\DisabledItems), as Word
// writes it: a REG_BINARY of three 32-bit little-endian numbers (the kind of
// item, then the byte lengths of two UTF-16 texts, each with its
// terminator), then the item's path and its name. Read without the system:
// the value is the user's data, and any of its numbers may lie.
#ifndef QORKMU_DISABLED_ITEM_H
#define QORKMU_DISABLED_ITEM_H

#include <stddef.h>
#include <stdint.h>

namespace qorkmu {

// Why a value is not a disabled item; kDecoded when it is.
enum class ItemFault {
    kDecoded,
    kTooShort,         // fewer than the 12 bytes of the three numbers
    kOddLength,        // a text length that is odd, or 0 (no room for a terminator)
    kPathPastEnd,      // the path's length runs past the value's end
    kNamePastEnd,      // the name's length runs past the value's end
    kUnterminated,     // a text that does not end in its terminator
    kTerminatorInside  // a text with a terminator before its end
};

// A text of the value: where its UTF-16 units begin (bytes from the
// value's start) and how many there are, the terminator not counted.
struct ItemText {
    size_t offset = 0, units = 0;
};

struct DisabledItem {
    ItemFault fault = ItemFault::kTooShort;
    uint32_t kind = 0;                   // 1 an add-in, 2 a document, 3 a task pane
    uint32_t path_bytes = 0, name_bytes = 0;  // as the value states them
    ItemText path, name;                 // set when decoded
};

// Decodes the size bytes at data; never reads outside them. Bytes after the
// two texts are let be.
DisabledItem DecodeDisabledItem(const unsigned char *data, size_t size);

// The UTF-16 unit at offset of data (little-endian).
inline uint16_t ItemUnit(const unsigned char *data, size_t offset) {
    return uint16_t(data[offset] | data[offset + 1] << 8);
}

}  // namespace qorkmu

#endif
