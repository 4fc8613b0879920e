/* The user's application-data folder and Word's per-user startup folder. */
#include "QorKmu01.h"

#include <shlobj.h>

#include "environment/environment.h"
#include "frame/frame.h"

static const char kWordStartup[] = "Microsoft\\Word\\Startup";

/* The folder's path, one backslash, then tail (may be empty), into buffer
   (kTextCapacity bytes, or null), which is emptied before anything else. */
static LONG ComposeAppDataPath(HWND owner, const char *tail, char *buffer)
{
    LPITEMIDLIST items = NULL;
    char folder[MAX_PATH];  /* the shell may write up to MAX_PATH bytes */
    char path[kTextCapacity];
    HRESULT lookup;
    BOOL read;

    if (buffer != NULL)
        buffer[0] = '\0';
    lookup = SHGetSpecialFolderLocation(owner, CSIDL_APPDATA, &items);
    if (lookup != S_OK) {
        if (items != NULL)
            CoTaskMemFree(items);
        return (LONG)lookup;
    }
    folder[0] = '\0';
    read = SHGetPathFromIDListA(items, folder);
    CoTaskMemFree(items);
    folder[sizeof folder - 1] = '\0';
    if (!read || folder[0] == '\0')
        return (LONG)E_FAIL;  /* a folder outside the file system */

    /* A path cut to fit would name another folder. */
    path[0] = '\0';
    if (AppendBounded(path, sizeof path, folder, -1)
        || AppendBounded(path, sizeof path, "\\", -1)
        || AppendBounded(path, sizeof path, tail, -1))
        return QOR_E_PATH_TOO_LONG;
    if (buffer != NULL)
        CopyBounded(buffer, path, kTextCapacity, TextLength(path));
    return 0;
}

LONG GetUserAppDataPath(HWND owner, char *buffer)
{
    return ComposeAppDataPath(owner, "", buffer);
}

LONG GetWordUserStartupPath(HWND owner, char *buffer)
{
    return ComposeAppDataPath(owner, kWordStartup, buffer);
}

LONG __stdcall QorGetUserDataPath(BSTR *result)
{
    char path[MAX_PATH];
    LONG code;

    SetResultString(result, NULL, 0);
    code = GetUserAppDataPath(NULL, path);
    if (code == 0)
        SetResultText(result, path);
    return code;
}

LONG __stdcall QorGetUserDataPathA(LPSTR buffer, LONG capacity)
{
    /* A buffer that may not hold every path is left exactly as it was; 0
       still means success here, as callers have always read it. */
    if (capacity < kTextCapacity)
        return 0;
    return GetUserAppDataPath(NULL, buffer);
}
