// A system DLL loaded by its full path in the system folder.
#ifndef QOR_FRAME_SYSTEM_LIBRARY_H
#define QOR_FRAME_SYSTEM_LIBRARY_H

#include <windows.h>

namespace qor {

// Loads name from the system folder (of this process's bitness: a 32-bit
// process under WOW64 is sent to its own). A DLL that is not one of
// Windows' known DLLs is otherwise looked for in the program's folder
// first, where anyone may have put one of that name. Returns the module,
// or null when the path does not fit or the load fails.
HMODULE LoadSystemLibrary(const char *name);

// The entry point name of module as a pointer of type Function, or null.
template <typename Function>
Function EntryPoint(HMODULE module, const char *name)
{
    // Through void (*)(), the one pointer type that a function pointer of
    // any signature may be cast to and from without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace qor

#endif
