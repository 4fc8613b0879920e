// Class paths: a top-level class name, then descendant class names, split
// at commas. Shared by the window queries and the paste.
#ifndef QOR_WINDOWS_CLASS_PATH_H
#define QOR_WINDOWS_CLASS_PATH_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

struct ClassPath {
    char top[kClassNameCapacity];
    char first[kClassNameCapacity];   // empty: no descendant level
    char second[kClassNameCapacity];  // empty: no second level
};

enum class ClassPathLevels {
    kOneDescendant,   // all after the first comma is one class name
    kTwoDescendants,  // the first name, as cut, splits at its comma
};

// Splits text into path.top, .first and, with kTwoDescendants, .second;
// each is cut to kClassNameCapacity - 1 characters. With kOneDescendant,
// .second is left empty. A null text counts as empty.
// Returns QOR_OK, or QOR_BAD_CLASS_PATH when the text is empty or begins
// with a comma; path is then undefined.
LONG ParseClassPath(const char *text, ClassPathLevels levels, ClassPath &path);

}  // namespace qor

#endif
