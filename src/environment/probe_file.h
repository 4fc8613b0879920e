// The location's probe: an empty file in the temp folder, made new for one
// call under a name of its own, and deleted after the call only while it is
// still the file that the call made.
#ifndef QOR_ENVIRONMENT_PROBE_FILE_H
#define QOR_ENVIRONMENT_PROBE_FILE_H

#include <windows.h>

#include "frame/capacities.h"
#include "frame/owner.h"

namespace qor {

// What tells one file from another: its volume's serial number and its
// index there, as GetFileInformationByHandle gives them. A name may come
// to stand for another file; these stay with the file.
struct FileIdentity {
    DWORD volume;
    DWORD index_high;
    DWORD index_low;
};

struct Probe {
    char path[kTextCapacity];
    FileIdentity made;
};

// Creates the probe in folder, of extension (its first 4 characters), under
// the first free name of its attempts, and closes it again: the shell may
// then open it as it likes. Returns false, nothing left on disk, when none
// could be made (every name taken, or the folder refuses).
bool CreateProbe(Probe &probe, const char *folder, const char *extension);

// Deletes the file at probe.path if it is still the one that was made, and
// leaves anything else there as it is. A probe that another program holds
// open without sharing delete is waited for about 100 ms, then left to it.
void RemoveProbe(const Probe &probe);

// A probe made, removed when its owner lets it go.
struct ProbeTraits {
    using Handle = const Probe *;
    static constexpr const Probe *None() { return nullptr; }
    static LONG Release(const Probe *probe)
    {
        RemoveProbe(*probe);
        return ERROR_SUCCESS;
    }
};
using ProbeRemoval = Owner<ProbeTraits>;

}  // namespace qor

#endif
