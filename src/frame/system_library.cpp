#include "frame/system_library.h"

#include "frame/bounded_text.h"

namespace qor {

HMODULE LoadSystemLibrary(const char *name)
{
    char path[MAX_PATH];

    const UINT length = GetSystemDirectoryA(path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return nullptr;
    if (AppendBounded(path, "\\") || AppendBounded(path, name))
        return nullptr;
    return LoadLibraryA(path);
}

}  // namespace qor
