// Capacities in bytes, terminator included: every text of a call lives in
// an array of one of these sizes.
#ifndef QOR_FRAME_CAPACITIES_H
#define QOR_FRAME_CAPACITIES_H

namespace qor {

constexpr int kClassNameCapacity = 100;  // one class name of a class path
constexpr int kTextCapacity = 256;       // window texts, paths, registry texts, reports
constexpr int kLanguageCapacity = 40;    // the language abbreviation
constexpr int kTempFolderCapacity = 230; // the temp folder of the location probe
constexpr int kValueNameCapacity = 50;   // registry value names
constexpr int kStartupNameCapacity = 60; // Word's localized startup-folder name (Startup)

// The longest path the system takes at all, in characters without the
// terminator (its wide form must fit a counted string of 65,535 bytes).
constexpr int kLongestSystemPath = 32766;

}  // namespace qor

#endif
