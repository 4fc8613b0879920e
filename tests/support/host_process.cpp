#include "support/host_process.h"

#include <string>

#include "support/paths.h"

namespace qor {

namespace {
std::string Quoted(const std::string &s) { return "\"" + s + "\""; }
}  // namespace

HostProcess::HostProcess(const std::vector<WindowPlan> &plans, const std::string &key_log,
                         const char *host) {
    static LONG counter = 0;
    std::string base = "QorHost" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(InterlockedIncrement(&counter));
    std::string ready_name = base + "_ready", quit_name = base + "_quit";
    ready_event_ = CreateEventA(nullptr, TRUE, FALSE, ready_name.c_str());
    quit_event_ = CreateEventA(nullptr, TRUE, FALSE, quit_name.c_str());

    std::string program = BesideProgram(host);
    std::string command = Quoted(program) + " " + ready_name + " " + quit_name + " " +
                          (key_log.empty() ? "-" : key_log);
    for (const WindowPlan &plan : plans)
        command += " " + Quoted(plan.class_name) + " " +
                   std::to_string(plan.parent) + (plan.shown ? "s" : "") + " " +
                   Quoted(plan.text);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE,
                        0, nullptr, nullptr, &startup, &info_))
        return;
    HANDLE waits[2] = {ready_event_, info_.hProcess};
    ready_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
}

HostProcess::~HostProcess() {
    if (info_.hProcess != nullptr) {
        SetEvent(quit_event_);
        if (WaitForSingleObject(info_.hProcess, 30000) != WAIT_OBJECT_0)
            TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    CloseHandle(ready_event_);
    CloseHandle(quit_event_);
}

}  // namespace qor
