// A stand-in word processor for the demo: a frame window with a document
// area holding an edit pane, and a status bar that shows what the pane
// holds (the system hands other programs only text set with WM_SETTEXT).
// Arguments: [--clipboard TEXT] puts TEXT on the clipboard, as a user's copy.
#include <windows.h>

#include <cstring>

#include "support/clipboard.h"

namespace {

HWND g_status = nullptr;

LRESULT CALLBACK DocAreaProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND && HIWORD(w) == EN_CHANGE && g_status != nullptr) {
        char text[512];
        GetWindowTextA(reinterpret_cast<HWND>(l), text, sizeof text);
        SetWindowTextA(g_status, text);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER) {  // the demo ends it sooner; never linger
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

void Register(const char *name, WNDPROC proc, HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--clipboard") == 0) qor::PutTextOnClipboard(argv[2]);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    Register("DemoWordFrame", FrameProc, instance);
    Register("DemoDocArea", DocAreaProc, instance);
    Register("DemoStatusBar", DefWindowProcA, instance);

    HWND frame = CreateWindowExA(0, "DemoWordFrame", "Report.doc - Demo Word",
                                 WS_OVERLAPPEDWINDOW, 0, 0, 640, 200, nullptr, nullptr, instance,
                                 nullptr);
    HWND area = CreateWindowExA(0, "DemoDocArea", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 120,
                                frame, nullptr, instance, nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "Dear reader, ",
                                WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 620, 30, area,
                                nullptr, instance, nullptr);
    g_status = CreateWindowExA(0, "DemoStatusBar", "Dear reader, ", WS_CHILD | WS_VISIBLE, 0,
                               130, 640, 30, frame, nullptr, instance, nullptr);
    if (frame == nullptr || edit == nullptr) return 1;
    SendMessageA(edit, EM_SETSEL, 13, 13);  // the caret behind the text
    ShowWindow(frame, SW_SHOWNORMAL);
    SetTimer(frame, 1, 120000, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
