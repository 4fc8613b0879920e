#include "environment/language.h"

#include "QorKmu01.h"
#include "frame/registry_text.h"
#include "frame/resources.h"
#include "frame/result_string.h"

namespace qor {

LONG ReadWindowsLanguage(char (&buffer)[kLanguageCapacity])
{
    // The default stands in for a missing entry, so the registry is read
    // only for an entry that exists and is empty.
    if (GetProfileStringA("intl", "sLanguage", "enu", buffer, sizeof buffer) > 0)
        return 0;
    buffer[0] = '\0';
    HKEY opened;
    LONG code = RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\International", &opened);
    if (code != ERROR_SUCCESS)
        return code;
    RegistryKey key(opened);
    DWORD type, size = sizeof buffer;
    code = RegQueryValueExA(key.get(), "sLanguage", nullptr, &type,
                            reinterpret_cast<BYTE *>(buffer), &size);
    if (code != ERROR_SUCCESS) {
        buffer[0] = '\0';
        return code;
    }
    // The value's type is not examined: whatever it holds is taken as text,
    // but only as a terminated text within the buffer.
    return TerminateRegistryText(buffer, size);
}

}  // namespace qor

using namespace qor;

LONG __stdcall QorGetWindowsLanguage(BSTR *result)
{
    char language[kLanguageCapacity];

    SetResultString(result, nullptr, 0);
    const LONG code = ReadWindowsLanguage(language);
    if (code == 0)
        SetResultText(result, language);
    return code;
}
