// A window tree owned by another process (tests/window_host.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/window_tree.h"

namespace qor {

// The host built for the test's own architecture, and the one built for the
// other (a 64-bit host beside 32-bit tests, and the other way round).
constexpr char kHostProgram[] = "window_host.exe";
constexpr char kPeerHostProgram[] = "peer\\window_host.exe";

class HostProcess {
  public:
    // With a key log name, the host's windows record into that log. program
    // is the host's file, beside the test program.
    explicit HostProcess(const std::vector<WindowPlan> &plans,
                         const std::string &key_log = std::string(),
                         const char *program = kHostProgram);
    ~HostProcess();  // tells the host to quit and waits for it
    HostProcess(const HostProcess &) = delete;
    HostProcess &operator=(const HostProcess &) = delete;

    bool ready() const { return ready_; }
    DWORD process_id() const { return info_.dwProcessId; }

  private:
    PROCESS_INFORMATION info_ = {};
    HANDLE ready_event_ = nullptr;
    HANDLE quit_event_ = nullptr;
    bool ready_ = false;
};

}  // namespace qor
