// A path that the system gives in UTF-16, in a form the ANSI interface can
// hand on: the same bytes as ever where the ANSI code page spells it, else
// its short (8.3) form.
#ifndef QOR_FRAME_ANSI_PATH_H
#define QOR_FRAME_ANSI_PATH_H

#include <windows.h>

#include "frame/text_buffer.h"

namespace qor {

// Writes path's ANSI form into buffer when the ANSI code page spells every
// character of it (the conversion's own report says so, best-fit
// substitutes refused); otherwise the ANSI form of its short name, which
// names the same file or folder. Returns 0; ERROR_NO_UNICODE_TRANSLATION
// when neither can be spelled (no short name on that volume); or
// ERROR_INSUFFICIENT_BUFFER when the form found does not fit. The buffer
// holds an empty text after a failure, never a path with stand-ins.
LONG AnsiPathFromWide(const wchar_t *path, TextBuffer buffer);

// Whether the ANSI code page spells every character of text.
bool SpelledInAnsi(const wchar_t *text);

}  // namespace qor

#endif
