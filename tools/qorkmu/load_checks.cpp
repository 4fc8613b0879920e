// qorkmu doctor: what keeps a Word of 2007 and later from loading the
// add-in though its file is where Word looks: the items Word disabled
// itself, the managed add-ins policies, and the Trust Center's add-in
// settings. Word reads them when it starts; the installation neither reads
// nor changes them.
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "disabled_item.h"
#include "frame/resources.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

// Word 2007 brought the Trust Center; 13.0 never was, and a version past
// the last known one is read when the program for .doc files is of it.
constexpr int kFirstVersion = 12;
constexpr int kLastKnownVersion = 16;
constexpr int kLastVersionRead = 99;

enum class Bitness { k32, k64, kUnknown };

// A view of the machine-wide keys, and what the key's name shows of it:
// the 32-bit one is named, as elsewhere in the report, since the 64-bit
// regedit shows another key by that name.
struct View {
    REGSAM sam;
    const char *shown;
};

// The views Word of that bitness reads; both, the 64-bit one first, where
// its bitness is not known. 32-bit Windows has one.
std::vector<View> MachineViews(Bitness bitness) {
    if (!IsWindows64()) return {{0, ""}};
    const View v32 = {KEY_WOW64_32KEY, " (the 32-bit view)"}, v64 = {KEY_WOW64_64KEY, ""};
    if (bitness == Bitness::k32) return {v32};
    if (bitness == Bitness::k64) return {v64};
    return {v64, v32};
}

// A key that may hold a setting, and whether it is a policy's.
struct Place {
    HKEY hive;
    REGSAM view;
    std::string key, shown;
    bool policy;
};

Place MakePlace(HKEY hive, const View &view, const std::string &key, bool policy) {
    const char *hive_name = hive == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
    return {hive, view.sam, key, std::string(hive_name) + "\\" + key + view.shown, policy};
}

std::string Release(int version) { return std::to_string(version) + ".0"; }

// The keys of a setting below Word's key (tail: "Security", ...), in the
// order in which the first that holds it decides: the machine's policy, the
// user's policy, and with preferences the user's own setting, then the
// machine's. Software\\Policies is one key for both views on Windows 7 and
// later: it is read once, in Word's view (the one Word reads where Windows
// keeps two), and named without a view.
std::vector<Place> Places(int version, const std::string &tail, const std::vector<View> &views,
                          bool preferences) {
    const std::string policy =
        "Software\\Policies\\Microsoft\\Office\\" + Release(version) + "\\Word\\" + tail;
    const std::string preference =
        "Software\\Microsoft\\Office\\" + Release(version) + "\\Word\\" + tail;
    const View user = {0, ""}, policies = {views.front().sam, ""};
    std::vector<Place> places;
    places.push_back(MakePlace(HKEY_LOCAL_MACHINE, policies, policy, true));
    places.push_back(MakePlace(HKEY_CURRENT_USER, user, policy, true));
    if (!preferences) return places;
    places.push_back(MakePlace(HKEY_CURRENT_USER, user, preference, false));
    for (const View &v : views)
        places.push_back(MakePlace(HKEY_LOCAL_MACHINE, v, preference, false));
    return places;
}

// A key opened for reading, closed by its owner; holding nothing when it
// cannot be opened.
qor::RegistryKey OpenForReading(HKEY hive, const std::string &key, REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        opened = nullptr;
    return qor::RegistryKey(opened);
}

