// Ctrl+V posted to windows owned by another thread or another process,
// which record every key message they handle and the Ctrl state they read.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/clipboard.h"
#include "support/host_process.h"
#include "support/key_log.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/window_tree.h"

namespace {

using qor::KeyLog;
using qor::KeyLogData;
using qor::WindowPlan;
using qor::WindowTree;
using SendPasteFn = LONG(__stdcall *)(LPCSTR);

std::string Cls(const std::string &name) {
    return "Qkp" + std::to_string(GetCurrentProcessId()) + name;
}

std::string Top99Class() {
    std::string s = Cls("Top99");
    s.resize(99, 'N');
    return s;
}

constexpr DWORD kHandleTimeoutMs = 3000;

struct Expected {
    UINT message;
    DWORD key;
    DWORD data;
};
const Expected kCtrlV[4] = {
    {WM_KEYDOWN, VK_CONTROL, 0x001D0001},
    {WM_KEYDOWN, 'V', 0x002F0001},
    {WM_KEYUP, 'V', 0xC02F0001},
    {WM_KEYUP, VK_CONTROL, 0xC01D0001},
};

// The four messages, in order, to target, with Ctrl down for the V key-down.
void ExpectCtrlV(const KeyLog &log, HWND target) {
    ASSERT_TRUE(log.WaitForKeys(4, kHandleTimeoutMs)) << "only " << log.data()->count;
    Sleep(50);  // anything more would show up meanwhile
    const KeyLogData *d = log.data();
    ASSERT_EQ(d->count, 4);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HWND(d->records[i].window), target);
        EXPECT_EQ(d->records[i].message, kCtrlV[i].message);
        EXPECT_EQ(d->records[i].key, kCtrlV[i].key);
        EXPECT_EQ(DWORD(d->records[i].data), kCtrlV[i].data);
    }
    EXPECT_LT(d->records[1].control, 0) << "Ctrl reads as down while V is handled";
}

// True while this thread's input is still attached to thread.
bool StillAttached(DWORD thread) {
    // Detaching what is not attached fails; undo a detach that succeeded.
    if (!AttachThreadInput(GetCurrentThreadId(), thread, FALSE)) return false;
    return true;
}

int FocusCount(const KeyLogData *d, HWND window) {
    int n = 0;
    for (LONG i = 0; i < d->focus_count; i++) n += d->focus[i] == window;
    return n;
}

class Paste : public ::testing::Test {
  protected:
    void SetUp() override {
        log_.reset(new KeyLog(qor::UniqueName("Keys")));
        ASSERT_NE(log_->data(), nullptr);
        qor::RecordInto(log_->data());
        paste_ = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
        ASSERT_NE(paste_, nullptr);
    }
    void TearDown() override {
        tree_.reset();
        qor::RecordInto(nullptr);
    }
    void MakeTree(std::vector<WindowPlan> plans) {
        tree_.reset(new WindowTree(std::move(plans), qor::RecordingWindowProc));
        ASSERT_TRUE(tree_->ok());
        // Showing the windows moved the focus: only the calls count.
        SendMessageA(tree_->window(0), WM_NULL, 0, 0);
        log_->Clear();
    }

    std::unique_ptr<KeyLog> log_;
    std::unique_ptr<WindowTree> tree_;
    SendPasteFn paste_ = nullptr;
};

std::vector<WindowPlan> ShownTree() {
    return {
        {Cls("Top"), -1, "top", true},      // 0
        {Cls("Pane"), 0, "pane"},           // 1
        {Cls("Edit"), 1, "edit"},           // 2 two levels down
        {Cls("A,") + Cls("B"), 0, "comma"}, // 3 a class name holding a comma
        {Cls("Lonely"), -1, "lonely", true},  // 4 no children
        {Top99Class(), -1, "long", true},   // 5 class name of 99 characters
    };
}

