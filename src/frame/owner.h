// An owner of one resource that a call takes: released in its destructor,
// so on every path out of the call. The kind of resource is a traits type
// that names its handle, the value that holds nothing, and how to release.
#ifndef QOR_FRAME_OWNER_H
#define QOR_FRAME_OWNER_H

#include <windows.h>

namespace qor {

template <typename Traits>
class Owner {
  public:
    using Handle = typename Traits::Handle;

    Owner() = default;
    explicit Owner(Handle handle) : handle_(handle) {}
    ~Owner() { Close(); }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

    Handle get() const { return handle_; }
    bool held() const { return handle_ != Traits::None(); }

    // Releases now, where the moment is part of the behaviour; returns the
    // release's own status (0 when nothing was held, or the release gives
    // none).
    LONG Close()
    {
        if (!held())
            return ERROR_SUCCESS;
        const LONG status = Traits::Release(handle_);
        handle_ = Traits::None();
        return status;
    }

  private:
    Handle handle_ = Traits::None();
};

}  // namespace qor

#endif
