// Deleting a copy that an installation made, read-only or not.
#include "frame/file_attributes.h"
#include "qorkmu.h"

namespace qorkmu {

bool DeleteCopy(const std::string &path) {
    const char *name = path.c_str();
    DWORD attributes = GetFileAttributesA(name);
    // A copy of a read-only source made before the installers cleared it,
    // or made read-only since: DeleteFile refuses it with error 5.
    bool cleared = qor::IsOwnFile(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                   SetFileAttributesA(name, qor::WithoutRefusingAttributes(attributes)) != 0;
    if (DeleteFileA(name)) return true;
    DWORD error = GetLastError();
    // The file stays as it was found.
    if (cleared) SetFileAttributesA(name, attributes);
    SetLastError(error);
    return false;
}

}  // namespace qorkmu
