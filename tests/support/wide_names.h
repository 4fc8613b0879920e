// Names that the prefix's ANSI code page (1252) cannot spell, and the
// folders, registry values and conversions the tests make with them.
#pragma once

#include <windows.h>

#include <string>

namespace qor {

extern const wchar_t kCyrillicName[];  // "Дмитрий"
extern const wchar_t kChineseName[];   // "张伟"
extern const wchar_t kLatinName[];     // "José": code page 1252 spells it
// "Łukasz": code page 1252 has no Ł, but a conversion that allows best fit
// writes L, a letter that is not the folder's.
extern const wchar_t kBestFitName[];

// Creates (if needed) C:\qor_names\<name> and returns its path.
std::wstring MakeWideFolder(const std::wstring &name);

// text in the ANSI code page, as the system converts it.
std::string Ansi(const std::wstring &text);
// The ANSI form of path's short name ("" when it has none).
std::string ShortAnsi(const std::wstring &path);

// Sets a REG_SZ or REG_EXPAND_SZ value written in UTF-16.
LONG SetRegistryWide(HKEY root, const std::wstring &key, const wchar_t *name,
                     const std::wstring &text, DWORD type = REG_SZ);

// Points the user's AppData shell folder at folder.
LONG UseWideAppData(const std::wstring &folder);

}  // namespace qor
