// The user's application-data folder and Word's per-user startup folder.
#ifndef QOR_ENVIRONMENT_USER_FOLDERS_H
#define QOR_ENVIRONMENT_USER_FOLDERS_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

// The user's application-data folder followed by one backslash, into
// buffer, which is emptied first.
// Returns 0, the HRESULT of a failed folder lookup, E_FAIL when the folder
// has no file-system path, or QOR_E_PATH_TOO_LONG (the buffer then holds an
// empty text).
LONG GetUserAppDataPath(HWND owner, char (&buffer)[kTextCapacity]);

// The same folder followed by "\Microsoft\Word\Startup"; same contract.
LONG GetWordUserStartupPath(HWND owner, char (&buffer)[kTextCapacity]);

// The same folder followed by "\Microsoft\Word", the user's Word folder;
// same contract. It fits where the startup folder below it may not.
LONG GetWordUserFolderPath(HWND owner, char (&buffer)[kTextCapacity]);

}  // namespace qor

#endif
