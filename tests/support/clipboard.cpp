#include "support/clipboard.h"

#include <windows.h>

#include <cstring>

namespace qor {

bool PutTextOnClipboard(const char *text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    size_t n = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, n);
    bool ok = memory != nullptr;
    if (ok) {
        std::memcpy(GlobalLock(memory), text, n);
        GlobalUnlock(memory);
        ok = SetClipboardData(CF_TEXT, memory) != nullptr;  // the system owns it now
        if (!ok) GlobalFree(memory);
    }
    CloseClipboard();
    return ok;
}

}  // namespace qor
