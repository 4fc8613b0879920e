// Search of a window's descendants by class name.
#ifndef QOR_WINDOWS_CHILD_SEARCH_H
#define QOR_WINDOWS_CHILD_SEARCH_H

#include <windows.h>

namespace qor {

// Travels through EnumChildWindows' LPARAM; lives in the caller's call.
struct ChildClassSearch {
    HWND found;          // first descendant whose class matched
    const char *wanted;  // class name sought, case significant
};

// EnumChildWindows callback. Returns FALSE, after storing the window in
// the search's found, when its class name equals wanted; TRUE to go on
// (also when the class name cannot be read).
BOOL CALLBACK FindChildByClass(HWND window, LPARAM search);

// Runs FindChildByClass over every descendant of parent, at any depth, in
// the system's order, and returns the first whose class is wanted, or
// null. An enumeration that stops without storing a window (the system
// does so for a parent with no children, or one that has gone) counts as
// no match.
HWND FindDescendantByClass(HWND parent, const char *wanted);

}  // namespace qor

#endif
