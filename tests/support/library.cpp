#include "support/library.h"

#include <gtest/gtest.h>

namespace qor {

HMODULE Library() {
    static HMODULE module = LoadLibraryA("QorKmu01.dll");
    EXPECT_NE(module, nullptr) << "LoadLibraryA error " << GetLastError();
    return module;
}

FARPROC Export(const char *name) {
    FARPROC p = GetProcAddress(Library(), name);
    EXPECT_NE(p, nullptr) << name << " is not exported";
    return p;
}

std::string ResultBytes(BSTR s) {
    if (s == nullptr) return std::string();
    return std::string(reinterpret_cast<const char *>(s), SysStringByteLen(s));
}

}  // namespace qor
