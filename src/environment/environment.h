/* Questions about the machine: language, program location, folders. */
#ifndef QOR_ENVIRONMENT_H
#define QOR_ENVIRONMENT_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The language abbreviation of the user's Windows settings into buffer
 * (capacity bytes): the profile entry intl/sLanguage ("enu" when missing),
 * or, when that entry is empty, the registry value sLanguage of
 * HKEY_CURRENT_USER\Control Panel\International.
 * Returns 0, or the Win32 error code of the registry open or read (the
 * buffer then holds an empty text). A registry value that is no terminated
 * text within the buffer gives ERROR_MORE_DATA.
 */
LONG ReadWindowsLanguage(char *buffer, int capacity);

/*
 * The full path of the program that the shell associates with extension
 * (at most its first 4 characters are used), found through an empty probe
 * file in the temp folder that exists only during the call. result holds
 * kTextCapacity bytes and receives the path, or an empty text when no
 * program is associated or its path does not fit.
 * Returns 0, or 2 when the probe file cannot be created (result untouched).
 */
int LocateAssociatedProgram(const char *extension, char *result);

/*
 * The user's application-data folder followed by one backslash, into
 * buffer (kTextCapacity bytes; may be null), which is emptied first.
 * Returns 0, the HRESULT of a failed folder lookup, E_FAIL when the folder
 * has no file-system path, or QOR_E_PATH_TOO_LONG.
 */
LONG GetUserAppDataPath(HWND owner, char *buffer);

/* The same folder followed by "\Microsoft\Word\Startup"; same contract. */
LONG GetWordUserStartupPath(HWND owner, char *buffer);

/* HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER): a folder path too long for
   the 256-byte path buffers. */
#define QOR_E_PATH_TOO_LONG ((LONG)0x8007007AL)

#ifdef __cplusplus
}
#endif

#endif