TEST_F(Paste, PostsCtrlVToTheNamedWindowOrFallsBackToTheTopLevel) {
    MakeTree(ShownTree());
    const std::string top = Cls("Top");
    struct {
        const char *name;
        std::string path;
        int target;
    } cases[] = {
        {"top-level class alone", top, 0},
        {"ends in its first comma", top + ",", 0},
        {"descendant two levels down", top + "," + Cls("Edit"), 2},
        {"two commas name one class", top + "," + Cls("A") + "," + Cls("B"), 3},
        {"two names are not two levels: falls back", top + "," + Cls("Pane") + "," + Cls("Edit"),
         0},
        {"no descendant matches: falls back", top + "," + Cls("None"), 0},
        {"case significant: falls back", top + "," + Cls("edit"), 0},
        {"no descendants at all: the top-level window", Cls("Lonely") + "," + Cls("Edit"), 4},
        {"thousands of commas: falls back", top + "," + std::string(5000, ','), 0},
        {"top-level class by its first 99", Top99Class() + std::string(5000, 'x'), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsWindowVisible(tree_->window(c.target)));
        log_->Clear();
        EXPECT_EQ(paste_(c.path.c_str()), 0);
        ExpectCtrlV(*log_, tree_->window(c.target));
        EXPECT_FALSE(StillAttached(tree_->thread_id()));
        for (int other : {1, 2, 3})
            if (other != c.target) {
                EXPECT_EQ(FocusCount(log_->data(), tree_->window(other)), 0)
                    << "a shown target is not given the focus";
            }
    }
}

TEST_F(Paste, LeavesControlUpAndTheRestOfTheKeyboardStateAsRead) {
    for (bool control_before : {false, true}) {
        SCOPED_TRACE(control_before ? "Ctrl down before" : "Ctrl up before");
        // A fresh tree, so that the call's SetFocus reaches the top-level
        // window; it sets the keyboard state then, after the attach (which
        // Wine starts from a cleared state) and before the call reads it.
        MakeTree(ShownTree());
        HWND top = tree_->window(0);
        KeyLogData *d = log_->data();
        BYTE *keys = d->keys_to_set;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        keys['A'] = 0x80;
        keys[VK_NUMLOCK] = 0x01;  // toggled, not down
        keys[VK_F5] = 0x81;
        if (control_before) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x81;
        d->focus_trigger = top;
        d->focus_action = qor::kFocusSetsKeys;

        EXPECT_EQ(paste_((Cls("Top") + "," + Cls("Edit")).c_str()), 0);
        ExpectCtrlV(*log_, tree_->window(2));
        ASSERT_EQ(FocusCount(d, top), 1);
        SendMessageA(top, qor::kReadKeys, 0, 0);
        for (int vk = 0; vk < 256; vk++) {
            BYTE expected = keys[vk];
            if (vk == VK_CONTROL || vk == VK_LCONTROL) expected &= ~0x80;
            EXPECT_EQ(d->keys_seen[vk], expected) << "virtual key " << vk;
        }
    }
}

std::vector<WindowPlan> HiddenTree() {
    return {
        {Cls("Hidden"), -1, "hidden top"},   // 0 not shown, so neither is any child
        {Cls("Pane"), 0, "pane"},            // 1
        {Cls("Edit"), 1, "edit 1"},          // 2
        {Cls("Edit"), 0, "edit 2"},          // 3
    };
}

TEST_F(Paste, GivesAHiddenTargetTheFocusOnceThenLooksUpAgain) {
    MakeTree(HiddenTree());
    HWND top = tree_->window(0), edit = tree_->window(2);
    ASSERT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(paste_((Cls("Hidden") + "," + Cls("Edit")).c_str()), 0);
    ExpectCtrlV(*log_, edit);
    const KeyLogData *d = log_->data();
    // Focusing a child of an inactive window activates the window first, so
    // the top-level window may see the focus before the target does.
    EXPECT_EQ(FocusCount(d, edit), 1) << "the focusing step gives the focus once";
    EXPECT_GE(d->focus_sent, 1) << "a caller's focus is sent from the caller's thread";
    ASSERT_GE(d->focus_count, 2);
    EXPECT_EQ(HWND(d->focus[d->focus_count - 1]), top) << "then the top-level window gets it";
    EXPECT_FALSE(StillAttached(tree_->thread_id()));
}

