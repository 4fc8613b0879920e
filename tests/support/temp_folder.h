// A folder of its own below the temp folder for one test, removed with
// everything in it on destruction.
#pragma once

#include <string>

namespace qor {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }  // no trailing backslash
    // path() + "\" + relative, its folders created.
    std::string MakeFolder(const std::string &relative) const;
    std::string WriteFile(const std::string &relative, const std::string &content) const;

  private:
    std::string path_;
};

// A file held open without sharing, as another program may hold it.
class HeldFile {
  public:
    explicit HeldFile(const std::string &path);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    bool ok() const;

  private:
    void *handle_;
};

std::string ReadFileText(const std::string &path);  // "<missing>" when absent
bool FileExists(const std::string &path);
void RemoveTree(const std::string &path);

}  // namespace qor
