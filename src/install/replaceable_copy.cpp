#include "install/replaceable_copy.h"

#include <windows.h>

#include "frame/file_attributes.h"

namespace qor {

void MakeCopyReplaceable(const char *path)
{
    const DWORD attributes = GetFileAttributesA(path);

    if (IsOwnFile(attributes) && (attributes & kRefusingAttributes) != 0)
        SetFileAttributesA(path, WithoutRefusingAttributes(attributes));
}

}  // namespace qor
