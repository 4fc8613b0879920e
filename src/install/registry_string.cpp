#include "install/registry_string.h"

#include "frame/ansi_path.h"
#include "frame/capacities.h"
#include "frame/path_text.h"
#include "frame/registry_text.h"
#include "frame/resources.h"

namespace qor {
namespace {

bool ReadWideValue(HKEY key, const char *name, wchar_t (&wide)[kTextCapacity + 1]);

// The value name of key, of type REG_EXPAND_SZ, expanded as the system
// expands it: read again in UTF-16, expanded there, then in the ANSI form
// of every path (its short name where the code page cannot spell it).
// Returns 0, ERROR_MORE_DATA when the expanded text passes 255 characters
// or the buffer, or the error of the read or the spelling.
LONG ExpandRegistryPath(HKEY key, const char *name, TextBuffer buffer)
{
    wchar_t wide[kTextCapacity + 1];
    wchar_t expanded[kTextCapacity];

    if (!ReadWideValue(key, name, wide))
        return ERROR_FILE_NOT_FOUND;
    const DWORD needed = ExpandEnvironmentStringsW(wide, expanded, kTextCapacity);
    if (needed == 0) {
        const LONG error = LONG(GetLastError());
        return error != 0 ? error : LONG(ERROR_INVALID_DATA);
    }
    if (needed > DWORD(kTextCapacity))
        return ERROR_MORE_DATA;
    // Held to the rule before the file system is asked for a short name:
    // the characters the rule looks at are ASCII, which every code page
    // spells as they are.
    char probe[2 * kTextCapacity];
    if (WideCharToMultiByte(CP_ACP, 0, expanded, -1, probe, sizeof probe, nullptr, nullptr) == 0)
        return ERROR_MORE_DATA;
    if (!NamesAFolder(probe))
        return ERROR_BAD_PATHNAME;
    const LONG code = AnsiPathFromWide(expanded, buffer);
    return code == ERROR_INSUFFICIENT_BUFFER ? LONG(ERROR_MORE_DATA) : code;
}

LONG ReadOpenKey(HKEY hive, REGSAM view, const char *key, const char *name, TextBuffer buffer,
                 bool path)
{
    buffer.data()[0] = '\0';
    HKEY opened;
    LONG code = RegOpenKeyExA(hive, key, 0, KEY_ALL_ACCESS | view, &opened);
    if (code != ERROR_SUCCESS)
        return code;
    RegistryKey owned(opened);
    DWORD type = REG_NONE, size = DWORD(buffer.capacity());
    code = RegQueryValueExA(owned.get(), name, nullptr, &type,
                            reinterpret_cast<BYTE *>(buffer.data()), &size);
    if (code == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
        code = ERROR_DATATYPE_MISMATCH;
    if (code == ERROR_SUCCESS)
        code = TerminateRegistryText(buffer, size);
    // A relative text would name a folder below the current one or the
    // drive's root; a line break would forge a second line of KM40.INI.
    // A REG_EXPAND_SZ folder is looked at once expanded.
    if (code == ERROR_SUCCESS && path && type == REG_EXPAND_SZ)
        code = ExpandRegistryPath(owned.get(), name, buffer);
    else if (code == ERROR_SUCCESS && path && NamesAFolder(buffer.data()))
        code = SpellRegistryPath(owned.get(), name, buffer);
    if (code == ERROR_SUCCESS && path && !NamesAFolder(buffer.data()))
        code = ERROR_BAD_PATHNAME;
    if (code != ERROR_SUCCESS)
        buffer.data()[0] = '\0';
    return code;
}

}  // namespace

LONG ReadRegistryString(HKEY hive, REGSAM view, const char *key, const char *name,
                        TextBuffer buffer)
{
    return ReadOpenKey(hive, view, key, name, buffer, false);
}

LONG ReadRegistryPath(HKEY hive, REGSAM view, const char *key, const char *name,
                      TextBuffer buffer)
{
    return ReadOpenKey(hive, view, key, name, buffer, true);
}

namespace {

// The value name of key read again in UTF-16 into wide (kTextCapacity + 1
// characters: as many as the ANSI text's bytes), terminated; false when it
// cannot be read so.
bool ReadWideValue(HKEY key, const char *name, wchar_t (&wide)[kTextCapacity + 1])
{
    wchar_t wide_name[kValueNameCapacity];
    DWORD type = REG_NONE, size = kTextCapacity * sizeof(wchar_t);

    // The names are the library's own ASCII ones.
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide_name, kValueNameCapacity) == 0
        || RegQueryValueExW(key, wide_name, nullptr, &type, reinterpret_cast<BYTE *>(wide),
                            &size) != ERROR_SUCCESS) {
        wide[0] = L'\0';
        return false;
    }
    wide[size / sizeof(wchar_t)] = L'\0';
    return true;
}

}  // namespace

LONG SpellRegistryPath(HKEY key, const char *name, TextBuffer buffer)
{
    wchar_t wide[kTextCapacity + 1];

    // A value that cannot be read again as it was is kept as read.
    if (!ReadWideValue(key, name, wide) || SpelledInAnsi(wide))
        return 0;
    return AnsiPathFromWide(wide, buffer);
}

LONG ReadRegistryWide(HKEY hive, REGSAM view, const char *key, const char *name,
                      wchar_t (&wide)[kTextCapacity + 1])
{
    wide[0] = L'\0';
    HKEY opened;
    const LONG code = RegOpenKeyExA(hive, key, 0, KEY_ALL_ACCESS | view, &opened);
    if (code != ERROR_SUCCESS)
        return code;
    RegistryKey owned(opened);
    return ReadWideValue(owned.get(), name, wide) ? 0 : LONG(ERROR_FILE_NOT_FOUND);
}

}  // namespace qor
