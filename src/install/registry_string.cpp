#include "install/registry_string.h"

#include "frame/registry_text.h"
#include "frame/resources.h"

namespace qor {

LONG ReadRegistryString(HKEY hive, REGSAM view, const char *key, const char *name,
                        TextBuffer buffer)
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
    if (code != ERROR_SUCCESS)
        buffer.data()[0] = '\0';
    return code;
}

}  // namespace qor
