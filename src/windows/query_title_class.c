/* Whether a top-level window of a class (and title) and a descendant exist. */
#include "QorKmu01.h"

#include "windows/child_search.h"
#include "windows/class_path.h"

LONG __stdcall QorQueryTitleClass(LPCSTR title, LPCSTR classPath)
{
    ClassPath path;
    HWND top;

    if (ParseClassPath(classPath, kOneDescendant, &path) != QOR_OK)
        return QOR_BAD_CLASS_PATH;
    top = FindWindowA(path.top, (title != NULL && title[0] != '\0') ? title
                                                                   : NULL);
    if (top == NULL)
        return QOR_NO_TOP_WINDOW;
    if (path.first[0] == '\0')
        return QOR_OK;
    return FindDescendantByClass(top, path.first) != NULL ? QOR_OK
                                                          : QOR_NO_DESCENDANT;
}
