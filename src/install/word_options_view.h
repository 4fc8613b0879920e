// The registry view of the machine-wide options keys of Word 7 and Word 97.
#ifndef QOR_INSTALL_WORD_OPTIONS_VIEW_H
#define QOR_INSTALL_WORD_OPTIONS_VIEW_H

#include <windows.h>

namespace qor {

// Word 7 and Word 97 are 32-bit programs: on 64-bit Windows their
// installers wrote the machine-wide keys into the registry's 32-bit view,
// which the 64-bit DLL must name. The users' hives are one view for both.
#ifdef _WIN64
constexpr REGSAM kWord32View = KEY_WOW64_32KEY;
#else
constexpr REGSAM kWord32View = 0;  // the process's own view is that one
#endif

}  // namespace qor

#endif
