#include "support/paths.h"

#include <windows.h>

namespace qor {

std::string BesideProgram(const char *file_name) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    s.resize(s.find_last_of('\\') + 1);
    return s + file_name;
}

}  // namespace qor
