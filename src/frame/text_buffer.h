// Where a text may be written: a buffer and its capacity in bytes.
#ifndef QOR_FRAME_TEXT_BUFFER_H
#define QOR_FRAME_TEXT_BUFFER_H

#include <stddef.h>

namespace qor {

// Made from an array, whose type carries the capacity, so that the two
// cannot disagree. A caller's buffer, whose size only the caller knows,
// comes in through FromCaller once that size has been checked at the door.
class TextBuffer {
  public:
    template <size_t N>
    constexpr TextBuffer(char (&buffer)[N]) : data_(buffer), capacity_(N)
    {
        static_assert(N > 0, "a text needs room for its terminator");
    }

    // capacity is at least 1.
    static constexpr TextBuffer FromCaller(char *buffer, size_t capacity)
    {
        return TextBuffer(buffer, capacity);
    }

    constexpr char *data() const { return data_; }
    constexpr size_t capacity() const { return capacity_; }

  private:
    constexpr TextBuffer(char *buffer, size_t capacity) : data_(buffer), capacity_(capacity) {}

    char *data_;
    size_t capacity_;
};

}  // namespace qor

#endif
