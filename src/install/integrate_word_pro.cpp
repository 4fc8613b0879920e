// The add-in installed into Lotus Word Pro for the current user: the
// script copied into its scripts folder, the application file entered in
// its AutoApplication list.
#include "QorKmu01.h"

#include <limits.h>

#include "frame/bounded_text.h"
#include "frame/capacities.h"
#include "frame/path_text.h"
#include "frame/registry_text.h"
#include "frame/resources.h"
#include "frame/result_string.h"
#include "frame/session_turn.h"
#include "frame/text_compare.h"
#include "install/install_report.h"
#include "install/registry_string.h"
#include "install/replaceable_copy.h"

namespace qor {
namespace {

constexpr char kApplPrefix[] = "Appl";
constexpr int kApplPrefixLength = sizeof kApplPrefix - 1;
constexpr int kIconEntryPrefixLength = 9;  // " IconDir="

// Registrations of the user's session take turns with the list: each picks
// the next free number and writes it, and two that looked at once would
// pick the same one. A kernel object of the session (Local\), as the
// user's registry is shared by programs of both bitnesses there; held for
// a bounded time, since a caller that hangs must not stop the others.
constexpr char kListMutexName[] = "Local\\QorKmu01.WordPro.AutoApplication";
constexpr DWORD kListWaitMilliseconds = 5000;

// folder, "\" unless it ends in one (an empty folder gets none: the file
// then lies in the current folder), then file. True when it passes the
// buffer.
bool JoinFolderAndFile(char (&path)[kTextCapacity], const char *folder, const char *file)
{
    const int length = TextLength(folder);

    path[0] = '\0';
    return AppendBounded(path, folder)
        || (length > 0 && !EndsInBackslash(folder) && AppendBounded(path, "\\"))
        || AppendBounded(path, file);
}

// A REG_SZ value of key that names a folder, as a terminated text (by its
// short name where the ANSI code page cannot spell it).
bool ReadFolder(HKEY key, const char *name, char (&data)[kTextCapacity])
{
    DWORD type = REG_NONE, size = sizeof data;

    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size)
            != ERROR_SUCCESS
        || type != REG_SZ)
        return false;
    return TerminateRegistryText(data, size) == 0 && SpellRegistryPath(key, name, data) == 0;
}

// Copies the script into the scripts folder and reads the icon folder.
// Returns 0 or the step that failed.
LONG CopyScriptAndReadIcons(HKEY installed, const char *source, const char *script,
                            char (&icons)[kTextCapacity])
{
    char from[kTextCapacity];
    char to[kTextCapacity];

    // A relative text would put the script into the current folder.
    if (!ReadFolder(installed, "LWPSCRIPTSDIR", to) || !NamesAFolder(to))
        return QOR_WORDPRO_NO_SCRIPTS_FOLDER;
    // The scripts folder is used as read: the name is joined straight to it.
    if (JoinFolderAndFile(from, source, script) || AppendBounded(to, script)
        || !CopyFileA(from, to, FALSE))
        return QOR_WORDPRO_SCRIPT_NOT_COPIED;
    MakeCopyReplaceable(to);
    // A text that names no folder is not read: a line break in it would
    // forge the report.
    if (!ReadFolder(installed, "LWPICONDIR", icons) || !NamesAFolder(icons)) {
        icons[0] = '\0';
        return QOR_WORDPRO_NO_ICON_FOLDER;
    }
    return 0;
}

// The first "Appl" + number from first on that no value of the list holds,
// whatever its type, into name: a value is never written over. Returns 0,
// ERROR_INVALID_DATA when no number is left, or the registry's error code.
LONG FindFreeName(HKEY list, long first, char (&name)[kValueNameCapacity])
{
    for (long number = first;; number++) {
        if (FormatBounded(name, "%s%ld", kApplPrefix, number))
            return ERROR_INVALID_DATA;
        const LONG code = RegQueryValueExA(list, name, nullptr, nullptr, nullptr, nullptr);
        if (code == ERROR_FILE_NOT_FOUND)
            return 0;
        if (code != ERROR_SUCCESS && code != ERROR_MORE_DATA)
            return code;
        if (number == LONG_MAX)
            return ERROR_INVALID_DATA;  // no number above it to take
    }
}

