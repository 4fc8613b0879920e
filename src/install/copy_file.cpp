#include "install/copy_file.h"

#include "QorKmu01.h"
#include "frame/bounded_text.h"
#include "frame/capacities.h"
#include "install/replaceable_copy.h"

namespace qor {
namespace {

// folder + "\" + name, or true when that passes the buffer.
bool ComposeFilePath(char (&path)[kTextCapacity], const char *folder, const char *name)
{
    path[0] = '\0';
    return AppendBounded(path, folder) || AppendBounded(path, "\\") || AppendBounded(path, name);
}

}  // namespace

LONG CopyFileBetweenFolders(const char *name, const char *source, const char *destination,
                            CopyAttributes attributes)
{
    char from[kTextCapacity];
    char to[kTextCapacity];

    // A cut path would name another file: refuse instead, copying nothing.
    if (ComposeFilePath(from, source, name) || ComposeFilePath(to, destination, name))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!CopyFileA(from, to, FALSE))
        return LONG(GetLastError());
    if (attributes == CopyAttributes::kReplaceable)
        MakeCopyReplaceable(to);
    return 0;
}

}  // namespace qor

LONG __stdcall QorCopyFile(LPCSTR fileName, LPCSTR sourceFolder, LPCSTR destinationFolder)
{
    return qor::CopyFileBetweenFolders(fileName, sourceFolder, destinationFolder,
                                       qor::CopyAttributes::kAsCopied);
}
