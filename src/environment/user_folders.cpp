#include "environment/user_folders.h"

#include <shlobj.h>

#include "QorKmu01.h"
#include "frame/bounded_text.h"
#include "frame/resources.h"
#include "frame/result_string.h"

namespace qor {
namespace {

constexpr char kWordStartup[] = "Microsoft\\Word\\Startup";

// The folder's path, one backslash, then tail (may be empty).
LONG ComposeAppDataPath(HWND owner, const char *tail, char (&buffer)[kTextCapacity])
{
    buffer[0] = '\0';
    LPITEMIDLIST received = nullptr;
    const HRESULT lookup = SHGetSpecialFolderLocation(owner, CSIDL_APPDATA, &received);
    ItemList items(received);  // also a list that a failed lookup left
    if (lookup != S_OK)
        return LONG(lookup);

    char folder[MAX_PATH];  // the shell may write up to MAX_PATH bytes
    folder[0] = '\0';
    const BOOL read = SHGetPathFromIDListA(items.get(), folder);
    folder[sizeof folder - 1] = '\0';
    if (!read || folder[0] == '\0')
        return LONG(E_FAIL);  // a folder outside the file system

    // A path cut to fit would name another folder.
    if (AppendBounded(buffer, folder) || AppendBounded(buffer, "\\")
        || AppendBounded(buffer, tail)) {
        buffer[0] = '\0';
        return QOR_E_PATH_TOO_LONG;
    }
    return 0;
}

}  // namespace

LONG GetUserAppDataPath(HWND owner, char (&buffer)[kTextCapacity])
{
    return ComposeAppDataPath(owner, "", buffer);
}

LONG GetWordUserStartupPath(HWND owner, char (&buffer)[kTextCapacity])
{
    return ComposeAppDataPath(owner, kWordStartup, buffer);
}

}  // namespace qor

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
    // A buffer that may not hold every path is left exactly as it was; 0
    // still means success here, as callers have always read it.
    if (capacity < kTextCapacity)
        return 0;
    char path[kTextCapacity];
    const LONG code = GetUserAppDataPath(nullptr, path);
    if (buffer != nullptr)
        CopyBounded(TextBuffer::FromCaller(buffer, size_t(capacity)), path, TextLength(path));
    return code;
}
