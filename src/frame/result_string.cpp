#include "frame/result_string.h"

#include "frame/bounded_text.h"

namespace qor {

void SetResultString(BSTR *slot, const char *text, UINT length)
{
    if (slot == nullptr)
        return;
    SysFreeString(*slot);
    // SysAllocStringByteLen keeps the bytes as they are; with length 0 it
    // returns an allocated empty string and reads nothing from text.
    *slot = SysAllocStringByteLen(length > 0 ? text : nullptr, length);
}

void SetResultText(BSTR *slot, const char *text)
{
    SetResultString(slot, text, UINT(TextLength(text)));
}

}  // namespace qor
