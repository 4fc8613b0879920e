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

bool EndsInBackslash(const char *path)
{
    const int last = LastBackslashAt(path);
    return last >= 0 && path[last + 1] == '\0';
}

bool NamesAFolder(const char *text)
{
    if (text[0] == '\0')
        return false;
    for (const char *p = text; *p != '\0'; p++)
        if (BYTE(*p) < 0x20)
            return false;
    return true;
}

}  // namespace qor
