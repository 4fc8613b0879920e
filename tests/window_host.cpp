// Owns a window tree in a process of its own until told to quit.
// Arguments: READY-EVENT QUIT-EVENT then CLASS PARENT TEXT for each window.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "support/window_tree.h"

int main(int argc, char **argv) {
    if (argc < 3 || (argc - 3) % 3 != 0) return 2;
    std::vector<qor::WindowSpec> specs;
    for (int i = 3; i < argc; i += 3)
        specs.push_back({argv[i], std::atoi(argv[i + 1]), argv[i + 2]});
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (ready == nullptr || quit == nullptr) return 3;

    qor::WindowTree tree(specs);
    if (!tree.ok()) return 4;
    SetEvent(ready);
    WaitForSingleObject(quit, 120000);
    return 0;
}
