#include "frame/path_text.h"

#include <windows.h>

namespace qor {

int LastBackslashAt(const char *path)
{
    const UINT code_page = GetACP();
    int last = -1;

    for (int i = 0; path[i] != '\0'; i++) {
        // A lead byte and its trail byte are one character; a lead byte at
        // the very end stands alone.
        if (IsDBCSLeadByteEx(code_page, BYTE(path[i])) && path[i + 1] != '\0')
            i++;
        else if (path[i] == '\\')
            last = i;
    }
    return last;
}

bool IsAnsiLeadByte(unsigned char byte)
{
    return IsDBCSLeadByteEx(GetACP(), byte) != FALSE;
}

bool EndsInBackslash(const char *path)
{
    const int last = LastBackslashAt(path);
    return last >= 0 && path[last + 1] == '\0';
}

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StartsWithDrive(const char *text)
{
    return IsAsciiLetter(text[0]) && text[1] == ':' && text[2] == '\\';
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Whether text, after its two leading backslashes, is "server\share...":
// a server that is not "." or "?" (devices), then a share, both not empty.
// The system takes "/" for a separator too, so it ends the server as well
// ("\\./pipe" is a device). The server's end is looked for by characters of
// the ANSI code page.
bool IsShare(const char *after_backslashes)
{
    const UINT code_page = GetACP();
    const char *p = after_backslashes;
    int length = 0;

    while (*p != '\0' && !IsSeparator(*p)) {
        p += IsDBCSLeadByteEx(code_page, BYTE(*p)) && p[1] != '\0' ? 2 : 1;
        length++;
    }
    if (length == 0 || !IsSeparator(*p) || p[1] == '\0' || IsSeparator(p[1]))
        return false;
    const bool device = length == 1 && (after_backslashes[0] == '.' || after_backslashes[0] == '?');
    return !device;
}

bool IsAbsolute(const char *text)
{
    if (StartsWithDrive(text))
        return true;
    if (text[0] != '\\' || text[1] != '\\')
        return false;
    if (text[2] == '?' && text[3] == '\\')
        return StartsWithDrive(text + 4);
    return IsShare(text + 2);
}

}  // namespace

bool IsEntryName(const char *name)
{
    if (name[0] == '\0')
        return false;
    for (const char *p = name; *p != '\0'; p++)
        if (BYTE(*p) < 0x20)
            return false;
    return true;
}

FolderText LookAtFolderText(const char *text)
{
    if (text[0] == '\0')
        return FolderText::kEmpty;
    if (!IsEntryName(text))
        return FolderText::kControlCharacter;
    // Blanks and quotation marks are below 0x40: never a trail byte.
    int length = 0;
    for (const char *p = text; *p != '\0'; p++, length++)
        if (*p == '"')
            return FolderText::kBlankOrQuote;
    if (text[0] == ' ' || text[length - 1] == ' ')
        return FolderText::kBlankOrQuote;
    return IsAbsolute(text) ? FolderText::kNamesAFolder : FolderText::kNotAbsolute;
}

bool NamesAFolder(const char *text)
{
    return LookAtFolderText(text) == FolderText::kNamesAFolder;
}

}  // namespace qor
