// A turn among the calls of the user's session that share one named mutex.
#ifndef QOR_FRAME_SESSION_TURN_H
#define QOR_FRAME_SESSION_TURN_H

#include <windows.h>

namespace qor {

// Waits up to wait_ms for the mutex name (Local\: one per session, shared by
// the callers of both bitnesses there) and holds it until the turn goes
// out of scope, where it is released, then closed.
class SessionTurn {
  public:
    SessionTurn(const char *name, DWORD wait_ms);
    ~SessionTurn();
    SessionTurn(const SessionTurn &) = delete;
    SessionTurn &operator=(const SessionTurn &) = delete;

    // 0 while the turn is held, also one whose last holder ended without
    // giving it back; WAIT_TIMEOUT when another held it past the wait; the
    // system's error code when there is no such mutex to be had.
    LONG status() const { return status_; }

  private:
    HANDLE mutex_;
    LONG status_;
};

}  // namespace qor

#endif
