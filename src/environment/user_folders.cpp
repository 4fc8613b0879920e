#include "environment/user_folders.h"

#include <shlobj.h>

#include "QorKmu01.h"
#include "frame/ansi_path.h"
#include "frame/bounded_text.h"
#include "frame/resources.h"

namespace qor {
namespace {

constexpr char kWordStartup[] = "Microsoft\\Word\\Startup";
constexpr char kWordFolder[] = "Microsoft\\Word";

// The folder's path, one backslash, then tail (may be empty).
LONG ComposeAppDataPath(HWND owner, const char *tail, char (&buffer)[kTextCapacity])
{
    buffer[0] = '\0';
    LPITEMIDLIST received = nullptr;
    const HRESULT lookup = SHGetSpecialFolderLocation(owner, CSIDL_APPDATA, &received);
    ItemList items(received);  // also a list that a failed lookup left
    if (lookup != S_OK)
        return LONG(lookup);

    // Read in UTF-16, so that a folder whose name the ANSI code page cannot
    // spell is still found: it is handed on by its short name.
    wchar_t wide[MAX_PATH];  // the shell may write up to MAX_PATH characters
    wide[0] = L'\0';
    const BOOL read = SHGetPathFromIDListW(items.get(), wide);
    wide[MAX_PATH - 1] = L'\0';
    if (!read || wide[0] == L'\0')
        return LONG(E_FAIL);  // a folder outside the file system
    char folder[MAX_PATH];
    const LONG spelled = AnsiPathFromWide(wide, folder);
    if (spelled == ERROR_NO_UNICODE_TRANSLATION)
        return LONG(HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION));

    // A path cut to fit would name another folder.
    if (spelled != 0 || AppendBounded(buffer, folder) || AppendBounded(buffer, "\\")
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

LONG GetWordUserFolderPath(HWND owner, char (&buffer)[kTextCapacity])
{
    return ComposeAppDataPath(owner, kWordFolder, buffer);
}

}  // namespace qor
