// Paths in the ANSI code page, looked at character by character: in a code
// page of two-byte characters (932, 936, 949, 950) a trail byte may be
// 0x5C, the byte of the backslash ("表" is 0x95 0x5C under 932).
#ifndef QOR_FRAME_PATH_TEXT_H
#define QOR_FRAME_PATH_TEXT_H

namespace qor {

// Where the last backslash of path stands that is a character of its own,
// or -1 when there is none.
int LastBackslashAt(const char *path);

// Whether path's last character is a backslash.
bool EndsInBackslash(const char *path);

// Whether byte begins a two-byte character of the ANSI code page.
bool IsAnsiLeadByte(unsigned char byte);

// What a folder text read from the machine (the registry, a settings file)
// is, by one rule for every program that reads it. It names a folder when
// it is not empty, holds no control character (below 0x20: no file name
// holds one, and it would end a line of a settings file), has no blank at
// either end and no quotation mark, and is absolute. Absolute is "X:\...", a
// share "\\server\share..." or "\\?\X:\..."; any other text is completed
// by the current folder or drive, and a device path ("\\.\...") names no
// folder. The profile service strips blanks and quotation marks when it
// reads a settings file back, so a record of such a folder would name
// another one.
enum class FolderText {
    kNamesAFolder,
    kEmpty,
    kControlCharacter,
    kBlankOrQuote,
    kNotAbsolute,
};
FolderText LookAtFolderText(const char *text);

// Whether text names a folder: LookAtFolderText gives kNamesAFolder.
bool NamesAFolder(const char *text);

// Whether name can be joined to a folder as one of its entries: not empty,
// and no control character in it. Trail bytes of two-byte characters are
// never below 0x40, so the bytes can be looked at one by one.
bool IsEntryName(const char *name);

}  // namespace qor

#endif