// A value as the registry holds it; found false without one.
struct Value {
    bool found = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

Value ReadValueOf(HKEY key, const char *name) {
    Value value;
    if (key == nullptr) return value;
    // Asked for its size, then read; again if it grew in between.
    for (int attempt = 0; attempt < 3; attempt++) {
        DWORD size = 0;
        if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
            return value;
        value.data.assign(size_t(size) + 1, 0);
        const LONG code =
            RegQueryValueExA(key, name, nullptr, &value.type, value.data.data(), &size);
        if (code == ERROR_MORE_DATA) continue;
        if (code != ERROR_SUCCESS) return value;
        value.data.resize(size);
        value.found = true;
        return value;
    }
    return value;
}

bool IsDword(const Value &v) { return v.type == REG_DWORD && v.data.size() == sizeof(DWORD); }

DWORD DwordOf(const Value &v) {
    return DWORD(v.data[0]) | DWORD(v.data[1]) << 8 | DWORD(v.data[2]) << 16 |
           DWORD(v.data[3]) << 24;
}

// A switch of Word's (a REG_DWORD, on when not 0) as its places set it:
// each place that holds it gets a line, and the first that holds a
// REG_DWORD decides. decider: that place, or null when none sets it.
struct Switch {
    const Place *decider = nullptr;
    bool on = false;
};

Switch ReportSwitch(const char *name, const std::vector<Place> &places) {
    Switch result;
    bool any = false;
    for (const Place &place : places) {
        const qor::RegistryKey key = OpenForReading(place.hive, place.key, place.view);
        const Value value = ReadValueOf(key.get(), name);
        if (!value.found) continue;
        any = true;
        if (!IsDword(value)) {
            Say("      %s: not a REG_DWORD, which Word passes over: %s", name,
                place.shown.c_str());
            continue;
        }
        const bool decides = result.decider == nullptr;
        Say("      %s = %lu: %s%s", name, static_cast<unsigned long>(DwordOf(value)),
            place.shown.c_str(), decides ? " (decides)" : "");
        if (decides) {
            result.decider = &place;
            result.on = DwordOf(value) != 0;
        }
    }
    if (!any) Say("      %s: not set", name);
    return result;
}

// Where support turns a Trust Center setting off, by who set it.
std::string TurnOff(const Place &place) {
    return place.policy ? "ask the administrator to turn that policy off"
                        : "clear it under File > Options > Trust Center > Trust Center Settings "
                          "> Add-ins";
}

// An entry of the managed add-ins list: 0 always disabled, 1 always
// enabled, 2 the user's choice; the policy writes it as a text, and a
// REG_DWORD is taken alike. -1 for anything else.
int EntryState(const Value &v) {
    if (IsDword(v)) return DwordOf(v) <= 2 ? int(DwordOf(v)) : -1;
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ) return -1;
    std::string text(v.data.begin(), v.data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '2') return text[0] - '0';
    return -1;
}

const char *DescribeState(int state) {
    switch (state) {
    case 0: return "always disabled";
    case 1: return "always enabled";
    case 2: return "the user's choice";
    default: return "not 0, 1 or 2: not understood";
    }
}

// The names of a key's values, but the policy's own switch (policyon).
std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    DWORD longest = 0;
    if (key == nullptr || RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, &longest, nullptr, nullptr,
                                           nullptr) != ERROR_SUCCESS)
        return names;
    // The longest name in characters; a character of a two-byte code page
    // takes two bytes.
    std::vector<char> name(2 * size_t(longest) + 2);
    for (DWORD index = 0, tries = 0;; index++) {
        DWORD size = DWORD(name.size());
        const LONG code =
            RegEnumValueA(key, index, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        // A longer name added meanwhile: the same index again, with room.
        if (code == ERROR_MORE_DATA && tries++ < 3) {
            name.resize(2 * name.size());
            index--;
            continue;
        }
        if (code != ERROR_SUCCESS) break;
        const std::string found(name.data(), size);
        if (lstrcmpiA(found.c_str(), "policyon") != 0) names.push_back(found);
    }
    return names;
}

