#include "install/registry_string.h"

#include "frame/ansi_path.h"
#include "frame/capacities.h"
#include "frame/registry_text.h"
#include "frame/resources.h"

namespace qor {
namespace {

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
    if (code == ERROR_SUCCESS && path)
        code = SpellRegistryPath(owned.get(), name, buffer);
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

LONG SpellRegistryPath(HKEY key, const char *name, TextBuffer buffer)
{
    wchar_t wide_name[kValueNameCapacity];
    wchar_t wide[kTextCapacity + 1];  // as many characters as the ANSI text's bytes
    DWORD type = REG_NONE, size = kTextCapacity * sizeof(wchar_t);

    // The names are the library's own ASCII ones; a value that cannot be
    // read again as it was is kept as read.
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide_name, kValueNameCapacity) == 0
        || RegQueryValueExW(key, wide_name, nullptr, &type, reinterpret_cast<BYTE *>(wide),
                            &size) != ERROR_SUCCESS)
        return 0;
    wide[size / sizeof(wchar_t)] = L'\0';
    if (SpelledInAnsi(wide))
        return 0;
    return AnsiPathFromWide(wide, buffer);
}

}  // namespace qor
