/* Ctrl+V posted to the window that a class path names, with the shared
   keyboard state showing Ctrl down while the target handles the V key. */
#include "QorKmu01.h"

#include <string.h>

#include "windows/child_search.h"
#include "windows/class_path.h"

/* Key data of a keyboard message: bits 0-15 repeat count, 16-23 scan code
   (set 1), 30 previous key state, 31 transition state. */
#define KEY_REPEAT_ONCE   0x00000001u
#define KEY_SCAN(code)    ((DWORD)(code) << 16)
#define KEY_WAS_DOWN      0x40000000u
#define KEY_RELEASED      0x80000000u

enum {
    kScanLeftControl = 0x1D,
    kScanV           = 0x2F,
    kKeyDownBit      = 0x80,  /* of a keyboard-state entry */
    kFocusWaitMs     = 10,    /* lets the focus change settle */
    kKeyWaitMs       = 20     /* lets the target translate the V key-down */
};

static const DWORD kControlDown = KEY_SCAN(kScanLeftControl) | KEY_REPEAT_ONCE;
static const DWORD kVDown = KEY_SCAN(kScanV) | KEY_REPEAT_ONCE;
static const DWORD kVUp = KEY_RELEASED | KEY_WAS_DOWN | KEY_SCAN(kScanV) | KEY_REPEAT_ONCE;
static const DWORD kControlUp =
    KEY_RELEASED | KEY_WAS_DOWN | KEY_SCAN(kScanLeftControl) | KEY_REPEAT_ONCE;

/* The descendant of top whose class is wanted, or top itself when there is
   no descendant class or none matches. */
static HWND ChooseTarget(HWND top, const char *wanted)
{
    HWND found;

    if (wanted[0] == '\0')
        return top;
    found = FindDescendantByClass(top, wanted);
    return found != NULL ? found : top;
}

static void MarkControl(BYTE keys[256], BOOL down)
{
    if (down) {
        keys[VK_CONTROL] |= kKeyDownBit;
        keys[VK_LCONTROL] |= kKeyDownBit;
    } else {
        keys[VK_CONTROL] &= (BYTE)~kKeyDownBit;
        keys[VK_LCONTROL] &= (BYTE)~kKeyDownBit;
    }
}

LONG __stdcall QorSendPasteToClass(LPCSTR classPath)
{
    ClassPath path;
    HWND top, target;
    DWORD self, owner;
    BYTE keys[256];

    if (ParseClassPath(classPath, kOneDescendant, &path) != QOR_OK)
        return QOR_BAD_CLASS_PATH;
    top = FindWindowA(path.top, NULL);
    if (top == NULL)
        return QOR_NO_TOP_WINDOW;
    self = GetCurrentThreadId();
    target = ChooseTarget(top, path.first);

    /* A target that is not shown may not take keys until it has the focus:
       give it once, then look the windows up again, since giving the focus
       can make the program rearrange them. */
    if (!IsWindowVisible(target)) {
        owner = GetWindowThreadProcessId(target, NULL);
        if (AttachThreadInput(self, owner, TRUE)) {
            SetFocus(target);
            Sleep(kFocusWaitMs);
            AttachThreadInput(self, owner, FALSE);
        }
        top = FindWindowA(path.top, NULL);
        if (top == NULL)
            return QOR_NO_TOP_WINDOW;
        self = GetCurrentThreadId();
        target = ChooseTarget(top, path.first);
    }

    owner = GetWindowThreadProcessId(target, NULL);
    if (target == NULL)
        return QOR_NO_TARGET;
    /* Attached, this thread shares the target's focus and keyboard state. */
    if (!AttachThreadInput(self, owner, TRUE))
        return QOR_ATTACH_REFUSED;
    SetFocus(top);
    Sleep(kFocusWaitMs);

    PostMessageA(target, WM_KEYDOWN, VK_CONTROL, (LPARAM)kControlDown);
    memset(keys, 0, sizeof keys);
    GetKeyboardState(keys);
    MarkControl(keys, TRUE);
    SetKeyboardState(keys);
    PostMessageA(target, WM_KEYDOWN, 'V', (LPARAM)kVDown);
    Sleep(kKeyWaitMs);
    PostMessageA(target, WM_KEYUP, 'V', (LPARAM)kVUp);
    PostMessageA(target, WM_KEYUP, VK_CONTROL, (LPARAM)kControlUp);
    /* Puts back the state as read, so keys pressed meanwhile are lost. */
    MarkControl(keys, FALSE);
    SetKeyboardState(keys);

    AttachThreadInput(self, owner, FALSE);
    return QOR_OK;
}
