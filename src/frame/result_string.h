// The caller's result string: an OLE Automation string of ANSI bytes.
#ifndef QOR_FRAME_RESULT_STRING_H
#define QOR_FRAME_RESULT_STRING_H

#include <windows.h>
#include <oleauto.h>

namespace qor {

// Frees the string in *slot and stores a new one holding exactly length
// bytes of text (no conversion). Length 0 stores an allocated empty string
// and reads nothing from text. When the allocation fails the slot receives
// the null string. A null slot is left alone.
void SetResultString(BSTR *slot, const char *text, UINT length);

// SetResultString with the terminated text's own length.
void SetResultText(BSTR *slot, const char *text);

}  // namespace qor

#endif
