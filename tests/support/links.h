// Symbolic links and junctions made for a test. Windows makes them itself;
// Wine 8 makes neither (CreateSymbolicLinkA makes nothing and says TRUE,
// FSCTL_SET_REPARSE_POINT fails with 50), so there they are the Unix file
// system's own symbolic links, which Win32 opens as what they link to.
#pragma once

#include <string>

namespace qor {

// A symbolic link at link to target, a file or (folder true) a folder.
bool MakeSymbolicLink(const std::string &link, const std::string &target, bool folder = false);

// A junction at link to the folder target; under Wine a folder's symbolic
// link, which is what Wine shows a junction as.
bool MakeJunction(const std::string &link, const std::string &target);

// Removes the link itself, never what it links to: Wine's DeleteFileA of a
// symbolic link deletes the linked file and leaves the link.
bool RemoveLink(const std::string &link);

}  // namespace qor
