#include "frame/ansi_path.h"

namespace qor {
namespace {

// path in the ANSI code page: 0, ERROR_NO_UNICODE_TRANSLATION when a
// character has no spelling there, ERROR_INSUFFICIENT_BUFFER when it does
// not fit.
LONG ToAnsi(const wchar_t *path, TextBuffer buffer)
{
    const UINT code_page = GetACP();
    // UTF-8 spells everything, and takes neither the flag nor the report.
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    const int needed = WideCharToMultiByte(code_page, flags, path, -1, nullptr, 0, nullptr,
                                           utf8 ? nullptr : &lost);
    if (needed <= 0 || lost)
        return ERROR_NO_UNICODE_TRANSLATION;
    if (size_t(needed) > buffer.capacity())
        return ERROR_INSUFFICIENT_BUFFER;
    if (WideCharToMultiByte(code_page, flags, path, -1, buffer.data(), needed, nullptr,
                            utf8 ? nullptr : &lost) != needed
        || lost)
        return ERROR_NO_UNICODE_TRANSLATION;
    return 0;
}

}  // namespace

bool SpelledInAnsi(const wchar_t *text)
{
    if (GetACP() == CP_UTF8)
        return true;
    BOOL lost = FALSE;
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr,
                               &lost) > 0
        && !lost;
}

LONG AnsiPathFromWide(const wchar_t *path, TextBuffer buffer)
{
    LONG code = ToAnsi(path, buffer);
    if (code == ERROR_NO_UNICODE_TRANSLATION) {
        wchar_t short_path[MAX_PATH];
        const DWORD length = GetShortPathNameW(path, short_path, MAX_PATH);
        code = length == 0 || length >= MAX_PATH ? ERROR_NO_UNICODE_TRANSLATION
                                                 : ToAnsi(short_path, buffer);
    }
    if (code != 0)
        buffer.data()[0] = '\0';
    return code;
}

}  // namespace qor
