#include "install/destination_record.h"

#include <windows.h>

#include "frame/bounded_text.h"

namespace qor {
namespace {

constexpr char kSettingsFile[] = "\\KM40.INI";
constexpr char kSettingsSection[] = "Microsoft Word";

}  // namespace

bool ComposeSettingsPath(SettingsPath &path, const char *source)
{
    path[0] = '\0';
    return !AppendBounded(path, source) && !AppendBounded(path, kSettingsFile);
}

void WriteDestinationRecord(const SettingsPath &settings, const char *key, const char *folder)
{
    WritePrivateProfileStringA(kSettingsSection, key, folder, settings);
}

}  // namespace qor
