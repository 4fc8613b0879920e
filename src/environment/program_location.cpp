#include "environment/program_location.h"

#include <shellapi.h>

#include "QorKmu01.h"
#include "frame/ansi_path.h"
#include "frame/bounded_text.h"
#include "frame/path_text.h"
#include "frame/resources.h"
#include "frame/result_string.h"

namespace qor {
namespace {

constexpr int kExtensionChars = 4;

// The probe's name: "tmpqor", the process and the thread (7 base-32 digits
// each, any 32-bit number), the attempt (one digit), then the extension.
// No other call running now, in any process, picks the same name. With a
// folder text of 229 characters the longest path is 229 + 1 + 21 + 4 = 255.
constexpr char kProbeStem[] = "tmpqor";
constexpr char kBase32Digits[] = "0123456789abcdefghijklmnopqrstuv";
constexpr int kIdDigits = 7;
constexpr int kProbeAttempts = 32;  // the names one digit gives

// Appends the last digits base-32 digits of value, most significant first.
void AppendBase32(char (&probe)[kTextCapacity], DWORD value, int digits)
{
    char text[kIdDigits + 1];

    text[digits] = '\0';
    for (int i = digits - 1; i >= 0; i--, value >>= 5)
        text[i] = kBase32Digits[value & 31];
    AppendBounded(probe, text);
}

void ComposeProbePath(char (&probe)[kTextCapacity], const char *folder, const char *extension,
                      int attempt)
{
    CopyBounded(probe, folder, TextLength(folder));
    if (!EndsInBackslash(probe))
        AppendBounded(probe, "\\");
    AppendBounded(probe, kProbeStem);
    AppendBase32(probe, GetCurrentProcessId(), kIdDigits);
    AppendBase32(probe, GetCurrentThreadId(), kIdDigits);
    AppendBase32(probe, DWORD(attempt), 1);
    AppendBounded(probe, extension, kExtensionChars);
}

// Creates the probe as a new file under the first free name of its
// attempts. CREATE_NEW never opens what is at a name already, a file, a
// link or a folder of someone else's: that name is passed over. The system
// deletes the file when its handle closes, so exactly the file this call
// made goes, on every path out, even if its name was taken over meanwhile
// or the process ends. The shell may look at it meanwhile: all sharing.
HANDLE CreateProbe(char (&probe)[kTextCapacity], const char *folder, const char *extension)
{
    for (int attempt = 0; attempt < kProbeAttempts; attempt++) {
        ComposeProbePath(probe, folder, extension, attempt);
        HANDLE file = CreateFileA(probe, GENERIC_WRITE | DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE
                                      | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        // Something is in the way (a folder may also answer 5); any other
        // failure is the folder's own, the same for every name.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS
            && error != ERROR_ACCESS_DENIED)
            break;
    }
    return INVALID_HANDLE_VALUE;
}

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

    // An empty file of the extension: the shell needs one that exists.
    FileHandle file(CreateProbe(probe, folder, extension));
    if (!file.held())
        return QOR_PROBE_FAILED;

    // The program's path in UTF-16, handed on as the ANSI code page spells
    // it or by its short name; the probe's name is ASCII or ANSI already.
    // The probe goes by its full path and no default folder: given one, the
    // shell makes it the process's current folder for the time of the call.
    wchar_t wide_probe[kTextCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, probe, -1, wide_probe, kTextCapacity) == 0)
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
