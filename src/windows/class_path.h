/* Class paths: a top-level class name, then descendant class names, split
   at commas. Shared by the window queries and the paste. */
#ifndef QOR_CLASS_PATH_H
#define QOR_CLASS_PATH_H

#include "frame/frame.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ClassPath {
    char top[kClassNameCapacity];
    char first[kClassNameCapacity];   /* empty: no descendant level */
    char second[kClassNameCapacity];  /* empty: no second level */
} ClassPath;

enum ClassPathLevels {
    kOneDescendant = 1,   /* all after the first comma is one class name */
    kTwoDescendants = 2   /* the first name, as cut, splits at its comma */
};

/*
 * Splits path into path->top, ->first and, with kTwoDescendants, ->second;
 * each is cut to kClassNameCapacity - 1 characters. With kOneDescendant,
 * ->second is left empty. A null path counts as empty.
 * Returns 0, or 1 (QOR_BAD_CLASS_PATH) when the path is empty or begins with
 * a comma; then *path is undefined.
 */
int ParseClassPath(const char *text, int levels, ClassPath *path);

#ifdef __cplusplus
}
#endif

#endif
