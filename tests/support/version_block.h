// A file's version resource as the system's version functions read it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qor {

// The whole version block of the file at path; empty without one.
inline std::vector<BYTE> ReadVersionBlock(const std::string &path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// A text of the block's StringFileInfo table 040904E4, or "<missing>".
inline std::string VersionText(const std::vector<BYTE> &block, const char *name) {
    void *value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (block.empty() || !VerQueryValueA(block.data(), path.c_str(), &value, &length) ||
        length == 0)
        return "<missing>";
    return std::string(static_cast<char *>(value));
}

}  // namespace qor
