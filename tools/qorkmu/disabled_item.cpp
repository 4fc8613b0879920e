// Word's disabled items, decoded from their bytes alone.
#include "disabled_item.h"

namespace qorkmu {

namespace {

constexpr size_t kHeader = 12;

uint32_t Number(const unsigned char *data, size_t offset) {
    return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
           uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
}

// The text of bytes at offset, known to lie within the value: its units
// but the last, which must be the terminator and the only one.
ItemFault ReadText(const unsigned char *data, size_t offset, uint32_t bytes, ItemText *text) {
    const size_t units = bytes / 2;
    if (ItemUnit(data, offset + 2 * (units - 1)) != 0) return ItemFault::kUnterminated;
    for (size_t i = 0; i + 1 < units; i++)
        if (ItemUnit(data, offset + 2 * i) == 0) return ItemFault::kTerminatorInside;
    text->offset = offset;
    text->units = units - 1;
    return ItemFault::kDecoded;
}

}  // namespace

DisabledItem DecodeDisabledItem(const unsigned char *data, size_t size) {
    DisabledItem item;
    if (data == nullptr || size < kHeader) return item;
    item.kind = Number(data, 0);
    item.path_bytes = Number(data, 4);
    item.name_bytes = Number(data, 8);
    const size_t room = size - kHeader;
    if (item.path_bytes == 0 || item.path_bytes % 2 != 0 || item.name_bytes == 0 ||
        item.name_bytes % 2 != 0) {
        item.fault = ItemFault::kOddLength;
        return item;
    }
    // Compared with the room left, never added: the numbers may be near
    // 2^32, and a sum could wrap.
    if (item.path_bytes > room) {
        item.fault = ItemFault::kPathPastEnd;
        return item;
    }
    if (item.name_bytes > room - item.path_bytes) {
        item.fault = ItemFault::kNamePastEnd;
        return item;
    }
    item.fault = ReadText(data, kHeader, item.path_bytes, &item.path);
    if (item.fault == ItemFault::kDecoded)
        item.fault = ReadText(data, kHeader + item.path_bytes, item.name_bytes, &item.name);
    return item;
}

}  // namespace qorkmu
