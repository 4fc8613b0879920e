// The language abbreviation of the user's Windows regional settings.
#ifndef QOR_ENVIRONMENT_LANGUAGE_H
#define QOR_ENVIRONMENT_LANGUAGE_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

// The profile entry intl/sLanguage ("enu" when missing), or, when that
// entry is empty, the registry value sLanguage of HKEY_CURRENT_USER\Control
// Panel\International. Returns 0, or the Win32 error code of the registry
// open or read (the buffer then holds an empty text). A registry value that
// is no terminated text within the buffer gives ERROR_MORE_DATA.
LONG ReadWindowsLanguage(char (&buffer)[kLanguageCapacity]);

}  // namespace qor

#endif
