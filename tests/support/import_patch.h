// Redirects one import of a loaded module (its import address table entry)
// to a function of the test's, for platform failures that Wine cannot be
// made to produce and for counting calls. Restored on destruction.
#pragma once

#include <windows.h>

namespace qor {

class ImportPatch {
  public:
    ImportPatch(HMODULE module, const char *dll, const char *function,
                void *replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch &) = delete;
    ImportPatch &operator=(const ImportPatch &) = delete;

    bool ok() const { return slot_ != nullptr; }
    // What the entry held before: the real function.
    template <typename Fn> Fn original() const { return reinterpret_cast<Fn>(original_); }

  private:
    void **slot_ = nullptr;
    void *original_ = nullptr;
};

}  // namespace qor