// The managed add-ins policies: the list's entry for file in each place that
// has a list, and "Block all unmanaged add-ins".
void ReportManaged(int version, const std::vector<View> &views, const char *file,
                   Warnings &warnings) {
    const std::string word = "Word " + Release(version);
    Say("    the policy \"List of managed add-ins\":");
    const Place *entry_place = nullptr;
    int entry_state = -1;
    bool any_list = false, any_entry = false;
    const std::vector<Place> lists = Places(version, "Resiliency\\AddinList", views, false);
    for (const Place &place : lists) {
        const qor::RegistryKey key = OpenForReading(place.hive, place.key, place.view);
        if (key.get() == nullptr) continue;
        any_list = true;
        const std::vector<std::string> names = ValueNames(key.get());
        any_entry = any_entry || !names.empty();
        std::string line = "      " + place.shown + ": " + std::to_string(names.size()) +
                           (names.size() == 1 ? " add-in" : " add-ins");
        if (file != nullptr) {
            const Value entry = ReadValueOf(key.get(), file);
            if (!entry.found) {
                line += std::string(", not ") + file;
            } else {
                const int state = EntryState(entry);
                line += std::string(", ") + file + ": " + DescribeState(state);
                if (entry_place == nullptr) {
                    line += " (decides)";
                    entry_place = &place;
                    entry_state = state;
                }
            }
        }
        Say("%s", line.c_str());
    }
    if (!any_list) Say("      not set");
    if (entry_place != nullptr && entry_state == 0)
        warnings.Add(word + ": the policy \"List of managed add-ins\" disables " + file +
                         " always (0, in " + entry_place->shown + "), so Word never loads it",
                     "ask the administrator to set it to 1 (always enabled) or 2 (the user's "
                     "choice) in that policy");

    Say("    the policy \"Block all unmanaged add-ins\":");
    const std::vector<Place> resiliency = Places(version, "Resiliency", views, false);
    const Switch block = ReportSwitch("restricttolist", resiliency);
    if (!block.on || entry_state == 0) return;
    const std::string blocked = word + ": the policy \"Block all unmanaged add-ins\" is on "
                                "(restricttolist in " + block.decider->shown + ")";
    if (file != nullptr && entry_state != 1 && entry_state != 2)
        warnings.Add(blocked + " and the list of managed add-ins " +
                         (entry_place == nullptr ? "does not name " + std::string(file)
                                                 : "names " + std::string(file) +
                                                       " with neither 1 nor 2") +
                         ", so Word does not load it",
                     "ask the administrator to list " + std::string(file) +
                         " in \"List of managed add-ins\" with 1 or 2");
    else if (file == nullptr && !any_entry)
        warnings.Add(blocked + " and the list of managed add-ins names none, so Word loads no "
                               "add-in",
                     "ask the administrator to list the add-in's file name in \"List of "
                     "managed add-ins\" with 1 or 2");
}

// The Trust Center's add-in settings, policy before preference.
void ReportTrustCenter(int version, const std::vector<View> &views, Warnings &warnings) {
    const std::string word = "Word " + Release(version);
    Say("    the Trust Center's add-in settings (Security):");
    const std::vector<Place> places = Places(version, "Security", views, true);
    const Switch all = ReportSwitch("disablealladdins", places);
    const Switch signature = ReportSwitch("requireaddinsig", places);
    const Switch silent = ReportSwitch("notbpromptunsignedaddin", places);
    if (all.on)
        warnings.Add(word + ": \"Disable all application add-ins\" is on (disablealladdins in " +
                         all.decider->shown + "), so Word loads no add-in",
                     TurnOff(*all.decider));
    if (signature.on)
        warnings.Add(word + ": \"Require that application add-ins are signed by Trusted "
                            "Publisher\" is on (requireaddinsig in " +
                         signature.decider->shown +
                         "), so Word disables an add-in that no trusted publisher signed, " +
                         (silent.on ? "without notice (notbpromptunsignedaddin in " +
                                          silent.decider->shown + ")"
                                    : std::string("and says so in its message bar")),
                     "have the add-in signed and its publisher trusted, or " +
                         TurnOff(*signature.decider));
}

std::wstring TextOf(const std::vector<BYTE> &data, const ItemText &text) {
    std::wstring wide;
    for (size_t i = 0; i < text.units; i++)
        wide += wchar_t(ItemUnit(data.data(), text.offset + 2 * i));
    return wide;
}