TEST_F(Paste, ALookupAfterTheFocusFindsTheWindowsAsTheyAreNow) {
    MakeTree(HiddenTree());
    // The first target goes away when it gets the focus: the repeated search
    // finds the next window of the class.
    log_->data()->focus_trigger = tree_->window(2);
    log_->data()->focus_action = qor::kFocusDestroysItself;
    EXPECT_EQ(paste_((Cls("Hidden") + "," + Cls("Edit")).c_str()), 0);
    ExpectCtrlV(*log_, tree_->window(3));
}

TEST_F(Paste, TopLevelWindowGoneDuringTheFocusingGives2) {
    MakeTree(HiddenTree());
    log_->data()->focus_trigger = tree_->window(2);
    log_->data()->focus_action = qor::kFocusDestroysTopLevel;
    EXPECT_EQ(paste_((Cls("Hidden") + "," + Cls("Edit")).c_str()), 2);
    EXPECT_EQ(FocusCount(log_->data(), tree_->window(2)), 1);
    Sleep(200);
    EXPECT_EQ(log_->data()->count, 0) << "nothing posted";
    EXPECT_FALSE(IsWindow(tree_->window(0)));
    EXPECT_FALSE(StillAttached(tree_->thread_id()));
}

TEST_F(Paste, BadPathsAndMissingWindowsPostNothing) {
    MakeTree(ShownTree());
    const std::string top = Cls("Top");
    struct {
        const char *name;
        const char *path;
        LONG code;
    } cases[] = {
        {"null path", nullptr, 1},
        {"empty path", "", 1},
        {"leading comma", ",x", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paste_(c.path), c.code);
    }
    const std::string comma_first = "," + top, missing = Cls("None") + "," + Cls("Edit"),
                      missing_long = Cls("None") + std::string(5000, 'x');
    EXPECT_EQ(paste_(comma_first.c_str()), 1);
    EXPECT_EQ(paste_(missing.c_str()), 2);
    EXPECT_EQ(paste_(missing_long.c_str()), 2);
    Sleep(200);
    EXPECT_EQ(log_->data()->count, 0);
    EXPECT_EQ(log_->data()->focus_sent, 0);
}

// Windows of the calling thread itself: the system refuses to attach a
// thread to its own input.
TEST_F(Paste, RefusedAttachGives3AndTouchesNothing) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const std::string cls = Cls("Own");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = cls.c_str();
    ASSERT_TRUE(RegisterClassA(&wc));
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        HWND top = CreateWindowExA(0, cls.c_str(), "own", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                   nullptr, nullptr, instance, nullptr);
        ASSERT_NE(top, nullptr);
        if (shown) ShowWindow(top, SW_SHOWNORMAL);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

        BYTE before[256] = {};
        before[VK_CONTROL] = before[VK_LCONTROL] = 0x80;  // a write would clear these
        before['Q'] = 0x80;
        ASSERT_TRUE(SetKeyboardState(before));
        EXPECT_EQ(paste_(cls.c_str()), 3);
        BYTE after[256];
        ASSERT_TRUE(GetKeyboardState(after));
        EXPECT_EQ(0, memcmp(before, after, sizeof before)) << "keyboard state not written";
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
            << "nothing posted";
        BYTE clear[256] = {};
        SetKeyboardState(clear);
        DestroyWindow(top);
    }
    UnregisterClassA(cls.c_str(), instance);
}

