// qorkmu remove-word: takes the add-in out of every folder that the Word
// installers recorded in KM40.INI (and in its VirtualStore copy), and those
// records out of the file that holds them.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/path_text.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

// Why the record's file must stay, or "" when it may be deleted. A record
// names where a copy was tried, not that one was made: the folder may be
// the add-in's own source folder, by any spelling. The folder is looked at
// as its line holds it: the installers write it exactly, and a line with a
// blank or quotation marks at its ends (written by hand, or by a version
// before folder texts were held to the rule) names another folder once the
// profile service has stripped them.
std::string WhyKept(const Record &record, const std::string &source_file) {
    const std::string quoted = "the recorded folder \"" + Printable(record.line_value) + "\"";
    switch (qor::LookAtFolderText(record.line_value.c_str())) {
    case qor::FolderText::kNamesAFolder: break;
    case qor::FolderText::kEmpty: return "the recorded folder is empty";
    case qor::FolderText::kControlCharacter: return quoted + " holds a control character";
    case qor::FolderText::kBlankOrQuote:
        return quoted + " has a blank at an end or a quotation mark";
    case qor::FolderText::kNotAbsolute: return quoted + " is not an absolute path";
    }
    if (SameFile(record.path, source_file))
        return record.path + " is the same file as the add-in's source " + source_file;
    return "";
}

// Takes file out of each folder that one settings file records, and those
// records out of that file; returns how many stay.
int RemoveRecordedCopies(const SettingsFile &settings, const char *file,
                         const std::string &source_file) {
    const std::string &ini = settings.path;
    std::vector<Record> records = ReadRecords(ini, file);
    if (!records.empty())
        Say("records in %s%s:", ini.c_str(),
            settings.virtual_store ? " (the user's VirtualStore copy)" : "");
    int failures = 0;
    for (const Record &record : records) {
        const char *key = record.key.c_str();
        const std::string &path = record.path;
        std::string kept = WhyKept(record, source_file);
        if (!kept.empty()) {
            Say("warning: %s: %s: not deleted, record kept", key, kept.c_str());
            failures++;
            continue;
        }
        bool gone = DeleteCopy(path);
        DWORD error = gone ? 0 : GetLastError();
        if (gone) {
            Say("%s: deleted %s", key, path.c_str());
        } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            Say("%s: %s was not there", key, path.c_str());
            gone = true;
        } else {
            Say("%s: could not delete %s: %s (error %lu); record kept", key,
                        path.c_str(), SystemMessage(LONG(error)).c_str(),
                        static_cast<unsigned long>(error));
            failures++;
        }
        if (gone) {
            if (RemoveRecord(ini, record.key))
                Say("%s: record removed from %s", key, ini.c_str());
            else {
                Say("%s: could not remove the record from %s", key, ini.c_str());
                failures++;
            }
        }
    }
    if (records.empty()) Say("no destination records in %s", ini.c_str());
    return failures;
}

}  // namespace

int RunRemoveWord(const char *source, const char *file) {
    if (!IsPlainFileName("remove-word", file)) return kUsage;
    std::string why_not;
    const std::vector<SettingsFile> files = FindSettingsFiles(source, &why_not);
    const std::string source_file = JoinPath(source, file);
    int failures = 0;
    for (const SettingsFile &settings : files) {
        if (GetFileAttributesA(settings.path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            // One that is not there holds no record: nothing to remove is
            // no failure. One that cannot be read may hold some.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                Say("%s is not there: nothing recorded in it", settings.path.c_str());
                continue;
            }
            Say("could not read %s: %s", settings.path.c_str(), SystemMessage(LONG(error)).c_str());
            failures++;
            continue;
        }
        failures += RemoveRecordedCopies(settings, file, source_file);
    }
    if (!why_not.empty()) {
        Say("warning: %s", why_not.c_str());
        failures++;
    }
    return failures == 0 ? kSucceeded : kFailed;
}

}  // namespace qorkmu
