// The program that opens a kind of document, as the shell associates it.
#ifndef QOR_ENVIRONMENT_PROGRAM_LOCATION_H
#define QOR_ENVIRONMENT_PROGRAM_LOCATION_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

// The full path of the program that the shell associates with extension
// (at most its first 4 characters are used), found through an empty probe
// file in the temp folder that the call makes under a name of its own and
// deletes once the shell has looked: calls may overlap in any number of
// threads and processes.
// result receives the path, or an empty text when no program is associated
// or its path does not fit. A path that the ANSI code page cannot spell is
// handed back by its short name.
// Returns 0; QOR_PROBE_FAILED when the probe file cannot be created, also
// when every name it may take is taken (result untouched); or
// ERROR_NO_UNICODE_TRANSLATION when the program's path has neither
// spelling (result empty).
LONG LocateAssociatedProgram(const char *extension, char (&result)[kTextCapacity]);

}  // namespace qor

#endif