// A program busy for a moment (longer than the fixed waits, well within the
// bound) is waited for, and pastes: Ctrl reads as down.
TEST_F(Paste, ATargetBusyForAMomentStillGetsItsPaste) {
    MakeTree(ShownTree());
    PostMessageA(tree_->window(0), qor::kBusy, 300, 0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(paste_((Cls("Top") + "," + Cls("Edit")).c_str()), 0);
    EXPECT_GE(GetTickCount() - start, 250u) << "the call waited for the program";
    ExpectCtrlV(*log_, tree_->window(2));
}

// One that gets busy after it answered, before it reaches the keys, reads
// Ctrl as up by then: the waits are fixed, the call does not learn of it.
TEST_F(Paste, ATargetBusyWhenTheKeysArriveSeesControlUp) {
    MakeTree(ShownTree());  // fresh, so that the call's SetFocus reaches the top
    log_->data()->focus_trigger = tree_->window(0);
    log_->data()->focus_action = qor::kFocusPostsBusy;
    EXPECT_EQ(paste_((Cls("Top") + "," + Cls("Edit")).c_str()), 0);
    ASSERT_TRUE(log_->WaitForKeys(4, kHandleTimeoutMs));
    EXPECT_GE(log_->data()->records[1].control, 0) << "Ctrl reads as up by then";
}

TEST_F(Paste, RepeatedPastesLeaveNoHandleAndNoAttach) {
    MakeTree(ShownTree());
    const std::string path = Cls("Top") + "," + Cls("Edit");
    for (int i = 0; i < 5; i++) paste_(path.c_str());
    DWORD handles = qor::HandleCount();
    for (int i = 0; i < 200; i++) ASSERT_EQ(paste_(path.c_str()), 0);
    EXPECT_EQ(qor::HandleCount(), handles);
    EXPECT_FALSE(StillAttached(tree_->thread_id()));
}

// The target goes away when the call gives the top-level window the focus,
// after the answer check: the first key is refused, and the rest are not
// posted.
TEST_F(Paste, ATargetGoneBeforeTheKeysGives2AndPostsNothing) {
    MakeTree(ShownTree());
    log_->data()->focus_trigger = tree_->window(0);
    log_->data()->focus_action = qor::kFocusDestroysItself;  // and its children
    EXPECT_EQ(paste_((Cls("Top") + "," + Cls("Edit")).c_str()), 2);
    EXPECT_FALSE(IsWindow(tree_->window(2)));
    Sleep(200);
    EXPECT_EQ(log_->data()->count, 0) << "nothing posted";
    EXPECT_FALSE(StillAttached(tree_->thread_id()));
}

// The session's pastes take their turns under this mutex.
constexpr char kPasteTurn[] = "Local\\QorKmu01.Paste";

// Runs what on a thread of its own that stays alive until the object goes,
// as a caller's thread does after its call.
class LiveThread {
  public:
    explicit LiveThread(std::function<void()> what)
        : quit_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread_([this, what] {
              what();
              SetEvent(done_);
              WaitForSingleObject(quit_, INFINITE);
          }) {}
    ~LiveThread() {
        SetEvent(quit_);
        thread_.join();
        CloseHandle(quit_);
        CloseHandle(done_);
    }
    bool WaitDone(DWORD ms) const { return WaitForSingleObject(done_, ms) == WAIT_OBJECT_0; }

  private:
    HANDLE quit_, done_;
    std::thread thread_;
};

TEST_F(Paste, ATurnLeftByAnEndedHolderOrGivenBackIsTakenAtOnce) {
    MakeTree(ShownTree());
    const std::string path = Cls("Top") + "," + Cls("Edit");
    // Keeps the mutex in being between the calls, as a paste running in
    // another process would.
    HANDLE other = CreateMutexA(nullptr, FALSE, kPasteTurn);
    ASSERT_NE(other, nullptr);
    {
        SCOPED_TRACE("a holder that ended without giving it back");
        std::thread holder([] {
            HANDLE mutex = CreateMutexA(nullptr, FALSE, kPasteTurn);
            WaitForSingleObject(mutex, 1000);
            CloseHandle(mutex);  // the thread still owns it, and ends so
        });
        holder.join();
        log_->Clear();
        const DWORD start = GetTickCount();
        EXPECT_EQ(paste_(path.c_str()), 0);
        EXPECT_LT(GetTickCount() - start, 1000u);
        ExpectCtrlV(*log_, tree_->window(2));
    }
    {
        SCOPED_TRACE("two calls on threads that stay alive");
        std::unique_ptr<LiveThread> callers[2];
        for (int i = 0; i < 2; i++) {
            SCOPED_TRACE(i);
            LONG code = -1;
            DWORD time = 0;
            log_->Clear();
            callers[i].reset(new LiveThread([&] {
                const DWORD start = GetTickCount();
                code = paste_(path.c_str());
                time = GetTickCount() - start;
            }));
            ASSERT_TRUE(callers[i]->WaitDone(10000));
            EXPECT_EQ(code, 0);
            EXPECT_LT(time, 1000u) << "waited for a turn that was not given back";
            ExpectCtrlV(*log_, tree_->window(2));
        }
    }
    CloseHandle(other);
}

TEST_F(Paste, ATurnHeldPastTheWaitGives7AndPostsNothing) {
    MakeTree(ShownTree());
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kPasteTurn);
    ASSERT_NE(mutex, nullptr);
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(held);
        WaitForSingleObject(release, 30000);
        ReleaseMutex(mutex);
    });
    ASSERT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(paste_(Cls("Top").c_str()), 7);
    const DWORD waited = GetTickCount() - start;
    EXPECT_GE(waited, 1900u);
    EXPECT_LT(waited, 4000u);
    SetEvent(release);
    holder.join();
    Sleep(100);
    EXPECT_EQ(log_->data()->count, 0) << "nothing posted";
    EXPECT_EQ(log_->data()->focus_sent, 0) << "no focus given";
    EXPECT_FALSE(StillAttached(tree_->thread_id()));
    CloseHandle(release);
    CloseHandle(held);
    CloseHandle(mutex);
}

