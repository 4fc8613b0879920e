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

// Whether a text read from the registry can name a folder: not empty, and
// no control character (below 0x20) in it, which no file name holds and
// which would end a line of a settings file. Trail bytes of two-byte
// characters are never below 0x40, so the bytes can be looked at one by one.
bool NamesAFolder(const char *text);

}  // namespace qor

#endif
