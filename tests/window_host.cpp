// Owns a window tree in a process of its own until told to quit.
// Arguments: READY-EVENT QUIT-EVENT KEY-LOG then CLASS PARENT TEXT for each
// window. KEY-LOG names the shared key log that the windows record into, or
// is "-" for plain windows; a PARENT ending in "s" marks a shown top-level
// window.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/key_log.h"
#include "support/window_tree.h"

int main(int argc, char **argv) {
    if (argc < 4 || (argc - 4) % 3 != 0) return 2;
    std::vector<qor::WindowPlan> plans;
    for (int i = 4; i < argc; i += 3) {
        bool shown = std::strchr(argv[i + 1], 's') != nullptr;
        plans.push_back({argv[i], std::atoi(argv[i + 1]), argv[i + 2], shown});
    }
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (ready == nullptr || quit == nullptr) return 3;

    std::unique_ptr<qor::KeyLog> log;
    WNDPROC proc = DefWindowProcA;
    if (std::strcmp(argv[3], "-") != 0) {
        log.reset(new qor::KeyLog(argv[3], true));
        if (log->data() == nullptr) return 5;
        qor::RecordInto(log->data());
        proc = qor::RecordingWindowProc;
    }
    qor::WindowTree tree(plans, proc);
    if (!tree.ok()) return 4;
    SetEvent(ready);
    WaitForSingleObject(quit, 120000);
    // Windows whose thread hangs (a test made it sleep) cannot be destroyed:
    // the process ends without them.
    DWORD_PTR reply;
    if (!SendMessageTimeoutA(tree.window(0), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &reply))
        ExitProcess(0);
    return 0;
}
