// A folder that a test needs at a fixed place outside its temp folder (the
// user's Word folders, a VirtualStore mirror): made with the parents it
// lacks, and those it made removed again at the end.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace qor {

class MadeFolder {
  public:
    // What goes at the end: the folders made, each only when empty; or the
    // first of them with everything the test left in it.
    enum class Removal { kWhenEmpty, kWithContents };
    // path is full, ASCII, with backslashes.
    explicit MadeFolder(const std::string &path, Removal removal = Removal::kWhenEmpty)
        : removal_(removal) {
        for (size_t at = path.find('\\', 3);; at = path.find('\\', at + 1)) {
            const std::string folder = path.substr(0, at);
            if (CreateDirectoryA(folder.c_str(), nullptr)) made_.push_back(folder);
            if (at == std::string::npos) break;
        }
    }
    ~MadeFolder() {
        if (removal_ == Removal::kWithContents) {
            if (!made_.empty()) RemoveTree(made_.front());
            return;
        }
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryA(it->c_str());
    }
    MadeFolder(const MadeFolder &) = delete;
    MadeFolder &operator=(const MadeFolder &) = delete;

  private:
    Removal removal_;
    std::vector<std::string> made_;
};

}  // namespace qor
