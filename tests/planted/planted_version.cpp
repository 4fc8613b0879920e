// A version.dll such as anyone may put beside a program: it leaves a mark
// file beside itself when it is loaded (planted.loaded) and when any of its
// functions is called (planted.called), and answers every version question
// with a failure.
#include <windows.h>

namespace {

HINSTANCE g_instance;

void LeaveMark(const char *name)
{
    char path[MAX_PATH + 32];
    DWORD length = GetModuleFileNameA(g_instance, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\')
        length--;
    lstrcpyA(path + length, name);
    HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        LeaveMark("planted.loaded");
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR, LPDWORD handle)
{
    LeaveMark("planted.called");
    if (handle != nullptr)
        *handle = 0;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
}

extern "C" BOOL WINAPI GetFileVersionInfoA(LPCSTR, DWORD, DWORD, LPVOID)
{
    LeaveMark("planted.called");
    return FALSE;
}

extern "C" BOOL WINAPI VerQueryValueA(LPCVOID, LPCSTR, LPVOID *, PUINT)
{
    LeaveMark("planted.called");
    return FALSE;
}
