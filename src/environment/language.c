/* The language abbreviation of the user's Windows regional settings. */
#include "QorKmu01.h"

#include "environment/environment.h"
#include "frame/frame.h"

LONG ReadWindowsLanguage(char *buffer, int capacity)
{
    HKEY key;
    DWORD type, size;
    LONG code;

    /* The default stands in for a missing entry, so the registry is read
       only for an entry that exists and is empty. */
    if (GetProfileStringA("intl", "sLanguage", "enu", buffer, (DWORD)capacity) > 0)
        return 0;
    buffer[0] = '\0';
    code = RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\International", &key);
    if (code != ERROR_SUCCESS)
        return code;
    size = (DWORD)capacity;
    code = RegQueryValueExA(key, "sLanguage", NULL, &type, (BYTE *)buffer, &size);
    RegCloseKey(key);
    if (code != ERROR_SUCCESS) {
        buffer[0] = '\0';
        return code;
    }
    /* The value's type is not examined: whatever it holds is taken as text,
       but only as a terminated text within the buffer. */
    return TerminateRegistryText(buffer, (unsigned long)capacity, size);
}

LONG __stdcall QorGetWindowsLanguage(BSTR *result)
{
    char language[kLanguageCapacity];
    LONG code;

    SetResultString(result, NULL, 0);
    code = ReadWindowsLanguage(language, sizeof language);
    if (code == 0)
        SetResultText(result, language);
    return code;
}