void ExpectPasteIntoHost(const char *host_program, bool other_bitness) {
    KeyLog log(qor::UniqueName("HostKeys"));
    ASSERT_NE(log.data(), nullptr);
    const std::string top = Cls("ProcTop");
    qor::HostProcess host(
        {
            {top, -1, "proc-top", true},
            {Cls("ProcPane"), 0, "pane"},
            {Cls("ProcEdit"), 1, "edit"},
        },
        log.name(), host_program);
    ASSERT_TRUE(host.ready());
    EXPECT_EQ(qor::IsOtherBitness(host.process_id()), other_bitness);
    HWND top_window = FindWindowA(top.c_str(), nullptr);
    HWND pane = FindWindowExA(top_window, nullptr, Cls("ProcPane").c_str(), nullptr);
    HWND edit = FindWindowExA(pane, nullptr, Cls("ProcEdit").c_str(), nullptr);
    ASSERT_NE(edit, nullptr);
    DWORD owner = GetWindowThreadProcessId(edit, nullptr);

    auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
    EXPECT_EQ(paste((top + "," + Cls("ProcEdit")).c_str()), 0);
    ExpectCtrlV(log, edit);
    EXPECT_FALSE(StillAttached(owner));

    log.Clear();
    EXPECT_EQ(paste((top + "," + Cls("None")).c_str()), 0);
    ExpectCtrlV(log, top_window);
}

