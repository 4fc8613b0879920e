// Windows of custom classes created and owned by a thread of their own,
// with its own message loop, as another program's windows are.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qor {

struct WindowPlan {
    std::string class_name;
    int parent;        // index of an earlier plan; -1 for a top-level window
    std::string text;
    bool shown = false;  // top-level windows only; children are always shown
};

class WindowTree {
  public:
    // Creates the windows in order (registering each class that does not
    // exist yet, with proc as its window procedure; system classes such as
    // "Edit" are used as they are) and returns when all exist.
    explicit WindowTree(std::vector<WindowPlan> plans,
                        WNDPROC proc = DefWindowProcA);
    ~WindowTree();  // destroys the windows on their thread and joins it
    WindowTree(const WindowTree &) = delete;
    WindowTree &operator=(const WindowTree &) = delete;

    HWND window(size_t index) const { return windows_.at(index); }
    DWORD thread_id() const { return thread_id_; }
    bool ok() const { return ok_; }

  private:
    static DWORD WINAPI Run(void *self);

    std::vector<WindowPlan> plans_;
    WNDPROC proc_;
    std::vector<HWND> windows_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD thread_id_ = 0;
    bool ok_ = false;
};

}  // namespace qor
