/* Type shim for compiling the DLL's pure text routines natively (Linux,
   x86_64) in the fuzz build only. It names the Win32 types and constants
   that include/QorKmu01.h and the text sources of src/ use, with
   the widths they have on the 32-bit target, and implements nothing. */
#ifndef QOR_FUZZ_COMPAT_WINDOWS_H
#define QOR_FUZZ_COMPAT_WINDOWS_H

#include <stddef.h> /* NULL, which the real windows.h brings along */

#define WINAPI
#define CALLBACK
#define __stdcall

typedef int BOOL;
typedef unsigned int UINT;
typedef unsigned int DWORD;  /* 32 bits, as on Windows */
typedef int LONG;            /* 32 bits, as on Windows */
typedef unsigned char BYTE;
typedef char CHAR;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef struct HWND__ *HWND;

#define ERROR_MORE_DATA 234L

#endif
