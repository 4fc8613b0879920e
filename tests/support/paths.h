#pragma once

#include <string>

namespace qor {

// Full path of a file that sits beside the running program.
std::string BesideProgram(const char *file_name);

}  // namespace qor