// A word processor that hangs: the thread of its windows handles no
// message. The call gives up within two seconds, before it attaches to
// that thread, posts or writes anything; once the program runs again, it
// finds nothing of the call in its queue.
TEST(PasteHungTarget, GivesUpWithinTwoSecondsAndChangesNothing) {
    KeyLog log(qor::UniqueName("HungKeys"));
    ASSERT_NE(log.data(), nullptr);
    const std::string shown = Cls("HungShown"), hidden = Cls("HungHidden");
    qor::HostProcess host(
        {
            {shown, -1, "shown", true},
            {Cls("HungEdit"), 0, "edit"},
            {hidden, -1, "hidden"},
        },
        log.name());
    ASSERT_TRUE(host.ready());
    HWND top = FindWindowA(shown.c_str(), nullptr);
    ASSERT_NE(top, nullptr);
    const DWORD owner = GetWindowThreadProcessId(top, nullptr);
    DWORD_PTR reply;
    auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
    const struct {
        const char *what;
        std::string path;
    } cases[] = {
        {"shown top-level window", shown},
        {"hidden top-level window", hidden},
        {"child of a shown window", shown + "," + Cls("HungEdit")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        PostMessageA(top, qor::kBusy, 2500, 0);
        Sleep(50);  // the host is asleep now
        BYTE before[256] = {}, after[256];
        before[VK_SHIFT] = before['Q'] = 0x80;
        ASSERT_TRUE(SetKeyboardState(before));
        const DWORD start = GetTickCount();
        EXPECT_EQ(paste(c.path.c_str()), 5);
        EXPECT_LT(GetTickCount() - start, 2000u);
        ASSERT_TRUE(GetKeyboardState(after));
        EXPECT_EQ(0, memcmp(before, after, sizeof before)) << "keyboard state as before";
        EXPECT_FALSE(StillAttached(owner));
        ASSERT_TRUE(SendMessageTimeoutA(top, WM_NULL, 0, 0, 0, 5000, &reply)) << "awake again";
        Sleep(50);
        EXPECT_EQ(log.data()->count, 0) << "nothing posted";
        // The system moves the focus in its own time (the window was shown,
        // another program's came and went): only a caller's focus counts.
        EXPECT_EQ(log.data()->focus_sent, 0) << "no focus given";
    }
    BYTE clear[256] = {};
    SetKeyboardState(clear);
    // One that never wakes.
    PostMessageA(top, qor::kBusy, INFINITE, 0);
    Sleep(50);
    const DWORD start = GetTickCount();
    EXPECT_EQ(paste(shown.c_str()), 5);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_FALSE(StillAttached(owner));
}

// One that has not read its queue for longer than the system's five
// seconds counts as hung: the check gives up at once, not after its bound.
TEST(PasteHungTarget, ATargetTheSystemCountsHungGives5AtOnce) {
    qor::KeyLog log(qor::UniqueName("LongHungKeys"));  // windows that can be made busy
    const std::string top = Cls("LongHung");
    qor::HostProcess host({{top, -1, "long hung", true}}, log.name());
    ASSERT_TRUE(host.ready());
    HWND window = FindWindowA(top.c_str(), nullptr);
    ASSERT_NE(window, nullptr);
    PostMessageA(window, qor::kBusy, 8000, 0);
    Sleep(6000);
    ASSERT_TRUE(IsHungAppWindow(window)) << "the system counts it hung by now";
    auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
    const DWORD start = GetTickCount();
    EXPECT_EQ(paste(top.c_str()), 5);
    EXPECT_LT(GetTickCount() - start, 500u);
}

// The target's program ends while the call waits for its answer.
TEST(PasteGoneTarget, AWindowGoneDuringTheAnswerCheckGives2) {
    qor::KeyLog log(qor::UniqueName("EndingKeys"));
    const std::string top = Cls("Ending");
    qor::HostProcess host({{top, -1, "ending", true}}, log.name());
    ASSERT_TRUE(host.ready());
    HWND window = FindWindowA(top.c_str(), nullptr);
    ASSERT_NE(window, nullptr);
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    PostMessageA(window, qor::kBusy, 5000, 0);
    Sleep(50);
    auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
    LONG code = -1;
    std::thread caller([&] { code = paste(top.c_str()); });
    Sleep(300);  // the call waits for the answer now
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, host.process_id());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(TerminateProcess(process, 1));
    CloseHandle(process);
    caller.join();
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(StillAttached(owner));
}

