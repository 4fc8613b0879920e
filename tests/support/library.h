// Loads QorKmu01.dll as a caller does and hands out its exports.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "support/paths.h"

namespace qor {

using QueryClassAFn = LONG(__stdcall *)(LPCSTR, LPSTR, LONG);
using QueryClassFn = LONG(__stdcall *)(LPCSTR, BSTR *);
using QueryTitleClassFn = LONG(__stdcall *)(LPCSTR, LPCSTR);

// The DLL, loaded once per test process with LoadLibraryA from the folder
// of the test program; fails the current test if it does not load.
HMODULE Library();

// GetProcAddress by name; fails the current test when it is missing.
FARPROC Export(const char *name);

template <typename Fn> Fn ExportAs(const char *name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(Export(name)));
}

// The bytes of a result string, as the caller reads them.
std::string ResultBytes(BSTR s);

// Calls an export whose one argument is the result string, with a slot that
// holds an earlier text, checks the code and that the slot holds a string,
// and returns the result's bytes.
using ResultOnlyFn = LONG(__stdcall *)(BSTR *);
std::string CallForResult(ResultOnlyFn fn, LONG expected_code);

}  // namespace qor
