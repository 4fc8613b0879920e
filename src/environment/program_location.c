/* The program that opens a kind of document, as the shell associates it. */
#include "QorKmu01.h"

#include <shellapi.h>

#include "environment/environment.h"
#include "frame/frame.h"

enum {
    kProbeCreateFailed = 2,
    kExtensionChars = 4
};

int LocateAssociatedProgram(const char *extension, char *result)
{
    char folder[kTempFolderCapacity];
    char probe[kTextCapacity];
    char found[MAX_PATH];  /* FindExecutableA writes up to MAX_PATH bytes */
    DWORD length;
    HANDLE file;

    /* A folder that does not fit is reported by the size it needs, with
       nothing written: that counts as no temp folder, like a failure. */
    length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        CopyBounded(folder, "c:\\", sizeof folder, 3);

    /* At most 229 + 1 + 9 + 4 characters: always fits. */
    CopyBounded(probe, folder, sizeof probe, TextLength(folder));
    if (probe[0] == '\0' || probe[TextLength(probe) - 1] != '\\')
        AppendBounded(probe, sizeof probe, "\\", -1);
    AppendBounded(probe, sizeof probe, "tmpqor$$.", -1);
    AppendBounded(probe, sizeof probe, extension, kExtensionChars);

    /* An empty file of the extension: the shell needs one that exists. */
    file = CreateFileA(probe, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return kProbeCreateFailed;
    CloseHandle(file);

    found[0] = '\0';
    FindExecutableA(probe, folder, found);
    DeleteFileA(probe);
    found[sizeof found - 1] = '\0';
    /* A path cut to fit would name another file: hand back none instead. */
    if (CopyBounded(result, found, kTextCapacity, TextLength(found)))
        result[0] = '\0';
    return 0;
}

static LONG LocateInto(const char *extension, BSTR *result)
{
    char path[kTextCapacity];
    int code;

    SetResultString(result, NULL, 0);
    code = LocateAssociatedProgram(extension, path);
    if (code == 0)
        SetResultText(result, path);
    return code;
}

LONG __stdcall QorLocateWord(BSTR *result)
{
    return LocateInto(".doc", result);
}

LONG __stdcall QorLocateLotusWordPro(BSTR *result)
{
    return LocateInto(".lwp", result);
}
