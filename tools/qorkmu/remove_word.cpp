// qorkmu remove-word: takes the add-in out of every folder that the Word
// installers recorded in KM40.INI, and those records out of the file.
#include <cstdio>
#include <string>
#include <vector>

#include "qorkmu.h"

namespace qorkmu {

int RunRemoveWord(const char *source, const char *file) {
    if (!IsPlainFileName("remove-word", file)) return kUsage;
    std::string ini = std::string(source) + "\\KM40.INI";
    if (GetFileAttributesA(ini.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("could not read %s: %s\n", ini.c_str(), SystemMessage(LONG(GetLastError())).c_str());
        return kFailed;
    }
    std::vector<Record> records = ReadRecords(ini, file);
    int failures = 0;
    for (const Record &record : records) {
        const char *key = record.key.c_str();
        const std::string &path = record.path;
        bool gone = DeleteFileA(path.c_str()) != 0;
        DWORD error = gone ? 0 : GetLastError();
        if (gone) {
            std::printf("%s: deleted %s\n", key, path.c_str());
        } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            std::printf("%s: %s was not there\n", key, path.c_str());
            gone = true;
        } else {
            std::printf("%s: could not delete %s: %s (error %lu); record kept\n", key,
                        path.c_str(), SystemMessage(LONG(error)).c_str(),
                        static_cast<unsigned long>(error));
            failures++;
        }
        if (gone) {
            if (RemoveRecord(ini, record.key))
                std::printf("%s: record removed from %s\n", key, ini.c_str());
            else {
                std::printf("%s: could not remove the record from %s\n", key, ini.c_str());
                failures++;
            }
        }
    }
    if (records.empty()) std::printf("no destination records in %s\n", ini.c_str());
    return failures == 0 ? kSucceeded : kFailed;
}

}  // namespace qorkmu
