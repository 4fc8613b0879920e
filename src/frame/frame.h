/* Routines and limits shared by every export. */
#ifndef QOR_FRAME_H
#define QOR_FRAME_H

#include <stdarg.h>
#include <windows.h>
#include <oleauto.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Capacities in bytes, terminator included. */
enum {
    kClassNameCapacity  = 100, /* one class name of a class path */
    kTextCapacity       = 256, /* window texts, paths, registry texts */
    kLanguageCapacity   = 40,  /* the language abbreviation */
    kTempFolderCapacity = 230, /* the temp folder of the location probe */
    kValueNameCapacity  = 50   /* registry value names */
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

/* SetResultString with the terminated text's own length. */
void SetResultText(BSTR *slot, const char *text);

/* Length of a text that may be a null pointer (taken as empty). */
int TextLength(const char *text);

/*
 * Appends at most count characters of text (a negative count: all of it)
 * to the terminated text in dest, a buffer of capacity bytes. Always
 * terminates. Returns nonzero when the capacity cut the appended text short;
 * dest then holds as much as fitted.
 */
int AppendBounded(char *dest, int capacity, const char *text, int count);

/*
 * Formats into dest (capacity bytes) as printf does, always terminated.
 * Returns nonzero when the text was cut to fit.
 */
int FormatBounded(char *dest, int capacity, const char *format, ...);
int FormatBoundedV(char *dest, int capacity, const char *format, va_list args);

/*
 * Makes the size bytes that a registry read left in buffer (of capacity
 * bytes) a terminated text: the text ends at the first zero byte among
 * them, or behind the last of them when there is room for a terminator.
 * Data that fills the whole buffer with no zero is no text that fits:
 * the buffer is emptied and ERROR_MORE_DATA returned. Returns 0 otherwise.
 */
long TerminateRegistryText(char *buffer, unsigned long capacity, unsigned long size);

/* Whether two texts are equal, the letters A to Z matching a to z and
   nothing else folded (no locale rules). */
int EqualsIgnoringCase(const char *a, const char *b);

/* Whether text begins with prefix, compared as EqualsIgnoringCase does. */
int StartsWithIgnoringCase(const char *text, const char *prefix);

/*
 * The whole number at the start of text as atol reads it: white space
 * skipped, one optional sign, then decimal digits up to the first other
 * character; 0 without digits. Saturates at LONG_MIN and LONG_MAX instead
 * of overflowing.
 */
long LeadingNumber(const char *text);

#ifdef __cplusplus
}
#endif

#endif
