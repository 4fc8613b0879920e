// Ctrl+V posted to the window that a class path names, with the shared
// keyboard state showing Ctrl down while the target handles the V key.
#include "QorKmu01.h"

#include <string.h>

#include "frame/session_turn.h"
#include "windows/child_search.h"
#include "windows/class_path.h"

namespace qor {
namespace {

// Key data of a keyboard message: bits 0-15 repeat count, 16-23 scan code
// (set 1), 30 previous key state, 31 transition state.
constexpr DWORD kKeyRepeatOnce = 0x00000001u;
constexpr DWORD kKeyWasDown = 0x40000000u;
constexpr DWORD kKeyReleased = 0x80000000u;
constexpr DWORD KeyScan(DWORD code) { return code << 16; }

constexpr DWORD kScanLeftControl = 0x1D;
constexpr DWORD kScanV = 0x2F;
constexpr DWORD kControlDown = KeyScan(kScanLeftControl) | kKeyRepeatOnce;
constexpr DWORD kVDown = KeyScan(kScanV) | kKeyRepeatOnce;
constexpr DWORD kVUp = kKeyReleased | kKeyWasDown | KeyScan(kScanV) | kKeyRepeatOnce;
constexpr DWORD kControlUp =
    kKeyReleased | kKeyWasDown | KeyScan(kScanLeftControl) | kKeyRepeatOnce;

constexpr BYTE kKeyDownBit = 0x80;  // of a keyboard-state entry
constexpr int kKeyboardStateSize = 256;
constexpr DWORD kFocusWaitMs = 10;  // lets the focus change settle
constexpr DWORD kKeyWaitMs = 20;    // lets the target translate the V key-down
constexpr UINT kAnswerWaitMs = 1000;  // how long a target's thread may be busy

// Pastes of the session take turns: the keyboard state that one call puts
// back would otherwise lift Ctrl under another's V key-down, which then
// types a plain "v". A turn lasts the answer check (at most a second) and
// the fixed waits, so two seconds let one other paste finish.
constexpr char kPasteTurnName[] = "Local\\QorKmu01.Paste";
constexpr DWORD kPasteTurnWaitMs = 2000;

// The code for a message to window that the system did not deliver, error
// being what it said.
LONG Refusal(HWND window, DWORD error)
{
    if (error == ERROR_INVALID_WINDOW_HANDLE || !IsWindow(window))
        return QOR_NO_TOP_WINDOW;
    // A thread that has not read its queue for a while counts as hung; a
    // queue that is full is one that is not being read.
    if (error == ERROR_TIMEOUT || error == ERROR_NOT_ENOUGH_QUOTA || IsHungAppWindow(window))
        return QOR_NOT_RESPONDING;
    return QOR_INPUT_REFUSED;  // a program of a higher integrity level (5)
}

// QOR_OK when the thread of window handles its messages within the bound.
// Attached to a thread that does not, focusing one of its windows would
// wait for as long as that thread hangs.
LONG Answers(HWND window)
{
    DWORD_PTR reply;
    if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerWaitMs,
                            &reply)
        != 0)
        return QOR_OK;
    return Refusal(window, GetLastError());
}

LONG Post(HWND window, UINT message, WPARAM key, DWORD data)
{
    if (PostMessageA(window, message, key, LPARAM(data)))
        return QOR_OK;
    return Refusal(window, GetLastError());
}

// The descendant of top whose class is wanted, or top itself when there is
// no descendant class or none matches.
HWND ChooseTarget(HWND top, const char *wanted)
{
    if (wanted[0] == '\0')
        return top;
    HWND found = FindDescendantByClass(top, wanted);
    return found != nullptr ? found : top;
}

void MarkControl(BYTE (&keys)[kKeyboardStateSize], bool down)
{
    if (down) {
        keys[VK_CONTROL] |= kKeyDownBit;
        keys[VK_LCONTROL] |= kKeyDownBit;
    } else {
        keys[VK_CONTROL] &= BYTE(~kKeyDownBit);
        keys[VK_LCONTROL] &= BYTE(~kKeyDownBit);
    }
}

}  // namespace
}  // namespace qor

using namespace qor;

LONG __stdcall QorSendPasteToClass(LPCSTR classPath)
{
    ClassPath path;

    if (ParseClassPath(classPath, ClassPathLevels::kOneDescendant, path) != QOR_OK)
        return QOR_BAD_CLASS_PATH;
    HWND top = FindWindowA(path.top, nullptr);
    if (top == nullptr)
        return QOR_NO_TOP_WINDOW;
    DWORD self = GetCurrentThreadId();
    HWND target = ChooseTarget(top, path.first);

    // A target that is not shown may not take keys until it has the focus:
    // give it once, then look the windows up again, since giving the focus
    // can make the program rearrange them.
    if (!IsWindowVisible(target)) {
        if (target != nullptr) {
            const LONG answer = Answers(target);
            if (answer != QOR_OK)
                return answer;
        }
        const DWORD owner = GetWindowThreadProcessId(target, nullptr);
        if (AttachThreadInput(self, owner, TRUE)) {
            SetFocus(target);
            Sleep(kFocusWaitMs);
            AttachThreadInput(self, owner, FALSE);
        }
        top = FindWindowA(path.top, nullptr);
        if (top == nullptr)
            return QOR_NO_TOP_WINDOW;
        self = GetCurrentThreadId();
        target = ChooseTarget(top, path.first);
    }

    const DWORD owner = GetWindowThreadProcessId(target, nullptr);
    if (target == nullptr)
        return QOR_NO_TARGET;
    const SessionTurn turn(kPasteTurnName, kPasteTurnWaitMs);
    if (turn.status() != ERROR_SUCCESS)
        return QOR_PASTE_BUSY;
    const LONG answer = Answers(target);
    if (answer != QOR_OK)
        return answer;
    // Attached, this thread shares the target's focus and keyboard state.
    if (!AttachThreadInput(self, owner, TRUE))
        return QOR_ATTACH_REFUSED;
    SetFocus(top);
    Sleep(kFocusWaitMs);

    // The first key the system refuses ends the sequence: the rest would be
    // refused alike, or reach a window without the keys before them.
    BYTE keys[kKeyboardStateSize];
    LONG code = Post(target, WM_KEYDOWN, VK_CONTROL, kControlDown);
    if (code == QOR_OK) {
        memset(keys, 0, sizeof keys);
        GetKeyboardState(keys);
        MarkControl(keys, true);
        SetKeyboardState(keys);
        code = Post(target, WM_KEYDOWN, 'V', kVDown);
        if (code == QOR_OK) {
            Sleep(kKeyWaitMs);
            code = Post(target, WM_KEYUP, 'V', kVUp);
        }
        if (code == QOR_OK)
            code = Post(target, WM_KEYUP, VK_CONTROL, kControlUp);
        // Puts back the state as read, so keys pressed meanwhile are lost.
        MarkControl(keys, false);
        SetKeyboardState(keys);
    }

    AttachThreadInput(self, owner, FALSE);
    return code;
}
