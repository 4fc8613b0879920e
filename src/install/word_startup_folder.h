// The startup folder of Word 9 and later, as the installation finds it.
#ifndef QOR_INSTALL_WORD_STARTUP_FOLDER_H
#define QOR_INSTALL_WORD_STARTUP_FOLDER_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

// What became of the name of Common\General's Startup.
enum class StartupName {
    kJoined,       // joined to the folder below which it lies
    kNotSet,       // none: missing (or its key refused to all access rights),
                   // no text, empty, or holding a control character
    kTooLong,      // data past kStartupNameCapacity bytes, or a text past
                   // kStartupNameCapacity - 1: left out
    kPathTooLong,  // the joined folder would pass 255 characters: left out
};

// How the installation came to its folder, for qorkmu to tell.
struct StartupFolderSteps {
    bool word_folder;  // the user's Word folder stood, not PROGRAMDIR
    StartupName name;
};

// The folder that the installation for Word version copies into: the
// user's Word folder (the application-data folder + "Microsoft\Word\")
// whenever that fits in 255 characters, else PROGRAMDIR of the version's
// Word options key + "\"; then the name of Common\General's Startup, when
// it is set, is a text of at most kStartupNameCapacity - 1 bytes in the
// ANSI code page and the joined folder stays within 255 characters; a
// longer name is left out, never cut. The folder must name a folder
// (NamesAFolder). Returns 0, or the status that stops the installation (a
// registry read's code, ERROR_BAD_PATHNAME, ERROR_FILENAME_EXCED_RANGE,
// ERROR_NO_UNICODE_TRANSLATION); folder is then empty. steps receives how
// the folder came about.
LONG FindWordStartupFolder(LONG version, char (&folder)[kTextCapacity],
                           StartupFolderSteps &steps);

}  // namespace qor

#endif
