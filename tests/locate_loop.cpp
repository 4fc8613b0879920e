// Another caller of the location exports, in a process of its own (of
// either bitness): waits for a named event, then calls QorLocateWord and
// QorLocateLotusWordPro in turn, COUNT times each, and compares every answer
// with the one a lone call gives.
// Arguments: DLL GO-EVENT COUNT DOC-PROGRAM LWP-PROGRAM. Exit code: the
// number of answers that differed; 100 and above for a failed set-up.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using LocateFn = LONG(__stdcall *)(BSTR *);

bool Answers(LocateFn locate, const char *expected) {
    BSTR result = nullptr;
    const LONG code = locate(&result);
    const size_t length = result != nullptr ? SysStringByteLen(result) : 0;
    const bool same = code == 0 && result != nullptr && length == std::strlen(expected) &&
                      std::memcmp(result, expected, length) == 0;
    if (!same)
        std::fprintf(stderr, "locate_loop: code %ld, %.*s\n", static_cast<long>(code),
                     static_cast<int>(length), result != nullptr ? (const char *)result : "");
    SysFreeString(result);
    return same;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 6) return 100;
    HMODULE dll = LoadLibraryA(argv[1]);
    if (dll == nullptr) return 101;
    auto word = reinterpret_cast<LocateFn>(
        reinterpret_cast<void *>(GetProcAddress(dll, "QorLocateWord")));
    auto word_pro = reinterpret_cast<LocateFn>(
        reinterpret_cast<void *>(GetProcAddress(dll, "QorLocateLotusWordPro")));
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (word == nullptr || word_pro == nullptr || go == nullptr) return 102;
    if (WaitForSingleObject(go, 30000) != WAIT_OBJECT_0) return 103;
    const int count = std::atoi(argv[3]);
    int differed = 0;
    for (int i = 0; i < count; i++) {
        differed += !Answers(word, argv[4]);
        differed += !Answers(word_pro, argv[5]);
    }
    return differed < 100 ? differed : 99;
}