std::string WhyUndecodable(const DisabledItem &item, size_t size) {
    const std::string bytes = std::to_string(size) + " bytes";
    switch (item.fault) {
    case ItemFault::kDecoded: break;
    case ItemFault::kTooShort: return bytes + ", fewer than its 12 of lengths";
    case ItemFault::kOddLength:
        return bytes + ", a text length (" + std::to_string(item.path_bytes) + ", " +
               std::to_string(item.name_bytes) + ") that is odd or 0";
    case ItemFault::kPathPastEnd:
        return bytes + ", its path of " + std::to_string(item.path_bytes) +
               " bytes runs past its end";
    case ItemFault::kNamePastEnd:
        return bytes + ", its name of " + std::to_string(item.name_bytes) +
               " bytes runs past its end";
    case ItemFault::kUnterminated: return bytes + ", a text without its terminator";
    case ItemFault::kTerminatorInside: return bytes + ", a text with a terminator inside";
    }
    return bytes;
}

// The last name of a path.
std::wstring LastName(const std::wstring &path) {
    const size_t at = path.find_last_of(L"\\/");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::string KindOf(uint32_t kind) {
    switch (kind) {
    case 1: return "add-in";
    case 2: return "document";
    case 3: return "task pane";
    default: return "kind " + std::to_string(kind);
    }
}

// The items Word disabled itself (after a crash, or a start it found too
// slow): each decoded, and one that names a copy of the add-in a warning.
void ReportDisabledItems(int version, const std::wstring &file_name,
                         const std::vector<std::wstring> &copies, Warnings &warnings) {
    const std::string key_name = "Software\\Microsoft\\Office\\" + Release(version) +
                                 "\\Word\\Resiliency\\DisabledItems";
    const qor::RegistryKey key = OpenForReading(HKEY_CURRENT_USER, key_name, 0);
    Say("    disabled items, HKEY_CURRENT_USER\\%s:", key_name.c_str());
    DWORD longest_name = 0, longest_data = 0;
    if (key.get() == nullptr ||
        RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, &longest_name, &longest_data, nullptr,
                         nullptr) != ERROR_SUCCESS) {
        Say("      none (no key)");
        return;
    }
    std::vector<char> name(2 * size_t(longest_name) + 2);
    std::vector<BYTE> data(size_t(longest_data) + 2);
    DWORD index = 0;
    for (;; index++) {
        DWORD name_size = DWORD(name.size()), data_size = DWORD(data.size()), type = REG_NONE;
        const LONG code = RegEnumValueA(key.get(), index, name.data(), &name_size, nullptr, &type,
                                        data.data(), &data_size);
        if (code == ERROR_MORE_DATA) {
            Say("      value %lu: changed while read", static_cast<unsigned long>(index));
            continue;
        }
        if (code != ERROR_SUCCESS) break;
        // Shown: a name may hold any byte, a terminator among them.
        const std::string value_name = Printable(std::string(name.data(), name_size));
        if (type != REG_BINARY) {
            Say("      %s: does not decode: not REG_BINARY", value_name.c_str());
            continue;
        }
        const std::vector<BYTE> bytes(data.begin(), data.begin() + data_size);
        const DisabledItem item = DecodeDisabledItem(bytes.data(), bytes.size());
        if (item.fault != ItemFault::kDecoded) {
            Say("      %s: does not decode: %s", value_name.c_str(),
                WhyUndecodable(item, bytes.size()).c_str());
            continue;
        }
        const std::wstring path = TextOf(bytes, item.path);
        // Only an item of the add-in's file name is looked at on the disk:
        // any other path (a document on a share, a device) is not opened.
        bool ours = false;
        if (!file_name.empty() && lstrcmpiW(LastName(path).c_str(), file_name.c_str()) == 0)
            for (const std::wstring &copy : copies) ours = ours || SameFile(path, copy);
        Say("      %s: %s %s (\"%s\")%s", value_name.c_str(), KindOf(item.kind).c_str(),
            WithStandIns(path).c_str(), WithStandIns(TextOf(bytes, item.name)).c_str(),
            ours ? ", the add-in's copy" : "");
        if (ours)
            warnings.Add("Word " + Release(version) + " disabled the add-in itself: its disabled "
                         "item " + value_name + " (HKEY_CURRENT_USER\\" + key_name + ") names " +
                             WithStandIns(path) + ", which Word does not load until it is enabled",
                         "have the user enable it under File > Options > Add-ins > Manage: "
                         "Disabled Items > Go, then start Word again");
    }
    if (index == 0) Say("      none");
}