std::string EditText(HWND edit) {
    std::vector<char> text(16384);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(edit, WM_GETTEXT, text.size(), LPARAM(text.data()), 0, 5000,
                             &copied))
        return "(no answer)";
    return std::string(text.data(), copied);
}

// The edit's text once it stayed the same for a while: what was posted to
// it has been handled.
std::string SettledText(HWND edit) {
    std::string text = EditText(edit), before;
    for (int i = 0; i < 50 && text != before; i++) {
        Sleep(100);
        before = text;
        text = EditText(edit);
    }
    return text;
}

// Pastes at once from several callers into one edit control of another
// process: each call that returned 0 pasted the clipboard's text once, and
// no Ctrl up of one call landed under another's V (a plain "v").
TEST(PasteTurns, CallsAtOnceIntoOneEditEachPasteTheClipboardOnce) {
    const char kClip[] = "[p]";
    ASSERT_TRUE(qor::PutTextOnClipboard(kClip));
    const std::string top = Cls("Turns");
    qor::KeyLog log(qor::UniqueName("turns"));
    ASSERT_NE(log.data(), nullptr);
    qor::HostProcess host({{top, -1, "turns", true}, {"Edit", 0, ""}}, log.name());
    ASSERT_TRUE(host.ready());
    HWND edit = FindWindowExA(FindWindowA(top.c_str(), nullptr), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    const std::string path = top + ",Edit";
    const std::string go_name = "QorPasteGo" + std::to_string(GetCurrentProcessId());
    const int kProcessCalls = 100, kThreads = 8, kThreadCalls = 20;

    for (bool processes : {true, false}) {
        SCOPED_TRACE(processes ? "two processes" : "eight threads");
        SendMessageTimeoutA(edit, WM_SETTEXT, 0, LPARAM(""), 0, 5000, nullptr);
        log.data()->late_v_downs = 0;
        int calls = 0, pasted = 0;
        bool slow = false;
        if (processes) {
            HANDLE go = CreateEventA(nullptr, TRUE, FALSE, go_name.c_str());
            ASSERT_NE(go, nullptr);
            // Of both bitnesses where the system runs both.
            const bool both = qor::IsWindows64();
            const char *programs[2][2] = {
                {"paste_loop.exe", "QorKmu01.dll"},
                {both ? "peer\\paste_loop.exe" : "paste_loop.exe",
                 both ? "peer\\QorKmu01.dll" : "QorKmu01.dll"}};
            std::vector<PROCESS_INFORMATION> children;
            for (const auto &p : programs) {
                std::string command = "\"" + qor::BesideProgram(p[0]) + "\" \"" +
                                      qor::BesideProgram(p[1]) + "\" " + go_name + " " +
                                      std::to_string(kProcessCalls) + " \"" + path + "\"";
                STARTUPINFOA startup = {};
                startup.cb = sizeof startup;
                PROCESS_INFORMATION info;
                ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0,
                                           nullptr, nullptr, &startup, &info));
                children.push_back(info);
            }
            SetEvent(go);
            for (PROCESS_INFORMATION &info : children) {
                EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
                DWORD code = 10000;
                GetExitCodeProcess(info.hProcess, &code);
                EXPECT_LT(code, 10000u) << "the caller's set-up failed";
                pasted += int(code % 1000);
                slow = slow || code % 10000 >= 1000;
                calls += kProcessCalls;
                CloseHandle(info.hThread);
                CloseHandle(info.hProcess);
            }
            CloseHandle(go);
        } else {
            auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
            std::atomic<int> ok(0);
            std::atomic<bool> any_slow(false);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; t++)
                threads.emplace_back([&] {
                    for (int i = 0; i < kThreadCalls; i++) {
                        const DWORD start = GetTickCount();
                        ok += paste(path.c_str()) == 0;
                        if (GetTickCount() - start > 2000) any_slow = true;
                    }
                });
            for (std::thread &t : threads) t.join();
            calls = kThreads * kThreadCalls;
            pasted = ok;
            slow = any_slow;
        }
        std::string text = SettledText(edit);
        const long typed = std::count(text.begin(), text.end(), 'v');
        text.erase(std::remove(text.begin(), text.end(), 'v'), text.end());
        std::string expected;
        for (int i = 0; i < pasted - typed; i++) expected += kClip;
        EXPECT_EQ(pasted, calls) << "every call had its turn";
        EXPECT_FALSE(slow) << "no call took over two seconds";
        EXPECT_EQ(text, expected) << "each paste once, nothing else";
        // A V key-down that the edit's thread took up only after the call's
        // wait for it may meet Ctrl up, turns or not: a machine under load.
        // Any other plain v is one call's Ctrl up under another's V.
        const LONG late = log.data()->late_v_downs;
        EXPECT_LE(typed, late) << "typed a plain v " << typed << " times; " << late
                               << " V key-downs came late";
        if (late > 0) std::printf("note: %ld V key-downs came late\n", long(late));
    }
}

