// What a target window's thread sees of keyboard input: every WM_KEYDOWN and
// WM_KEYUP it handles, with the Ctrl state read at that moment, and every
// focus it receives. The log lives in named shared memory, so a window in
// another process can keep it for the test, 32-bit or 64-bit: every field
// has the same size in both.
#pragma once

#include <windows.h>

#include <string>

namespace qor {

// A window handle as both bitnesses hold it: its 32 significant bits.
class SharedWindow {
  public:
    SharedWindow() = default;
    SharedWindow(HWND window) : value_(HandleToLong(window)) {}
    operator HWND() const { return static_cast<HWND>(LongToHandle(value_)); }

  private:
    LONG value_;  // trivial, so that the log stays plain memory
};

struct KeyRecord {
    SharedWindow window;
    UINT message;
    DWORD key;
    DWORD data;
    SHORT control;  // GetKeyState(VK_CONTROL) while the message was handled
};

struct KeyLogData {
    volatile LONG count;
    KeyRecord records[64];
    volatile LONG focus_count;
    SharedWindow focus[64];
    // Of those, the ones sent from another thread: what a caller attached to
    // the window's thread gives (SetFocus sends the message from the caller's
    // thread). The system's own moves of the focus, as when a window of this
    // or another program is shown or closed, arrive from the window's thread
    // (a test's target handles no message sent by another thread then).
    volatile LONG focus_sent;
    // What a window does when it receives the focus, as a program that
    // rearranges its windows might.
    SharedWindow focus_trigger;
    LONG focus_action;      // a FocusAction
    BYTE keys_to_set[256];  // applied by kSetKeys
    BYTE keys_seen[256];    // filled by kReadKeys
    // V key-downs that the window's thread took from its queue so long after
    // they were posted that the paste's wait for them had run out: the
    // caller may have written Ctrl up back already, as it is meant to.
    volatile LONG late_v_downs;
};
// How long after its posting a V key-down counts as late: the paste waits
// 20 ms after it before the keys that end the sequence.
constexpr DWORD kLateKeyMs = 16;

enum FocusAction : LONG {
    kFocusNothing = 0,
    kFocusDestroysTopLevel = 1,  // destroys the trigger's top-level window
    kFocusDestroysItself = 2,    // destroys the trigger window alone
    kFocusSetsKeys = 3,          // SetKeyboardState(keys_to_set)
    kFocusPostsBusy = 4,         // posts itself kBusy for kBusyAfterFocusMs
};
constexpr DWORD kBusyAfterFocusMs = 300;

// Messages for a recording window, handled on its own thread.
constexpr UINT kSetKeys = WM_APP + 1;   // SetKeyboardState(keys_to_set)
constexpr UINT kReadKeys = WM_APP + 2;  // GetKeyboardState(keys_seen)
constexpr UINT kBusy = WM_APP + 3;      // Sleep(wParam ms): a slow program

class KeyLog {
  public:
    // Creates the named log, zeroed; or, with open_existing, opens it.
    explicit KeyLog(const std::string &name, bool open_existing = false);
    ~KeyLog();
    KeyLog(const KeyLog &) = delete;
    KeyLog &operator=(const KeyLog &) = delete;

    KeyLogData *data() const { return data_; }
    const std::string &name() const { return name_; }
    void Clear();
    // Waits until at least count key messages are logged; false on timeout.
    bool WaitForKeys(LONG count, DWORD timeout_ms) const;

  private:
    std::string name_;
    HANDLE mapping_ = nullptr;
    KeyLogData *data_ = nullptr;
};

// The window procedure of recording windows; logs into the log that
// RecordInto names for this process.
LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
void RecordInto(KeyLogData *log);
// Counts a late V key-down of msg, just taken from the queue, into that log.
void NoteRetrieved(const MSG &msg);

// A log name no other test process uses.
std::string UniqueName(const char *what);

}  // namespace qor
