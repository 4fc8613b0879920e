// Another caller of QorSendPasteToClass, in a process of its own (of either
// bitness): waits for a named event, then pastes COUNT times into the
// window that CLASS-PATH names.
// Arguments: DLL GO-EVENT COUNT CLASS-PATH. Exit code: the number of calls
// that returned 0, plus 1000 when any call took longer than two seconds;
// 10000 and above for a failed set-up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 5) return 10000;
    HMODULE dll = LoadLibraryA(argv[1]);
    if (dll == nullptr) return 10001;
    using SendPasteFn = LONG(__stdcall *)(LPCSTR);
    auto paste = reinterpret_cast<SendPasteFn>(
        reinterpret_cast<void *>(GetProcAddress(dll, "QorSendPasteToClass")));
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (paste == nullptr || go == nullptr) return 10002;
    if (WaitForSingleObject(go, 30000) != WAIT_OBJECT_0) return 10003;
    const int count = std::atoi(argv[3]);
    int pasted = 0;
    bool slow = false;
    for (int i = 0; i < count; i++) {
        const DWORD start = GetTickCount();
        const LONG code = paste(argv[4]);
        slow = slow || GetTickCount() - start > 2000;
        if (code == 0)
            pasted++;
        else
            std::fprintf(stderr, "paste_loop: code %ld\n", static_cast<long>(code));
    }
    return pasted + (slow ? 1000 : 0);
}
