// The user's application-data folder handed to the caller.
#include "QorKmu01.h"

#include "environment/user_folders.h"
#include "frame/bounded_text.h"
#include "frame/result_string.h"

using namespace qor;

LONG __stdcall QorGetUserDataPath(BSTR *result)
{
    char path[kTextCapacity];

    SetResultString(result, nullptr, 0);
    const LONG code = GetUserAppDataPath(nullptr, path);
    if (code == 0)
        SetResultText(result, path);
    return code;
}

LONG __stdcall QorGetUserDataPathA(LPSTR buffer, LONG capacity)
{
    if (buffer == nullptr)
        return E_POINTER;
    // A buffer that may not hold every path is refused before the lookup,
    // but left with a text a caller can look for the terminator of.
    if (capacity < kTextCapacity) {
        if (capacity >= 1)
            buffer[0] = '\0';
        return QOR_E_PATH_TOO_LONG;
    }
    char path[kTextCapacity];
    const LONG code = GetUserAppDataPath(nullptr, path);
    CopyBounded(TextBuffer::FromCaller(buffer, size_t(capacity)), path, TextLength(path));
    return code;
}
