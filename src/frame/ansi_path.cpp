#include "frame/ansi_path.h"

namespace qor {
namespace {

// UTF-8 spells everything, and takes neither the flag nor the report.
DWORD ConversionFlags(UINT code_page)
{
    return code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// The bytes of text's ANSI form with its terminator; 0 when the code page
// cannot spell a character of it (best-fit substitutes refused).
int AnsiLength(const wchar_t *text)
{
    const UINT code_page = GetACP();
    BOOL lost = FALSE;
    const int needed = WideCharToMultiByte(code_page, ConversionFlags(code_page), text, -1,
                                           nullptr, 0, nullptr,
                                           code_page == CP_UTF8 ? nullptr : &lost);
    return lost ? 0 : needed;
}

// path in the ANSI code page: 0, ERROR_NO_UNICODE_TRANSLATION when a
// character has no spelling there, ERROR_INSUFFICIENT_BUFFER when it does
// not fit.
LONG ToAnsi(const wchar_t *path, TextBuffer buffer)
{
    const int needed = AnsiLength(path);
    if (needed <= 0)
        return ERROR_NO_UNICODE_TRANSLATION;
    if (size_t(needed) > buffer.capacity())
        return ERROR_INSUFFICIENT_BUFFER;
    const UINT code_page = GetACP();
    if (WideCharToMultiByte(code_page, ConversionFlags(code_page), path, -1, buffer.data(),
                            needed, nullptr, nullptr)
        != needed)
        return ERROR_NO_UNICODE_TRANSLATION;
    return 0;
}

}  // namespace

bool SpelledInAnsi(const wchar_t *text)
{
    return AnsiLength(text) > 0;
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
