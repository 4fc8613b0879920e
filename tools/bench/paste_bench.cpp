// Wall time of QorSendPasteToClass per call against the fixed waits it must
// make (10 + 20 ms; 10 more when the target is not shown), measured beside
// the bare Sleep calls of the same waits, and beside the same Win32 calls
// made directly (with the turn among the session's pastes, and the check
// that the target's thread answers, once before each attach).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/window_tree.h"

namespace {

using SendPasteFn = LONG(__stdcall *)(LPCSTR);

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figures {
    double call, waits, platform;
};

// Alternates the three, so that all see the same machine.
template <typename Call, typename Waits, typename Platform>
Figures Measure(int rounds, Call call, Waits waits, Platform platform) {
    std::vector<double> t[3];
    for (int i = 0; i < rounds; i++) {
        double t0 = Now();
        call();
        double t1 = Now();
        waits();
        double t2 = Now();
        platform();
        double t3 = Now();
        t[0].push_back(t1 - t0);
        t[1].push_back(t2 - t1);
        t[2].push_back(t3 - t2);
    }
    return {Median(t[0]), Median(t[1]), Median(t[2])};
}

void Print(const char *name, int waits, const Figures &f) {
    std::printf("%-26s %6.2f %6d %8.2f %9.2f %8.2f %8.2f %6.3f\n", name, f.call, waits, f.waits,
                f.platform, f.call - f.waits, f.call - f.platform, f.call / f.platform);
}

// The platform calls that the export makes on the way, without it: the
// lookups, the turn, the attach, focus, posts and keyboard-state writes,
// the waits.
void PlatformSequence(const char *top_class, const char *child_class, bool focusing) {
    HWND top = FindWindowA(top_class, nullptr);
    HWND target = FindWindowExA(top, nullptr, child_class, nullptr);
    DWORD self = GetCurrentThreadId();
    DWORD owner = GetWindowThreadProcessId(target, nullptr);
    IsWindowVisible(target);
    DWORD_PTR reply;
    if (focusing) {
        SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &reply);
        AttachThreadInput(self, owner, TRUE);
        SetFocus(target);
        Sleep(10);
        AttachThreadInput(self, owner, FALSE);
        top = FindWindowA(top_class, nullptr);
        target = FindWindowExA(top, nullptr, child_class, nullptr);
    }
    BYTE keys[256];
    HANDLE turn = CreateMutexA(nullptr, FALSE, "Local\\QorKmu01.Paste");
    WaitForSingleObject(turn, 2000);
    SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &reply);
    AttachThreadInput(self, owner, TRUE);
    SetFocus(top);
    Sleep(10);
    PostMessageA(target, WM_KEYDOWN, VK_CONTROL, 0x001D0001);
    GetKeyboardState(keys);
    keys[VK_CONTROL] |= 0x80;
    SetKeyboardState(keys);
    PostMessageA(target, WM_KEYDOWN, 'V', 0x002F0001);
    Sleep(20);
    PostMessageA(target, WM_KEYUP, 'V', 0xC02F0001);
    PostMessageA(target, WM_KEYUP, VK_CONTROL, 0xC01D0001);
    keys[VK_CONTROL] &= ~0x80;
    SetKeyboardState(keys);
    AttachThreadInput(self, owner, FALSE);
    ReleaseMutex(turn);
    CloseHandle(turn);
}

}  // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    HMODULE dll = LoadLibraryA("QorKmu01.dll");
    auto paste = reinterpret_cast<SendPasteFn>(
        reinterpret_cast<void *>(GetProcAddress(dll, "QorSendPasteToClass")));
    if (paste == nullptr) {
        std::printf("QorKmu01.dll or its QorSendPasteToClass is missing\n");
        return 1;
    }
    timeBeginPeriod(1);
    qor::WindowTree shown({{"BenchShownTop", -1, "shown", true}, {"BenchEdit", 0, ""}});
    qor::WindowTree hidden({{"BenchHiddenTop", -1, "hidden"}, {"BenchEdit", 0, ""}});
    if (!shown.ok() || !hidden.ok()) return 1;
    paste("BenchShownTop,BenchEdit");  // warm up
    paste("BenchHiddenTop,BenchEdit");

    Figures main_path = Measure(
        rounds, [&] { paste("BenchShownTop,BenchEdit"); }, [] { Sleep(10); Sleep(20); },
        [] { PlatformSequence("BenchShownTop", "BenchEdit", false); });
    Figures focusing = Measure(
        rounds, [&] { paste("BenchHiddenTop,BenchEdit"); },
        [] { Sleep(10); Sleep(10); Sleep(20); },
        [] { PlatformSequence("BenchHiddenTop", "BenchEdit", true); });
    timeEndPeriod(1);

    std::printf("QorSendPasteToClass: median wall time of %d calls each, in ms\n", rounds);
    std::printf("%-26s %6s %6s %8s %9s %8s %8s %6s\n", "target", "call", "waits", "Sleeps",
                "platform", "-Sleeps", "-platf.", "ratio");
    Print("shown (main path)", 30, main_path);
    Print("hidden (focusing step)", 40, focusing);
    std::printf("Sleeps: the bare Sleep calls of the fixed waits; platform: the same Win32\n"
                "calls as the export, made directly; -Sleeps and -platf. are the call's\n"
                "overhead above each, ratio the call's time over the platform's (the goal\n"
                "is at most 1.05).\n");
    return 0;
}
