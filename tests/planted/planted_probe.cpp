// Loads QorKmu01.dll from its own folder, as a host program does, and
// prints the version that QorGetTrueVersion answers for each file named.
// The controls: --user32 loads user32.dll alone (whose own imports may
// bring a version.dll in); --plain loads "version.dll" by its plain name,
// as an import would, and asks it for the size of its own version block.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

template <typename Function>
Function EntryPoint(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--user32") == 0) {
        std::printf("user32: %s\n", LoadLibraryA("user32.dll") ? "loaded" : "failed");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--plain") == 0) {
        HMODULE version = LoadLibraryA("version.dll");
        if (version == nullptr) {
            std::printf("plain load: failed\n");
            return 1;
        }
        auto size = EntryPoint<DWORD(WINAPI *)(LPCSTR, LPDWORD)>(version, "GetFileVersionInfoSizeA");
        DWORD handle;
        std::printf("plain load: size %lu\n", size("QorKmu01.dll", &handle));
        return 0;
    }
    HMODULE library = LoadLibraryA("QorKmu01.dll");
    if (library == nullptr) {
        std::printf("QorKmu01.dll not loaded: %lu\n", GetLastError());
        return 1;
    }
    auto true_version = EntryPoint<LONG(__stdcall *)(LPCSTR)>(library, "QorGetTrueVersion");
    for (int i = 1; i < argc; i++)
        std::printf("%s %ld\n", argv[i], true_version(argv[i]));
    FreeLibrary(library);
    return 0;
}
