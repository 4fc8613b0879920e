#include "environment/program_location.h"

#include <shellapi.h>

#include "QorKmu01.h"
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
    char folder[kTempFolderCapacity];
    char probe[kTextCapacity];
    char found[MAX_PATH];  // FindExecutableA writes up to MAX_PATH bytes

    // A folder that does not fit is reported by the size it needs, with
    // nothing written: that counts as no temp folder, like a failure.
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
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

    found[0] = '\0';
    FindExecutableA(probe, folder, found);
    found[sizeof found - 1] = '\0';
    // A path cut to fit would name another file: hand back none instead.
    if (CopyBounded(result, found, TextLength(found)))
        result[0] = '\0';
    return 0;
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
