// One registry text read into a buffer that is emptied first.
#ifndef QOR_INSTALL_REGISTRY_STRING_H
#define QOR_INSTALL_REGISTRY_STRING_H

#include <windows.h>

#include "frame/capacities.h"
#include "frame/text_buffer.h"

namespace qor {

// Reads a text value of hive\key, in the registry's view named by view (0
// for the process's own, or KEY_WOW64_32KEY). The key is opened with all
// access rights, as callers expect "RegRead=5" where only reading is
// allowed.
// Returns 0, the registry's error code (the buffer then holds an empty
// text), ERROR_MORE_DATA for data that is no terminated text within the
// buffer, or ERROR_DATATYPE_MISMATCH for a value that is not a text
// (REG_SZ or REG_EXPAND_SZ).
LONG ReadRegistryString(HKEY hive, REGSAM view, const char *key, const char *name,
                        TextBuffer buffer);

// The same for a value that names a folder: where the ANSI code page cannot
// spell the value as stored, buffer receives its short name instead;
// ERROR_NO_UNICODE_TRANSLATION when it has none. A REG_EXPAND_SZ value is
// expanded first (ERROR_MORE_DATA when that passes 255 characters); a
// REG_SZ value never is. A text that names no folder (NamesAFolder):
// ERROR_BAD_PATHNAME.
LONG ReadRegistryPath(HKEY hive, REGSAM view, const char *key, const char *name,
                      TextBuffer buffer);

// For the value name of the open key, already read into buffer as an ANSI
// text: where the ANSI code page cannot spell the value as stored (read
// again in UTF-16), buffer receives its short name instead. A value the
// code page spells is left exactly as read. Returns 0, or
// ERROR_NO_UNICODE_TRANSLATION (buffer empty) when there is no short name.
LONG SpellRegistryPath(HKEY key, const char *name, TextBuffer buffer);

// A text value of hive\key read in UTF-16 into wide, terminated within it
// (at most kTextCapacity characters). Returns 0, the open's error code, or
// ERROR_FILE_NOT_FOUND when the value cannot be read so; wide then holds an
// empty text.
LONG ReadRegistryWide(HKEY hive, REGSAM view, const char *key, const char *name,
                      wchar_t (&wide)[kTextCapacity + 1]);

}  // namespace qor

#endif
