// The destination record: where an installation put the add-in, kept in
// section "Microsoft Word" of KM40.INI in the add-in's source folder.
#ifndef QOR_INSTALL_DESTINATION_RECORD_H
#define QOR_INSTALL_DESTINATION_RECORD_H

#include "frame/capacities.h"

namespace qor {

using SettingsPath = char[kTextCapacity];

// source + "\KM40.INI"; false when that passes 255 characters, so that no
// record can be written.
bool ComposeSettingsPath(SettingsPath &path, const char *source);

// Writes key = folder; the profile service keeps every other key and
// section of the file.
void WriteDestinationRecord(const SettingsPath &settings, const char *key, const char *folder);

}  // namespace qor

#endif
