// Bounded copies, joins and formats: the only way texts are composed in
// buffers. Each always terminates within the buffer and tells a cut apart.
#ifndef QOR_FRAME_BOUNDED_TEXT_H
#define QOR_FRAME_BOUNDED_TEXT_H

#include <stdarg.h>

#include "frame/text_buffer.h"

namespace qor {

constexpr int kWholeText = -1;  // a count that takes all of a text

// Length of a text that may be a null pointer (taken as empty).
int TextLength(const char *text);

// Copies at most min(count, capacity - 1) characters of source in the
// manner of strncpy, zero-fills the rest of those places and terminates at
// place min(count + 1, capacity) - 1. A negative count counts as 0.
// Returns true when source held more than the characters copied (the text
// was cut), false when all of it fitted.
bool CopyBounded(TextBuffer dest, const char *source, int count);

// Appends at most count characters of text (kWholeText: all of it) to the
// terminated text in dest. Returns true when the capacity cut the appended
// text short; dest then holds as much as fitted. A null text adds nothing.
bool AppendBounded(TextBuffer dest, const char *text, int count = kWholeText);

// Formats as printf does. Returns true when the text was cut to fit.
bool FormatBounded(TextBuffer dest, const char *format, ...);
bool FormatBoundedV(TextBuffer dest, const char *format, va_list args);

}  // namespace qor

#endif
