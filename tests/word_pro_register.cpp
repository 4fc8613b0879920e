// A second program of the session that registers applications in Word
// Pro's list: loads the DLL beside it, waits for the named start event,
// then calls QorIntegrateLotusWordPro for each application in turn, each
// with its own script (the application's name + ".LSS").
// Usage: word_pro_register EVENT PROGRAM SOURCE-FOLDER APPLICATION...
// Exits with the number of calls that did not return 0.
#include <windows.h>
#include <oleauto.h>

#include <string>

int main(int argc, char **argv) {
    if (argc < 5) return 100;
    using IntegrateWordProFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, BSTR *);
    HMODULE dll = LoadLibraryA("QorKmu01.dll");
    if (dll == nullptr) return 101;
    auto integrate = reinterpret_cast<IntegrateWordProFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(dll, "QorIntegrateLotusWordPro")));
    HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, argv[1]);
    if (integrate == nullptr || start == nullptr) return 102;
    WaitForSingleObject(start, 60000);
    int failures = 0;
    for (int i = 4; i < argc; i++) {
        BSTR result = nullptr;
        const std::string script = std::string(argv[i]) + ".LSS";
        failures += integrate(argv[2], argv[3], argv[i], script.c_str(), &result) != 0;
        SysFreeString(result);
    }
    CloseHandle(start);
    return failures;
}