bool KeyExists(HKEY hive, const std::string &key, REGSAM view) {
    return OpenForReading(hive, key, view).held();
}

// Word's bitness, which tells the registry view of its machine-wide keys:
// that of the program for .doc files when it is of this version, else the
// view its setup wrote its InstallRoot key into. how: how it was told.
Bitness WordBitness(int version, LONG doc_version, const std::string &word, std::string *how) {
    if (!IsWindows64()) {
        *how = "32-bit Windows";
        return Bitness::k32;
    }
    if (version == doc_version) {
        WORD number = 0;
        const Machine machine = ReadMachine(word, &number);
        if (machine == Machine::k32Bit || machine == Machine::k64Bit) {
            *how = DescribeMachine(machine, number) + ", the program for .doc files";
            return machine == Machine::k64Bit ? Bitness::k64 : Bitness::k32;
        }
    }
    const std::string root = "Software\\Microsoft\\Office\\" + Release(version) + "\\Word\\InstallRoot";
    const bool in_64 = KeyExists(HKEY_LOCAL_MACHINE, root, KEY_WOW64_64KEY);
    const bool in_32 = KeyExists(HKEY_LOCAL_MACHINE, root, KEY_WOW64_32KEY);
    if (in_64 != in_32) {
        *how = std::string(in_64 ? "64-bit" : "32-bit") + ", by its InstallRoot key";
        return in_64 ? Bitness::k64 : Bitness::k32;
    }
    *how = "of a bitness not known: both registry views read";
    return Bitness::kUnknown;
}

}  // namespace

void ReportLoadChecks(const std::string &word, const char *file,
                      const std::vector<std::string> &records,
                      const std::vector<WordFolders> &folders, Warnings &warnings) {
    SayBlank();
    Say("Word 2007 and later: what Word checks before it loads an add-in");
    LONG doc_version = word.empty() ? 0 : QorGetTrueVersion(word.c_str());
    if (doc_version > kLastVersionRead) doc_version = 0;
    bool any = false;
    for (int version = kFirstVersion; version <= kLastVersionRead; version++) {
        if (version > kLastKnownVersion && version > doc_version) break;
        const std::string user_key = "Software\\Microsoft\\Office\\" + Release(version) + "\\Word";
        if (version != doc_version && !KeyExists(HKEY_CURRENT_USER, user_key, 0)) continue;
        any = true;
        std::string how;
        const Bitness bitness = WordBitness(version, doc_version, word, &how);
        Say("  Word %s (%s)", Release(version).c_str(), how.c_str());
        // Where a copy of the add-in may be: the records, and this Word's
        // two folders.
        std::vector<std::wstring> copies;
        if (file != nullptr) {
            for (const std::string &record : records) copies.push_back(WideFromAnsi(record));
            for (const WordFolders &f : folders) {
                if (f.version != version) continue;
                copies.push_back(WideFromAnsi(JoinPath(f.copies_into, file)));
                copies.push_back(WideFromAnsi(JoinPath(f.loads_from, file)));
            }
        }
        const std::vector<View> views = MachineViews(bitness);
        ReportDisabledItems(version, file != nullptr ? WideFromAnsi(file) : L"", copies,
                            warnings);
        ReportManaged(version, views, file, warnings);
        ReportTrustCenter(version, views, warnings);
    }
    if (!any) Say("  no Word of version 12 or later found");
    warnings.EndSection();
}

}  // namespace qorkmu
