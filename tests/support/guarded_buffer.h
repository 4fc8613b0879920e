// A caller buffer with guard bytes on both sides, to catch writes past
// either end.
#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace qor {

class GuardedBuffer {
  public:
    static constexpr unsigned char kGuard = 0xA5;
    static constexpr unsigned char kFill = 0x5A;
    static constexpr size_t kGuardSize = 32;

    explicit GuardedBuffer(size_t capacity)
        : capacity_(capacity), bytes_(capacity + 2 * kGuardSize, kGuard) {
        std::memset(data(), kFill, capacity_);
    }

    char *data() { return reinterpret_cast<char *>(&bytes_[kGuardSize]); }
    size_t capacity() const { return capacity_; }

    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuardSize; i++)
            if (bytes_[i] != kGuard || bytes_[kGuardSize + capacity_ + i] != kGuard)
                return false;
        return true;
    }
    // True while no byte inside the capacity has been written.
    bool Untouched() const {
        for (size_t i = 0; i < capacity_; i++)
            if (bytes_[kGuardSize + i] != kFill) return false;
        return true;
    }
    // The terminated text, or "<unterminated>" if no zero lies within it.
    std::string Text() const {
        const char *p = reinterpret_cast<const char *>(&bytes_[kGuardSize]);
        const void *end = std::memchr(p, 0, capacity_);
        if (end == nullptr) return "<unterminated>";
        return std::string(p, static_cast<const char *>(end) - p);
    }

  private:
    size_t capacity_;
    std::vector<unsigned char> bytes_;
};

}  // namespace qor
