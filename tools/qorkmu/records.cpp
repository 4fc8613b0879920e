// The destinations that the Word installers recorded in KM40.INI.
#include <cstring>
#include <string>
#include <vector>

#include "frame/path_text.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

const char kSection[] = "Microsoft Word";
const char *const kRecordKeys[] = {"WllDest", "WllDest1", "WllDest2", "WllDest3"};

}  // namespace

std::string JoinPath(const std::string &folder, const char *file) {
    return folder + (qor::EndsInBackslash(folder.c_str()) ? "" : "\\") + file;
}

std::vector<Record> ReadRecords(const std::string &ini, const char *file) {
    std::vector<Record> records;
    for (const char *key : kRecordKeys) {
        char folder[1024];
        const char kAbsent[] = "\x01";
        GetPrivateProfileStringA(kSection, key, kAbsent, folder, sizeof folder, ini.c_str());
        if (std::strcmp(folder, kAbsent) == 0) continue;
        records.push_back({key, folder, JoinPath(folder, file)});
    }
    return records;
}

bool RemoveRecord(const std::string &ini, const std::string &key) {
    return WritePrivateProfileStringA(kSection, key.c_str(), nullptr, ini.c_str()) != 0;
}

}  // namespace qorkmu