TEST(PasteOtherProcess, PostsCtrlVToAWindowOfAnotherProcess) {
    ExpectPasteIntoHost(qor::kHostProgram, false);
}

// A 32-bit DLL pasting into a 64-bit word processor, or a 64-bit one into a
// 32-bit word processor.
TEST(PasteOtherProcess, PostsCtrlVToAWindowOfAProcessOfTheOtherBitness) {
    if (!qor::IsWindows64())
        GTEST_SKIP() << "32-bit Windows runs no 64-bit program: nothing of the other bitness";
    ExpectPasteIntoHost(qor::kPeerHostProgram, true);
}

// A real paste: an EDIT control on a thread whose loop translates messages
// pastes the clipboard's text when Ctrl reads as down at the moment it
// translates the V key-down. That is timing: count how often it happens.
std::string WindowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A minimised window is shown for the system: it gets the keys as it is,
// without the focusing step, and is not restored.
TEST(PasteIntoEdit, AnEditControlPastesTheClipboardText) {
    const char kText[] = "pasted from the clipboard";
    ASSERT_TRUE(qor::PutTextOnClipboard(kText));
    auto paste = qor::ExportAs<SendPasteFn>("QorSendPasteToClass");
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "shown");
        const std::string top = Cls(minimised ? "MinTop" : "EditTop");
        WindowTree tree({{top, -1, "editor", true}, {"Edit", 0, ""}});
        ASSERT_TRUE(tree.ok());
        HWND edit = tree.window(1);
        if (minimised) {
            ShowWindow(tree.window(0), SW_MINIMIZE);
            ASSERT_TRUE(IsIconic(tree.window(0)));
        }

        const int kRuns = 10;
        int pasted = 0, typed_v = 0;
        for (int run = 0; run < kRuns; run++) {
            SetWindowTextA(edit, "");
            ASSERT_EQ(paste((top + ",Edit").c_str()), 0);
            std::string text;
            for (int wait = 0; wait < 100 && text.empty(); wait++) {
                Sleep(10);
                text = WindowText(edit);
            }
            pasted += text == kText;
            typed_v += text == "v" || text == "V";
        }
        EXPECT_EQ(IsIconic(tree.window(0)) != 0, minimised);
        std::printf("%s: pasted %d of %d runs, typed a plain v %d times\n",
                    minimised ? "minimised" : "shown", pasted, kRuns, typed_v);
        RecordProperty(minimised ? "pasted_minimised" : "pasted", pasted);
        EXPECT_EQ(pasted + typed_v, kRuns) << "each run either pastes or types v";
        EXPECT_GE(pasted, kRuns / 2) << "an idle target pastes most of the time";
    }
}

}  // namespace
