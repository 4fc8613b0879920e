#include "support/key_log.h"

#include <cstring>

namespace qor {

namespace {
KeyLogData *g_log = nullptr;
}

KeyLog::KeyLog(const std::string &name, bool open_existing) : name_(name) {
    mapping_ = open_existing
                   ? OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())
                   : CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(KeyLogData), name.c_str());
    if (mapping_ == nullptr) return;
    data_ = static_cast<KeyLogData *>(
        MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(KeyLogData)));
    if (data_ != nullptr && !open_existing) Clear();
}

KeyLog::~KeyLog() {
    if (data_ != nullptr) UnmapViewOfFile(data_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
}

void KeyLog::Clear() { std::memset(data_, 0, sizeof *data_); }

bool KeyLog::WaitForKeys(LONG count, DWORD timeout_ms) const {
    DWORD start = GetTickCount();
    while (data_->count < count) {
        if (GetTickCount() - start > timeout_ms) return false;
        Sleep(1);
    }
    return true;
}

void RecordInto(KeyLogData *log) { g_log = log; }

void NoteRetrieved(const MSG &msg) {
    // A posted message's time is its posting's.
    if (g_log != nullptr && msg.message == WM_KEYDOWN && msg.wParam == 'V' &&
        GetTickCount() - msg.time >= kLateKeyMs)
        InterlockedIncrement(&g_log->late_v_downs);
}

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    KeyLogData *log = g_log;
    if (log != nullptr) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (log->count < LONG(sizeof log->records / sizeof log->records[0])) {
                log->records[log->count] = {window, message, DWORD(w), DWORD(l),
                                            GetKeyState(VK_CONTROL)};
                MemoryBarrier();
                InterlockedIncrement(&log->count);
            }
            return 0;
        case WM_SETFOCUS:
            if (log->focus_count < LONG(sizeof log->focus / sizeof log->focus[0])) {
                log->focus[log->focus_count] = window;
                MemoryBarrier();
                InterlockedIncrement(&log->focus_count);
            }
            if (InSendMessageEx(nullptr) & ISMEX_SEND) InterlockedIncrement(&log->focus_sent);
            if (window == log->focus_trigger) {
                if (log->focus_action == kFocusDestroysTopLevel)
                    DestroyWindow(GetAncestor(window, GA_ROOT));
                else if (log->focus_action == kFocusDestroysItself)
                    DestroyWindow(window);
                else if (log->focus_action == kFocusSetsKeys)
                    SetKeyboardState(log->keys_to_set);
                else if (log->focus_action == kFocusPostsBusy)
                    PostMessageA(window, kBusy, kBusyAfterFocusMs, 0);
            }
            return 0;
        case kSetKeys:
            SetKeyboardState(log->keys_to_set);
            return 0;
        case kReadKeys:
            GetKeyboardState(log->keys_seen);
            return 0;
        case kBusy:
            Sleep(DWORD(w));
            return 0;
        }
    }
    return DefWindowProcA(window, message, w, l);
}

std::string UniqueName(const char *what) {
    static LONG counter = 0;
    return std::string("Qor") + what + std::to_string(GetCurrentProcessId()) + "_" +
           std::to_string(InterlockedIncrement(&counter));
}

}  // namespace qor
