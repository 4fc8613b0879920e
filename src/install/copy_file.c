/* One file copied from a folder into another under the same name. */
#include "QorKmu01.h"

#include "frame/frame.h"
#include "install/install.h"

/* folder + "\" + name, or nonzero when that passes the buffer. */
static int ComposeFilePath(char path[kTextCapacity], const char *folder, const char *name)
{
    path[0] = '\0';
    return AppendBounded(path, kTextCapacity, folder, -1)
        || AppendBounded(path, kTextCapacity, "\\", -1)
        || AppendBounded(path, kTextCapacity, name, -1);
}

LONG CopyFileBetweenFolders(const char *name, const char *source, const char *destination)
{
    char from[kTextCapacity];
    char to[kTextCapacity];

    /* A cut path would name another file: refuse instead, copying nothing. */
    if (ComposeFilePath(from, source, name) || ComposeFilePath(to, destination, name))
        return ERROR_FILENAME_EXCED_RANGE;
    if (CopyFileA(from, to, FALSE))
        return 0;
    return (LONG)GetLastError();
}

LONG CopyRecordedFile(const char *name, const char *source, const char *destination)
{
    if (!SettingsPathFits(source))
        return ERROR_FILENAME_EXCED_RANGE;
    return CopyFileBetweenFolders(name, source, destination);
}

LONG __stdcall QorCopyFile(LPCSTR fileName, LPCSTR sourceFolder, LPCSTR destinationFolder)
{
    return CopyFileBetweenFolders(fileName, sourceFolder, destinationFolder);
}
