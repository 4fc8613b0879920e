#include "environment/program_location.h"

#include <shellapi.h>

#include "QorKmu01.h"
#include "frame/ansi_path.h"
#include "frame/bounded_text.h"
#include "frame/resources.h"
#include "frame/result_string.h"

namespace qor {
namespace {

constexpr int kExtensionChars = 4;

LONG LocateInto(const char *extension, BSTR *result)
{
    char path[kTextCapacity];

    SetResultString(result, nullptr, 0);
    const LONG code = LocateAssociatedProgram(extension, path);
    if (code == 0)
        SetResultText(result, path);
    return code;
}

}  // namespace

LONG LocateAssociatedProgram(const char *extension, char (&result)[kTextCapacity])
{
    wchar_t wide[MAX_PATH + 1];  // GetTempPathW writes up to MAX_PATH + 1 characters
    char folder[kTempFolderCapacity];
    char probe[kTextCapacity];

    // Read in UTF-16, so that a folder whose name the ANSI code page cannot
    // spell is used by its short name. One that does not fit, or cannot be
    // spelled at all, counts as no temp folder, like a failure.
    const DWORD length = GetTempPathW(MAX_PATH + 1, wide);
    if (length == 0 || length > MAX_PATH || AnsiPathFromWide(wide, folder) != 0)
        CopyBounded(folder, "c:\\", 3);

    // At most 229 + 1 + 9 + 4 characters: always fits.
    CopyBounded(probe, folder, TextLength(folder));
    if (probe[0] == '\0' || probe[TextLength(probe) - 1] != '\\')
        AppendBounded(probe, "\\");
    AppendBounded(probe, "tmpqor$$.");
    AppendBounded(probe, extension, kExtensionChars);

    // An empty file of the extension: the shell needs one that exists. Its
    // handle is closed before the shell opens it by name; the file itself
    // is deleted on every path out.
    FileHandle file(CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.held())
        return QOR_PROBE_FAILED;
    TransientFile probe_file(probe);
    file.Close();

    // The program's path in UTF-16, handed on as the ANSI code page spells
    // it or by its short name; the probe's names are ASCII or ANSI already.
    wchar_t wide_probe[kTextCapacity];
    wchar_t wide_folder[kTempFolderCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, probe, -1, wide_probe, kTextCapacity) == 0
        || MultiByteToWideChar(CP_ACP, 0, folder, -1, wide_folder, kTempFolderCapacity) == 0)
        return QOR_PROBE_FAILED;
    wchar_t found[MAX_PATH];  // FindExecutableW writes up to MAX_PATH characters
    found[0] = L'\0';
    FindExecutableW(wide_probe, wide_folder, found);
    found[MAX_PATH - 1] = L'\0';
    // A path cut to fit would name another file: hand back none instead.
    const LONG spelled = AnsiPathFromWide(found, result);
    return spelled == ERROR_NO_UNICODE_TRANSLATION ? spelled : 0;
}

}  // namespace qor

LONG __stdcall QorLocateWord(BSTR *result)
{
    return qor::LocateInto(".doc", result);
}

LONG __stdcall QorLocateLotusWordPro(BSTR *result)
{
    return qor::LocateInto(".lwp", result);
}
