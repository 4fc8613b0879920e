// The attributes an installer's copy is never left with, by one rule for
// the installers that clear them and for qorkmu that deletes such copies.
#ifndef QOR_FRAME_FILE_ATTRIBUTES_H
#define QOR_FRAME_FILE_ATTRIBUTES_H

#include <windows.h>

namespace qor {

// Windows' CopyFile refuses to replace a read-only or hidden file and
// DeleteFile to delete a read-only one, both with ERROR_ACCESS_DENIED;
// system goes with them.
constexpr DWORD kRefusingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Whether attributes (as GetFileAttributes gives them) are those of a
// file of its own: not of a folder, nor of a reparse point (a link or a
// junction put there, not the copy).
constexpr bool IsOwnFile(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// attributes without kRefusingAttributes, as SetFileAttributes takes them:
// NORMAL where none is left, the documented value for a file without any.
constexpr DWORD WithoutRefusingAttributes(DWORD attributes)
{
    return (attributes & ~kRefusingAttributes) != 0 ? attributes & ~kRefusingAttributes
                                                     : DWORD(FILE_ATTRIBUTE_NORMAL);
}

}  // namespace qor

#endif