// Enters path in the list unless a REG_SZ value holds it already (letter
// case aside), as "Appl" + one above the greatest number of an Appl value
// (or the first free number above it). Returns 0 or the error code of the
// enumeration or the write.
LONG EnterApplication(HKEY list, const char *path)
{
    char name[kValueNameCapacity];
    char data[kTextCapacity];
    long highest = -1;

    for (DWORD index = 0;; index++) {
        DWORD name_size = sizeof name, data_size = sizeof data, type = REG_NONE;
        const LONG code = RegEnumValueA(list, index, name, &name_size, nullptr, &type,
                                        reinterpret_cast<BYTE *>(data), &data_size);
        if (code == ERROR_NO_MORE_ITEMS)
            break;
        if (code != ERROR_SUCCESS)
            return code;
        if (type != REG_SZ)
            continue;
        if (TerminateRegistryText(data, data_size) == 0 && EqualsIgnoringCase(data, path, IsAnsiLeadByte))
            return 0;
        if (StartsWithIgnoringCase(name, kApplPrefix)) {
            const long number = LeadingNumber(name + kApplPrefixLength);
            if (number > highest)
                highest = number;
        }
    }
    if (highest == LONG_MAX)
        return ERROR_INVALID_DATA;  // no number above it to take
    const LONG code = FindFreeName(list, highest + 1, name);
    if (code != ERROR_SUCCESS)
        return code;
    return RegSetValueExA(list, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(path),
                          DWORD(TextLength(path)) + 1);
}

// EnterApplication while this session's other registrations wait. Returns
// 0, WAIT_TIMEOUT when another held the list past the wait, or an error
// code. Each value that a holder which ended meanwhile wrote was written
// whole.
LONG EnterApplicationInTurn(HKEY list, const char *path)
{
    const SessionTurn turn(kListMutexName, kListWaitMilliseconds);
    if (turn.status() != ERROR_SUCCESS)
        return turn.status();
    return EnterApplication(list, path);
}

// Steps 2 to 10, each key closed as soon as it is done with. Returns 0 or
// the step that failed; status receives the status of its error entry,
// icons the icon folder once step 8 has read it.
LONG RunSteps(const char *source, const char *application, const char *script,
              char (&icons)[kTextCapacity], LONG &status)
{
    HKEY opened;

    status = RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro", &opened);
    if (status != ERROR_SUCCESS)
        return QOR_WORDPRO_NO_WORDPRO_KEY;
    RegistryKey word_pro(opened);
    status = RegOpenKeyA(word_pro.get(), "97.0", &opened);
    word_pro.Close();
    if (status != ERROR_SUCCESS)
        return QOR_WORDPRO_NO_RELEASE_KEY;
    RegistryKey release(opened);

    status = RegOpenKeyA(release.get(), "lwpuser.ini\\InstalledPaths", &opened);
    if (status != ERROR_SUCCESS)
        return QOR_WORDPRO_NO_INSTALLED_PATHS;
    RegistryKey installed(opened);
    const LONG step = CopyScriptAndReadIcons(installed.get(), source, script, icons);
    // For steps 6 to 8 the status reported is that of this close.
    status = installed.Close();
    if (step != 0)
        return step;

    status = RegCreateKeyA(release.get(), "lwpuser.ini\\AutoApplication", &opened);
    if (status != ERROR_SUCCESS)
        return QOR_WORDPRO_NO_APPLICATION_LIST;
    RegistryKey list(opened);
    char path[kTextCapacity];
    status = JoinFolderAndFile(path, source, application) ? LONG(ERROR_FILENAME_EXCED_RANGE)
                                                          : EnterApplicationInTurn(list.get(), path);
    return status != ERROR_SUCCESS ? QOR_WORDPRO_NOT_ENTERED : 0;
}

// The entries behind the version entry, once the outcome is known: the
// icon folder where it was read, then the error entry of a failed step.
void ReportOutcome(InstallReport &report, LONG step, LONG status,
                   const char (&icons)[kTextCapacity])
{
    const bool icons_read = step == 0 || step > QOR_WORDPRO_NO_ICON_FOLDER;
    char error[kTextCapacity];

    error[0] = '\0';
    if (step != 0)
        FormatBounded(error, " Err=%ld-%lX,", (long)step, (unsigned long)status);
    // The icon entry stands whenever it fits beside the error entry that
    // follows it; the error entry is never left out for it.
    if (icons_read
        && TextLength(report) + kIconEntryPrefixLength + TextLength(icons) + TextLength(error)
               < kTextCapacity)
        AppendReportEntry(report, " IconDir=%s", icons);
    AppendReportEntry(report, "%s", error);
}

}  // namespace
}  // namespace qor

using namespace qor;

LONG __stdcall QorIntegrateLotusWordPro(LPCSTR programPath, LPCSTR sourceFolder,
                                        LPCSTR applicationName, LPCSTR scriptName,
                                        BSTR *result)
{
    InstallReport report;
    char icons[kTextCapacity];
    LONG status = 0;

    SetResultString(result, nullptr, 0);
    if (TextLength(programPath) == 0)
        return QOR_WORDPRO_EMPTY_PROGRAM_PATH;
    if (sourceFolder == nullptr)
        sourceFolder = "";
    if (applicationName == nullptr)
        applicationName = "";
    if (scriptName == nullptr)
        scriptName = "";
    FormatBounded(report, "Ver=%04lX", (unsigned long)QorGetTrueVersion(programPath));

    icons[0] = '\0';
    const LONG step = RunSteps(sourceFolder, applicationName, scriptName, icons, status);
    ReportOutcome(report, step, status, icons);
    SetResultText(result, report);
    return step;
}
