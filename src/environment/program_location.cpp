#include "environment/program_location.h"

#include <shellapi.h>

#include "QorKmu01.h"
#include "environment/probe_file.h"
#include "environment/probe_folder.h"
#include "frame/ansi_path.h"
#include "frame/result_string.h"

namespace qor {
namespace {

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

    FindProbeFolder(folder);

    // An empty file of the extension: the shell needs one that exists. No
    // handle of it is open while the shell looks: one that opens the file
    // without sharing delete would be refused, and answer no program.
    Probe probe;
    if (!CreateProbe(probe, folder, extension))
        return QOR_PROBE_FAILED;
    ProbeRemoval removal(&probe);

    // The program's path in UTF-16, handed on as the ANSI code page spells
    // it or by its short name; the probe's name is ASCII or ANSI already.
    // The probe goes by its full path and no default folder: given one, the
    // shell makes it the process's current folder for the time of the call.
    wchar_t wide_probe[kTextCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, probe.path, -1, wide_probe, kTextCapacity) == 0)
        return QOR_PROBE_FAILED;
    wchar_t found[MAX_PATH];  // FindExecutableW writes up to MAX_PATH characters
    found[0] = L'\0';
    FindExecutableW(wide_probe, nullptr, found);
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
