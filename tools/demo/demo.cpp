// Shows QorKmu01.dll at work: binds its exports as a caller does and asks
// about the windows of a stand-in word processor running in another process.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/clipboard.h"
#include "support/host_process.h"

namespace {

using QueryClassAFn = LONG(__stdcall *)(LPCSTR, LPSTR, LONG);
using QueryClassFn = LONG(__stdcall *)(LPCSTR, BSTR *);
using QueryTitleClassFn = LONG(__stdcall *)(LPCSTR, LPCSTR);
using SendPasteFn = LONG(__stdcall *)(LPCSTR);

struct Export {
    const char *name;
    WORD ordinal;
};
const Export kExports[] = {
    {"QorQueryClass", 10},
    {"QorQueryClassA", 11},
    {"QorQueryTitleClass", 12},
    {"QorSendPasteToClass", 13}};

const char *Meaning(LONG code) {
    switch (code) {
    case 0: return "found";
    case 1: return "empty class path, or one that begins with a comma";
    case 2: return "no top-level window of that class (and title)";
    case 3: return "no descendant of that class";
    default: return "?";
    }
}

template <typename Fn> Fn Bind(HMODULE dll, const char *name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(dll, name)));
}

}  // namespace

int main() {
    HMODULE dll = LoadLibraryA("QorKmu01.dll");
    if (dll == nullptr) {
        std::printf("QorKmu01.dll does not load (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("QorKmu01.dll loaded at %p\n\nExports, bound by name and by ordinal:\n",
                static_cast<void *>(dll));
    for (const Export &e : kExports) {
        FARPROC by_name = GetProcAddress(dll, e.name);
        FARPROC by_ordinal = GetProcAddress(dll, MAKEINTRESOURCEA(e.ordinal));
        std::printf("  @%-2u %-20s %s\n", e.ordinal, e.name,
                    by_name != nullptr && by_name == by_ordinal ? "ok" : "MISSING");
    }

    std::printf("\nA stand-in word processor starts in another process:\n"
                "  DemoWordFrame \"Report.doc - Demo Word\"\n"
                "    DemoDocArea\n"
                "      DemoRuler \"ruler\"\n"
                "      DemoEditPane \"Dear reader, ...\"\n"
                "      Edit (a system edit control, empty)\n\n");
    qor::HostProcess word({
        {"DemoWordFrame", -1, "Report.doc - Demo Word", true},
        {"DemoDocArea", 0, ""},
        {"DemoRuler", 1, "ruler"},
        {"DemoEditPane", 1, "Dear reader, this text lives in another process."},
        {"Edit", 1, ""},
    });
    if (!word.ready()) {
        std::printf("the stand-in word processor did not start\n");
        return 1;
    }

    auto query_class_a = Bind<QueryClassAFn>(dll, "QorQueryClassA");
    auto query_class = Bind<QueryClassFn>(dll, "QorQueryClass");
    auto query_title_class = Bind<QueryTitleClassFn>(dll, "QorQueryTitleClass");

    char buffer[256];
    const char *paths[] = {"DemoWordFrame", "DemoWordFrame,DemoEditPane",
                           "DemoWordFrame,DemoDocArea,DemoRuler"};
    for (const char *path : paths) {
        buffer[0] = '\0';
        LONG code = query_class_a(path, buffer, sizeof buffer);
        std::printf("QorQueryClassA(\"%s\") = %ld (%s): \"%s\"\n", path, code, Meaning(code),
                    buffer);
    }
    char small[11];
    LONG code = query_class_a("DemoWordFrame,DemoEditPane", small, sizeof small);
    std::printf("QorQueryClassA into an 11-byte buffer = %ld: \"%s\"\n", code, small);

    BSTR result = nullptr;
    const char *result_paths[] = {"DemoWordFrame,DemoEditPane", "DemoWordFrame,demoeditpane",
                                  "NoSuchProgram"};
    for (const char *path : result_paths) {
        code = query_class(path, &result);
        std::printf("QorQueryClass(\"%s\") = %ld (%s): result string of %u bytes \"%.*s\"\n",
                    path, code, Meaning(code), SysStringByteLen(result),
                    static_cast<int>(SysStringByteLen(result)),
                    reinterpret_cast<const char *>(result));
    }
    SysFreeString(result);
    result = nullptr;

    struct {
        const char *title, *path;
    } checks[] = {{"Report.doc - Demo Word", "DemoWordFrame,DemoEditPane"},
                  {"", "DemoWordFrame"},
                  {"Other.doc - Demo Word", "DemoWordFrame"},
                  {"", ",DemoEditPane"}};
    for (const auto &c : checks) {
        code = query_title_class(c.title, c.path);
        std::printf("QorQueryTitleClass(\"%s\", \"%s\") = %ld (%s)\n", c.title, c.path, code,
                    Meaning(code));
    }

    auto send_paste = Bind<SendPasteFn>(dll, "QorSendPasteToClass");
    const char clip[] = "Text from the clipboard, pasted by Ctrl+V.";
    std::printf("\nThe clipboard holds \"%s\"\n", clip);
    if (!qor::PutTextOnClipboard(clip)) std::printf("(the clipboard could not be set)\n");
    code = send_paste("DemoWordFrame,Edit");
    std::printf("QorSendPasteToClass(\"DemoWordFrame,Edit\") = %ld (%s)\n", code,
                code == 0 ? "Ctrl+V posted" : "not posted");
    // The system hands GetWindowText the text of a control of another
    // process only as set by WM_SETTEXT, so read the edit control directly.
    HWND frame = FindWindowA("DemoWordFrame", nullptr);
    HWND area = FindWindowExA(frame, nullptr, "DemoDocArea", nullptr);
    HWND edit = FindWindowExA(area, nullptr, "Edit", nullptr);
    char pasted[256] = "";
    for (int wait = 0; wait < 100 && pasted[0] == '\0'; wait++) {  // it pastes in its own time
        Sleep(10);
        SendMessageA(edit, WM_GETTEXT, sizeof pasted, reinterpret_cast<LPARAM>(pasted));
    }
    std::printf("The edit control now holds \"%s\"\n", pasted);
    code = send_paste("NoSuchProgram,Edit");
    std::printf("QorSendPasteToClass(\"NoSuchProgram,Edit\") = %ld (no such window)\n", code);
    FreeLibrary(dll);
    return 0;
}
