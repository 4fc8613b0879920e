#include "support/child_process.h"

#include <windows.h>

#include <algorithm>

#include "support/paths.h"
#include "support/temp_folder.h"

namespace qor {

namespace {

std::string Quote(const std::string &arg) {
    std::string q = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        q.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        q += c;
    }
    q.append(backslashes * 2, '\\');
    return q + "\"";
}

HANDLE InheritableFile(const std::string &path) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0,
                       nullptr);
}

std::string WithoutCarriageReturns(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

}  // namespace

ChildResult RunChild(const char *program, const std::vector<std::string> &args) {
    return RunProgram(BesideProgram(program), args);
}

ChildResult RunProgram(const std::string &path, const std::vector<std::string> &args) {
    TempFolder temp;
    std::string command = Quote(path);
    for (const std::string &a : args) command += " " + Quote(a);
    HANDLE out = InheritableFile(temp.path() + "\\out.txt");
    HANDLE err = InheritableFile(temp.path() + "\\err.txt");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info = {};
    ChildResult result = {~0ul, "", ""};
    if (CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &info)) {
        if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0)
            TerminateProcess(info.hProcess, ~0u);
        DWORD code = ~0u;
        GetExitCodeProcess(info.hProcess, &code);
        result.exit_code = code;
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    result.out = WithoutCarriageReturns(ReadFileText(temp.path() + "\\out.txt"));
    result.err = WithoutCarriageReturns(ReadFileText(temp.path() + "\\err.txt"));
    return result;
}

}  // namespace qor
