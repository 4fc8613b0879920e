// The system's version functions, held for the time of one call.
#ifndef QOR_ENVIRONMENT_VERSION_LIBRARY_H
#define QOR_ENVIRONMENT_VERSION_LIBRARY_H

#include <windows.h>

#include "frame/resources.h"

namespace qor {

// version.dll is no known DLL: imported, or loaded by its plain name, it is
// looked for in the program's folder first. It is loaded here by its full
// path in the system folder instead, and released with the object.
class VersionLibrary {
  public:
    VersionLibrary();

    // Whether the library and its three functions could be had.
    bool loaded() const { return query_value_ != nullptr; }

    DWORD InfoSize(const char *file, DWORD *handle) const { return info_size_(file, handle); }
    BOOL Info(const char *file, DWORD handle, DWORD size, void *block) const
    {
        return info_(file, handle, size, block);
    }
    BOOL QueryValue(const void *block, const char *sub_block, void **value, UINT *length) const
    {
        return query_value_(block, sub_block, value, length);
    }

  private:
    Module module_;
    decltype(&GetFileVersionInfoSizeA) info_size_ = nullptr;
    decltype(&GetFileVersionInfoA) info_ = nullptr;
    decltype(&VerQueryValueA) query_value_ = nullptr;
};

}  // namespace qor

#endif
