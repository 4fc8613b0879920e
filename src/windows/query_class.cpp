// Text of the window that a class path names.
#include "QorKmu01.h"

#include "frame/capacities.h"
#include "frame/result_string.h"
#include "windows/child_search.h"
#include "windows/class_path.h"

using namespace qor;

LONG __stdcall QorQueryClassA(LPCSTR classPath, LPSTR buffer, LONG capacity)
{
    ClassPath path;

    if (ParseClassPath(classPath, ClassPathLevels::kTwoDescendants, path) != QOR_OK)
        return QOR_BAD_CLASS_PATH;
    HWND target = FindWindowA(path.top, nullptr);
    if (target == nullptr)
        return QOR_NO_TOP_WINDOW;
    // The second class is sought only below the window that matched the
    // first; without a first class the top-level window is the target.
    if (path.first[0] != '\0') {
        target = FindDescendantByClass(target, path.first);
        if (target == nullptr)
            return QOR_NO_DESCENDANT;
        if (path.second[0] != '\0') {
            target = FindDescendantByClass(target, path.second);
            if (target == nullptr)
                return QOR_NO_DESCENDANT;
        }
    }
    // A capacity below 1 leaves no room even for the terminator; the read is
    // skipped rather than handing the system a count it would take as huge.
    if (buffer != nullptr && capacity > 0)
        GetWindowTextA(target, buffer, capacity);
    return QOR_OK;
}

LONG __stdcall QorQueryClass(LPCSTR classPath, BSTR *result)
{
    char text[kTextCapacity];

    SetResultString(result, nullptr, 0);
    text[0] = '\0';
    const LONG code = QorQueryClassA(classPath, text, sizeof text);
    if (code == QOR_OK) {
        text[sizeof text - 1] = '\0';
        SetResultText(result, text);
    }
    return code;
}
