#include "frame/session_turn.h"

namespace qor {

SessionTurn::SessionTurn(const char *name, DWORD wait_ms)
    : mutex_(CreateMutexA(nullptr, FALSE, name)), status_(ERROR_SUCCESS)
{
    if (mutex_ == nullptr) {
        status_ = LONG(GetLastError());
        return;
    }
    // An abandoned mutex is held all the same: its holder ended, and what
    // the turn guards is whole between two system calls.
    const DWORD waited = WaitForSingleObject(mutex_, wait_ms);
    if (waited == WAIT_TIMEOUT)
        status_ = WAIT_TIMEOUT;
    else if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        status_ = GetLastError() != 0 ? LONG(GetLastError()) : ERROR_INVALID_HANDLE;
}

SessionTurn::~SessionTurn()
{
    if (mutex_ == nullptr)
        return;
    if (status_ == ERROR_SUCCESS)
        ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

}  // namespace qor
