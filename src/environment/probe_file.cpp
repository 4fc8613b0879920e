#include "environment/probe_file.h"

#include <winternl.h>

#include "frame/bounded_text.h"
#include "frame/path_text.h"
#include "frame/resources.h"
#include "frame/system_library.h"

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

// Each handle of the probe's: delete access to remove it, attribute access
// to read which file it is; no data access, and everything shared.
constexpr DWORD kProbeAccess = DELETE | FILE_READ_ATTRIBUTES;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A program that holds the probe open without sharing delete (a scanner, a
// shell thread still reading) refuses the open to delete it: tried this
// often, this far apart, about 100 ms in all.
constexpr int kRemoveTries = 20;
constexpr DWORD kRemovePauseMs = 5;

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

bool ReadIdentity(HANDLE file, FileIdentity &identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information))
        return false;
    identity.volume = information.dwVolumeSerialNumber;
    identity.index_high = information.nFileIndexHigh;
    identity.index_low = information.nFileIndexLow;
    return true;
}

bool SameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.volume == b.volume && a.index_high == b.index_high && a.index_low == b.index_low;
}

// Has the open file deleted when its last handle closes. Not by
// FILE_FLAG_DELETE_ON_CLOSE at the open: that deletion cannot be withdrawn
// once the file turns out to be someone else's. Through ntdll, which every
// process has loaded: SetFileInformationByHandle came only with Vista.
bool MarkForDeletion(HANDLE file)
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr)
        return false;
    const auto set_information =
        EntryPoint<decltype(&NtSetInformationFile)>(ntdll, "NtSetInformationFile");
    if (set_information == nullptr)
        return false;
    FILE_DISPOSITION_INFORMATION disposition;
    disposition.DoDeleteFile = TRUE;
    IO_STATUS_BLOCK status;
    return NT_SUCCESS(set_information(file, &status, &disposition, sizeof disposition,
                                      FileDispositionInformation));
}

// Opens what is at path now, a link itself rather than what it names.
HANDLE OpenToRemove(const char *path)
{
    for (int attempt = 1;; attempt++) {
        HANDLE file = CreateFileA(path, kProbeAccess, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION
            || attempt == kRemoveTries)
            return file;
        Sleep(kRemovePauseMs);
    }
}

}  // namespace

// CREATE_NEW never opens what is at a name already, a file, a link or a
// folder of someone else's: that name is passed over.
bool CreateProbe(Probe &probe, const char *folder, const char *extension)
{
    for (int attempt = 0; attempt < kProbeAttempts; attempt++) {
        ComposeProbePath(probe.path, folder, extension, attempt);
        FileHandle file(CreateFileA(probe.path, kProbeAccess, kShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
        if (file.held()) {
            if (ReadIdentity(file.get(), probe.made))
                return true;
            // It could not be told from another file later: it goes now,
            // through the one handle sure to name it.
            MarkForDeletion(file.get());
            return false;
        }
        // Something is in the way (a folder may also answer 5); any other
        // failure is the folder's own, the same for every name.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS
            && error != ERROR_ACCESS_DENIED)
            break;
    }
    return false;
}

void RemoveProbe(const Probe &probe)
{
    FileHandle file(OpenToRemove(probe.path));
    FileIdentity found;
    if (file.held() && ReadIdentity(file.get(), found) && SameFile(found, probe.made))
        MarkForDeletion(file.get());
}

}  // namespace qor
