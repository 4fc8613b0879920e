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

std::string CallForResult(ResultOnlyFn fn, LONG expected_code) {
    BSTR result = SysAllocStringByteLen("earlier", 7);
    EXPECT_EQ(fn(&result), expected_code);
    EXPECT_NE(result, nullptr) << "an empty string, never a null one";
    std::string text = ResultBytes(result);
    SysFreeString(result);
    return text;
}

}  // namespace qor
