// Whether a top-level window of a class (and title) and a descendant exist.
#include "QorKmu01.h"

#include "windows/child_search.h"
#include "windows/class_path.h"

using namespace qor;

LONG __stdcall QorQueryTitleClass(LPCSTR title, LPCSTR classPath)
{
    ClassPath path;

    if (ParseClassPath(classPath, ClassPathLevels::kOneDescendant, path) != QOR_OK)
        return QOR_BAD_CLASS_PATH;
    HWND top = FindWindowA(path.top, (title != nullptr && title[0] != '\0') ? title : nullptr);
    if (top == nullptr)
        return QOR_NO_TOP_WINDOW;
    if (path.first[0] == '\0')
        return QOR_OK;
    return FindDescendantByClass(top, path.first) != nullptr ? QOR_OK : QOR_NO_DESCENDANT;
}
