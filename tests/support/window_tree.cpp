#include "support/window_tree.h"

#include "support/key_log.h"

namespace qor {

WindowTree::WindowTree(std::vector<WindowPlan> plans, WNDPROC proc)
    : plans_(std::move(plans)), proc_(proc), windows_(plans_.size()) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &thread_id_);
    WaitForSingleObject(ready_, 30000);
}

WindowTree::~WindowTree() {
    PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 30000);
    CloseHandle(thread_);
    CloseHandle(ready_);
}

DWORD WINAPI WindowTree::Run(void *param) {
    auto *self = static_cast<WindowTree *>(param);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    bool ok = true;

    for (size_t i = 0; i < self->plans_.size(); i++) {
        const WindowPlan &plan = self->plans_[i];
        WNDCLASSA wc = {};
        if (!GetClassInfoA(instance, plan.class_name.c_str(), &wc)) {
            wc = {};
            wc.lpfnWndProc = self->proc_;
            wc.hInstance = instance;
            wc.lpszClassName = plan.class_name.c_str();
            if (!RegisterClassA(&wc)) ok = false;
        }
        HWND parent = plan.parent < 0 ? nullptr : self->windows_[plan.parent];
        DWORD style = plan.parent < 0 ? WS_OVERLAPPEDWINDOW : WS_CHILD | WS_VISIBLE;
        // An edit then takes text past its width, as a document does.
        if (lstrcmpiA(plan.class_name.c_str(), "Edit") == 0) style |= ES_AUTOHSCROLL;
        self->windows_[i] = CreateWindowExA(0, plan.class_name.c_str(),
                                            plan.text.c_str(), style, 0, 0, 600,
                                            100, parent, nullptr, instance, nullptr);
        if (self->windows_[i] == nullptr) ok = false;
    }
    for (size_t i = 0; i < self->plans_.size(); i++)
        if (self->plans_[i].parent < 0 && self->plans_[i].shown)
            ShowWindow(self->windows_[i], SW_SHOWNORMAL);
    // Make sure the queue exists before the creator may post WM_QUIT.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    self->ok_ = ok;
    SetEvent(self->ready_);

    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        NoteRetrieved(msg);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    for (size_t i = self->plans_.size(); i-- > 0;)
        if (self->plans_[i].parent < 0 && IsWindow(self->windows_[i]))
            DestroyWindow(self->windows_[i]);
    return 0;
}

}  // namespace qor
