/* One registry text read into a buffer that is emptied first. */
#include "frame/frame.h"
#include "install/install.h"

LONG ReadRegistryString(HKEY hive, const char *key, const char *name, char *buffer,
                        DWORD capacity)
{
    HKEY opened;
    DWORD type = REG_NONE, size = capacity;
    LONG code;

    buffer[0] = '\0';
    code = RegOpenKeyExA(hive, key, 0, KEY_ALL_ACCESS, &opened);
    if (code != ERROR_SUCCESS)
        return code;
    code = RegQueryValueExA(opened, name, NULL, &type, (BYTE *)buffer, &size);
    RegCloseKey(opened);
    if (code == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
        code = ERROR_DATATYPE_MISMATCH;
    if (code == ERROR_SUCCESS)
        code = TerminateRegistryText(buffer, capacity, size);
    if (code != ERROR_SUCCESS)
        buffer[0] = '\0';
    return code;
}
