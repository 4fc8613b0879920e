/* Routines and limits shared by every export. */
#ifndef QOR_FRAME_H
#define QOR_FRAME_H

#include <windows.h>
#include <oleauto.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Capacities in bytes, terminator included. */
enum {
    kClassNameCapacity  = 100, /* one class name of a class path */
    kTextCapacity       = 256  /* window texts, paths, registry texts */
};

/*
 * Copies at most min(count, capacity - 1) characters of source into dest
 * in the manner of strncpy, zero-fills the rest of those places and always
 * terminates at place min(count + 1, capacity) - 1. A negative count counts
 * as 0. capacity must be at least 1.
 * Returns nonzero when source held more than the characters copied (the
 * text was cut), 0 when all of it fitted.
 */
int CopyBounded(char *dest, const char *source, int capacity, int count);

/*
 * Frees the string in *slot and stores a new one holding exactly length
 * bytes of text (no conversion). Length 0 stores an allocated empty string
 * and reads nothing from text. When the allocation fails the slot receives
 * the null string. A null slot is left alone.
 */
void SetResultString(BSTR *slot, const char *text, UINT length);

/* Length of a text that may be a null pointer (taken as empty). */
int TextLength(const char *text);

#ifdef __cplusplus
}
#endif

#endif
