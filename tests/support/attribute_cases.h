// The attributes a shipped file may carry that keep Windows from replacing
// a copy of it: the cases the copy tests go through.
#pragma once

#include <windows.h>

namespace qor {

struct AttributeCase {
    const char *name;
    DWORD attributes;
};

inline constexpr AttributeCase kRefusingAttributeCases[] = {
    {"read-only", FILE_ATTRIBUTE_READONLY},
    {"hidden", FILE_ATTRIBUTE_HIDDEN},
    {"read-only, hidden and system",
     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
};

}  // namespace qor
