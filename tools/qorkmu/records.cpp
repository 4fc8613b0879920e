// The destinations that the Word installers recorded in KM40.INI.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/path_text.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

const char kSection[] = "Microsoft Word";
const char *const kRecordKeys[] = {"WllDest", "WllDest1", "WllDest2", "WllDest3"};

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the ASCII names a and b are the same, letter case aside.
bool SameName(const std::string &a, const char *b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), int(a.size()), b, -1) ==
           CSTR_EQUAL;
}

// The value of key in the section of the records, in the settings file's
// text, as its line holds it: everything after the first "=". False when
// there is no such line.
bool LineValue(const std::string &text, const char *key, std::string *value) {
    bool in_section = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            in_section = close != std::string::npos &&
                         SameName(Trimmed(trimmed.substr(1, close - 1)), kSection);
            continue;
        }
        const size_t equals = line.find('=');
        if (in_section && equals != std::string::npos && SameName(Trimmed(line.substr(0, equals)), key)) {
            *value = line.substr(equals + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string JoinPath(const std::string &folder, const char *file) {
    return folder + (qor::EndsInBackslash(folder.c_str()) ? "" : "\\") + file;
}

std::vector<Record> ReadRecords(const std::string &ini, const char *file) {
    std::vector<Record> records;
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // saved by an editor as UTF-8
    for (const char *key : kRecordKeys) {
        char folder[1024];
        const char kAbsent[] = "\x01";
        GetPrivateProfileStringA(kSection, key, kAbsent, folder, sizeof folder, ini.c_str());
        if (std::strcmp(folder, kAbsent) == 0) continue;
        std::string line_value;
        if (!LineValue(text, key, &line_value)) line_value = folder;
        records.push_back({key, folder, JoinPath(folder, file), line_value});
    }
    return records;
}

bool RemoveRecord(const std::string &ini, const std::string &key) {
    return WritePrivateProfileStringA(kSection, key.c_str(), nullptr, ini.c_str()) != 0;
}

}  // namespace qorkmu
