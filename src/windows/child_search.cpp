#include "windows/child_search.h"

#include <string.h>

#include "frame/capacities.h"

namespace qor {

BOOL CALLBACK FindChildByClass(HWND window, LPARAM search)
{
    ChildClassSearch &record = *reinterpret_cast<ChildClassSearch *>(search);
    char name[kClassNameCapacity];

    // GetClassNameA cuts a longer name to 99 characters, so a wanted name
    // equal to the first 99 characters of a longer class matches it.
    if (GetClassNameA(window, name, sizeof name) <= 0)
        return TRUE;
    if (strcmp(name, record.wanted) != 0)
        return TRUE;
    record.found = window;
    return FALSE;
}

HWND FindDescendantByClass(HWND parent, const char *wanted)
{
    ChildClassSearch search = {nullptr, wanted};

    if (EnumChildWindows(parent, FindChildByClass, reinterpret_cast<LPARAM>(&search)) != 0)
        return nullptr;  // ran through every descendant
    return search.found;
}

}  // namespace qor
