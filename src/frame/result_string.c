/* The caller's result string: an OLE Automation string of ANSI bytes. */
#include "frame.h"

void SetResultString(BSTR *slot, const char *text, UINT length)
{
    if (slot == NULL)
        return;
    SysFreeString(*slot);
    /* SysAllocStringByteLen keeps the bytes as they are; with length 0 it
       returns an allocated empty string and reads nothing from text. */
    *slot = SysAllocStringByteLen(length > 0 ? text : NULL, length);
}

void SetResultText(BSTR *slot, const char *text)
{
    SetResultString(slot, text, (UINT)TextLength(text));
}
