// Runs a program of the build as a child process and collects what it
// printed, as a user's console would show it.
#pragma once

#include <string>
#include <vector>

namespace qor {

struct ChildResult {
    unsigned long exit_code;
    std::string out, err;  // carriage returns removed
};

// program: a file beside the running program. Arguments are quoted by the
// rules of the C runtime's command-line parsing.
ChildResult RunChild(const char *program, const std::vector<std::string> &args);
// The same for a program given by its full path.
ChildResult RunProgram(const std::string &path, const std::vector<std::string> &args);

}  // namespace qor
