// A folder that a test needs at a fixed place outside its temp folder (the
// user's Word folders): made with the parents it lacks, and those it made
// removed again at the end, when they are empty.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qor {

class MadeFolder {
  public:
    // path is full, ASCII, with backslashes.
    explicit MadeFolder(const std::string &path) {
        for (size_t at = path.find('\\', 3);; at = path.find('\\', at + 1)) {
            const std::string folder = path.substr(0, at);
            if (CreateDirectoryA(folder.c_str(), nullptr)) made_.push_back(folder);
            if (at == std::string::npos) break;
        }
    }
    ~MadeFolder() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryA(it->c_str());
    }
    MadeFolder(const MadeFolder &) = delete;
    MadeFolder &operator=(const MadeFolder &) = delete;

  private:
    std::vector<std::string> made_;
};

}  // namespace qor
