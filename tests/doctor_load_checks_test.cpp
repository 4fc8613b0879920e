// qorkmu doctor on Word 2007 and later: what Word checks before it loads an
// add-in whose file is where it looks. The items Word disabled itself, the
// managed add-ins policies and the Trust Center's add-in settings, written
// as Word and the policies write them: each that keeps the add-in from
// loading is a warning, anything else is listed, and a value that does not
// decode is shown as such.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/doctor_machine.h"
#include "support/paths.h"
#include "support/registry.h"

namespace {

using qor::ChildResult;
using qor::SetRegistryDword;
using qor::SetRegistryText;
using qor::SetRegistryValue;
using qor::WarningLines;

const std::string kOffice = "Software\\Microsoft\\Office\\16.0";
const std::string kPolicy = "Software\\Policies\\Microsoft\\Office\\16.0";
const std::string kDisabled = kOffice + "\\Word\\Resiliency\\DisabledItems";
const std::string kResiliency = kPolicy + "\\Word\\Resiliency";
const std::string kList = kResiliency + "\\AddinList";
const std::string kSecurityPolicy = kPolicy + "\\Word\\Security";
const std::string kSecurity = kOffice + "\\Word\\Security";
const std::string kUser = "HKEY_CURRENT_USER\\";
const std::string kMachine = "HKEY_LOCAL_MACHINE\\";
const std::string kTurnOff = "ask the administrator to turn that policy off";

std::string Number(uint32_t n) {
    return {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
}

// text in UTF-16 with its terminator (texts of ASCII only).
std::string Utf16(const std::string &text) {
    std::string bytes;
    for (char c : text) bytes += {c, '\0'};
    return bytes + std::string(2, '\0');
}

std::string Lower(std::string text) {
    CharLowerBuffA(&text[0], DWORD(text.size()));
    return text;
}

// A disabled item as Word writes it: the kind, the two lengths, the path
// in lower case, the name.
std::string Item(uint32_t kind, const std::string &path, const std::string &name) {
    const std::string p = Utf16(Lower(path)), n = Utf16(name);
    return Number(kind) + Number(uint32_t(p.size())) + Number(uint32_t(n.size())) + p + n;
}

void Disable(const char *value, const std::string &bytes, DWORD type = REG_BINARY) {
    ASSERT_EQ(SetRegistryValue(HKEY_CURRENT_USER, kDisabled, value, type, bytes), ERROR_SUCCESS);
}

void SetDword(HKEY root, const std::string &key, const char *name, DWORD value,
              REGSAM view = 0) {
    ASSERT_EQ(SetRegistryDword(root, key, name, value, view), ERROR_SUCCESS);
}

// The policy's entry for an add-in in the list of managed add-ins, as the
// policy writes it: a text, beside its own switch.
void Manage(HKEY root, const char *file, const char *state) {
    SetDword(root, kList, "policyon", 1);
    ASSERT_EQ(SetRegistryText(root, kList, file, state), ERROR_SUCCESS);
}

bool Has(const std::string &out, const std::string &text) {
    return out.find(text) != std::string::npos;
}

// The clean machine with Word 2016 (a program of the bitness asked for)
// opening .doc files, its startup folder STARTUP, and none of the settings
// that the tests write. The machine-wide keys are shared by the two views
// (Software\Policies) or kept in each.
class Word2016Machine : public qor::CleanMachine {
  public:
    explicit Word2016Machine(bool other_bitness = false) {
        AssociateDoc(other_bitness ? qor::BesideProgram("peer\\ver_word2016.exe")
                                   : qor::DoctorFixture("ver_word2016.exe"));
        SetRegistryText(HKEY_CURRENT_USER, kOffice + "\\Common\\General", "Startup", "STARTUP");
        if (qor::IsWindows64())
            office_64_.reset(new qor::ScopedKey(HKEY_LOCAL_MACHINE, kOffice, KEY_WOW64_64KEY));
    }
    // The add-in's copy in Word 2016's startup folder, where the
    // installation puts it.
    static std::string StartupCopy() { return qor::WordFolder("STARTUP") + "\\ADDIN.WLL"; }

  private:
    qor::ScopedKey user_{HKEY_CURRENT_USER, kOffice}, user_policy_{HKEY_CURRENT_USER, kPolicy};
    qor::ScopedKey machine_policy_{HKEY_LOCAL_MACHINE, kPolicy};
    qor::ScopedKey office_32_{HKEY_LOCAL_MACHINE, kOffice, KEY_WOW64_32KEY};
    std::unique_ptr<qor::ScopedKey> office_64_;
};

// How a machine-wide key of the 32-bit view is named on 64-bit Windows.
std::string MachineKey(const std::string &key, bool word_64) {
    return kMachine + key + (qor::IsWindows64() && !word_64 ? " (the 32-bit view)" : "");
}

const bool kOwn64 = sizeof(void *) == 8;

std::string DisabledWarning(const std::string &value, const std::string &path) {
    return "Word 16.0 disabled the add-in itself: its disabled item " + value + " (" + kUser +
           kDisabled + ") names " + Lower(path) + ", which Word does not load until it is "
           "enabled; support can have the user enable it under File > Options > Add-ins > "
           "Manage: Disabled Items > Go, then start Word again";
}

std::string UnsignedWarning(const std::string &where, const std::string &after) {
    return "Word 16.0: \"Require that application add-ins are signed by Trusted Publisher\" is "
           "on (requireaddinsig in " + where + "), so Word disables an add-in that no trusted "
           "publisher signed, " + after + "; support can have the add-in signed and its "
           "publisher trusted, or ";
}

std::string UnmanagedWarning(const std::string &where, const std::string &listed) {
    return "Word 16.0: the policy \"Block all unmanaged add-ins\" is on (restricttolist in " +
           where + ") and the list of managed add-ins " + listed + ", so Word does not load "
           "it; support can ask the administrator to list ADDIN.WLL in \"List of managed "
           "add-ins\" with 1 or 2";
}

TEST(DoctorLoadChecks, WarnsOfEachSettingThatKeepsTheAddInFromLoading) {
    struct Case {
        const char *state;
        std::function<void(const Word2016Machine &)> make;
        // The one warning line after "warning: " (a prefix), "" for none;
        // a line the report must hold, "" for none.
        std::function<std::string(const Word2016Machine &)> warning, line;
    };
    auto none = [](const Word2016Machine &) { return std::string(); };
    const std::string pref = "      ";
    const Case cases[] = {
        {"Word 2016 and nothing set", [](const Word2016Machine &) {}, none,
         [](const Word2016Machine &) {
             return "  Word 16.0 (" + std::string(qor::IsWindows64() ? (kOwn64 ? "64" : "32")
                                                                    : "32") +
                    (qor::IsWindows64() ? "-bit, the program for .doc files)\n"
                                        : "-bit Windows)\n") +
                    "    disabled items, " + kUser + kDisabled + ":\n      none (no key)\n";
         }},
        // Disabled items.
        {"the add-in's copy in the startup folder disabled",
         [](const Word2016Machine &m) {
             Disable("6B2C81F", Item(1, m.StartupCopy(), "Add-in"));
         },
         [](const Word2016Machine &m) { return DisabledWarning("6B2C81F", m.StartupCopy()); },
         [pref](const Word2016Machine &m) {
             return pref + "6B2C81F: add-in " + Lower(m.StartupCopy()) +
                    " (\"Add-in\"), the add-in's copy\n";
         }},
        {"the recorded copy disabled",
         [](const Word2016Machine &m) { Disable("1D0C2A7", Item(1, m.copy(), "Add-in")); },
         [](const Word2016Machine &m) { return DisabledWarning("1D0C2A7", m.copy()); }, none},
        {"another add-in disabled", [](const Word2016Machine &) {
             Disable("1A2B3C4", Item(1, "C:\\Other\\OTHER.WLL", "Other"));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "1A2B3C4: add-in c:\\other\\other.wll (\"Other\")\n";
         }},
        {"a name that would forge a line",
         [](const Word2016Machine &) {
             Disable("1A2B3C5", Item(1, "C:\\Other\\OTHER.WLL", "x\r\nwarning: forged"));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "1A2B3C5: add-in c:\\other\\other.wll (\"x{0D}{0A}warning: forged\")\n";
         }},
        {"a value too short to decode",
         [](const Word2016Machine &) { Disable("7F00001", Number(1) + Number(16)); }, none,
         [pref](const Word2016Machine &) {
             return pref + "7F00001: does not decode: 8 bytes, fewer than its 12 of lengths\n";
         }},
        {"a path that runs past the value's end",
         [](const Word2016Machine &) {
             Disable("7F00002", Number(1) + Number(0xFFFFFFF0u) + Number(4) + Utf16("c"));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "7F00002: does not decode: 16 bytes, its path of 4294967280 bytes "
                           "runs past its end\n";
         }},
        {"a name that runs past the value's end",
         [](const Word2016Machine &m) {
             Disable("7F00003", Number(1) + Number(2 * 11) + Number(400) +
                                    Utf16(Lower(m.StartupCopy()).substr(0, 10)) + Utf16("A"));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "7F00003: does not decode: 38 bytes, its name of 400 bytes runs past "
                           "its end\n";
         }},
        {"a path without its terminator",
         [](const Word2016Machine &) {
             Disable("7F00004", Number(1) + Number(4) + Number(2) + std::string("c\0:\0", 4) +
                                    Utf16(""));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "7F00004: does not decode: 18 bytes, a text without its terminator\n";
         }},
        {"an odd length",
         [](const Word2016Machine &) {
             Disable("7F00006", Number(1) + Number(3) + Number(2) + "abc" + Utf16(""));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "7F00006: does not decode: 17 bytes, a text length (3, 2) that is odd "
                           "or 0\n";
         }},
        {"a path with a terminator inside",
         [](const Word2016Machine &) {
             Disable("7F00007", Number(1) + Number(6) + Number(2) + std::string("a\0\0\0\0\0", 6) +
                                    Utf16(""));
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "7F00007: does not decode: 20 bytes, a text with a terminator inside\n";
         }},
        {"a value that is no binary",
         [](const Word2016Machine &m) { Disable("7F00005", m.StartupCopy(), REG_SZ); }, none,
         [pref](const Word2016Machine &) {
             return pref + "7F00005: does not decode: not REG_BINARY\n";
         }},
        // The managed add-ins policies.
        {"the add-in always disabled (0)",
         [](const Word2016Machine &) { Manage(HKEY_CURRENT_USER, "ADDIN.WLL", "0"); },
         [](const Word2016Machine &) {
             return "Word 16.0: the policy \"List of managed add-ins\" disables ADDIN.WLL always "
                    "(0, in " + kUser + kList + "), so Word never loads it; support can ask the "
                    "administrator to set it to 1";
         },
         none},
        {"the add-in always enabled (1)",
         [](const Word2016Machine &) { Manage(HKEY_CURRENT_USER, "addin.wll", "1"); }, none,
         [pref](const Word2016Machine &) {
             return pref + kUser + kList + ": 1 add-in, ADDIN.WLL: always enabled (decides)\n";
         }},
        {"the add-in the user's choice (2), unmanaged add-ins blocked",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kResiliency, "restricttolist", 1);
             Manage(HKEY_CURRENT_USER, "ADDIN.WLL", "2");
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + kUser + kList + ": 1 add-in, ADDIN.WLL: the user's choice (decides)\n";
         }},
        {"unmanaged add-ins blocked, the add-in not listed",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kResiliency, "restricttolist", 1);
             Manage(HKEY_CURRENT_USER, "OTHER.WLL", "1");
         },
         [](const Word2016Machine &) {
             return UnmanagedWarning(kUser + kResiliency, "does not name ADDIN.WLL");
         },
         none},
        {"unmanaged add-ins blocked by the machine's policy, no list at all",
         [](const Word2016Machine &) {
             SetDword(HKEY_LOCAL_MACHINE, kResiliency, "restricttolist", 1);
         },
         [](const Word2016Machine &) {
             return UnmanagedWarning(kMachine + kResiliency, "does not name ADDIN.WLL");
         },
         none},
        {"unmanaged add-ins blocked, the add-in listed with 1",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kResiliency, "restricttolist", 1);
             Manage(HKEY_CURRENT_USER, "ADDIN.WLL", "1");
         },
         none, none},
        {"unmanaged add-ins blocked, the add-in listed with 0: one warning",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kResiliency, "restricttolist", 1);
             Manage(HKEY_CURRENT_USER, "ADDIN.WLL", "0");
         },
         [](const Word2016Machine &) {
             return "Word 16.0: the policy \"List of managed add-ins\" disables ADDIN.WLL always";
         },
         none},
        // The Trust Center's settings.
        {"signatures required by the user's policy",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "requireaddinsig", 1);
         },
         [](const Word2016Machine &) {
             return UnsignedWarning(kUser + kSecurityPolicy, "and says so in its message bar") +
                    kTurnOff;
         },
         none},
        {"signatures required, unsigned ones blocked without notice",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "requireaddinsig", 1);
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "notbpromptunsignedaddin", 1);
         },
         [](const Word2016Machine &) {
             return UnsignedWarning(kUser + kSecurityPolicy,
                                    "without notice (notbpromptunsignedaddin in " + kUser +
                                        kSecurityPolicy + ")") +
                    kTurnOff;
         },
         none},
        {"signatures required by the user's own Trust Center setting",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurity, "requireaddinsig", 1);
         },
         [](const Word2016Machine &) {
             return UnsignedWarning(kUser + kSecurity, "and says so in its message bar") +
                    "clear it under File > Options > Trust Center";
         },
         none},
        {"the user's setting, which the policy turns off",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurity, "requireaddinsig", 1);
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "requireaddinsig", 0);
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "requireaddinsig = 0: " + kUser + kSecurityPolicy + " (decides)\n" +
                    pref + "requireaddinsig = 1: " + kUser + kSecurity + "\n";
         }},
        {"the machine's policy off, the user's on",
         [](const Word2016Machine &) {
             SetDword(HKEY_LOCAL_MACHINE, kSecurityPolicy, "disablealladdins", 0);
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "disablealladdins", 1);
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "disablealladdins = 0: " + kMachine + kSecurityPolicy + " (decides)\n";
         }},
        {"the user's own setting off, the machine's on",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurity, "requireaddinsig", 0);
             SetDword(HKEY_LOCAL_MACHINE, kSecurity, "requireaddinsig", 1,
                      kOwn64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "requireaddinsig = 0: " + kUser + kSecurity + " (decides)\n" + pref +
                    "requireaddinsig = 1: " + MachineKey(kSecurity, kOwn64) + "\n";
         }},
        {"a setting of the wrong type",
         [](const Word2016Machine &) {
             SetRegistryText(HKEY_CURRENT_USER, kSecurityPolicy, "requireaddinsig", "1");
         },
         none,
         [pref](const Word2016Machine &) {
             return pref + "requireaddinsig: not a REG_DWORD, which Word passes over: " + kUser +
                    kSecurityPolicy + "\n";
         }},
        {"blocking without notice alone",
         [](const Word2016Machine &) {
             SetDword(HKEY_CURRENT_USER, kSecurityPolicy, "notbpromptunsignedaddin", 1);
         },
         none, none},
        {"all add-ins disabled by the machine's policy",
         [](const Word2016Machine &) {
             SetDword(HKEY_LOCAL_MACHINE, kSecurityPolicy, "disablealladdins", 1);
         },
         [](const Word2016Machine &) {
             return "Word 16.0: \"Disable all application add-ins\" is on (disablealladdins in " +
                    kMachine + kSecurityPolicy + "), so Word loads no add-in; support "
                    "can " + kTurnOff;
         },
         none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        Word2016Machine machine;
        c.make(machine);
        const ChildResult r = machine.Doctor();
        const std::string warning = c.warning(machine), line = c.line(machine);
        const std::vector<std::string> lines = WarningLines(r.out);
        if (!line.empty()) {
            EXPECT_TRUE(Has(r.out, line)) << r.out;
        }
        if (warning.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{}) << r.out;
            EXPECT_EQ(r.exit_code, 0u);
            continue;
        }
        EXPECT_EQ(r.exit_code, 1u);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        EXPECT_EQ(lines[0].substr(0, 9 + warning.size()), "warning: " + warning) << r.out;
    }
}

// Without the add-in's file name doctor cannot tell its disabled item or
// its entry: it warns only of what keeps every add-in from loading.
TEST(DoctorLoadChecks, WithoutTheAddInWarnsOnlyOfWhatKeepsEveryAddInOut) {
    Word2016Machine machine;
    Disable("6B2C81F", Item(1, machine.StartupCopy(), "Add-in"));
    SetDword(HKEY_CURRENT_USER, kResiliency, "restricttolist", 1);
    ChildResult r = qor::RunChild("qorkmu.exe", {"doctor"});
    EXPECT_TRUE(Has(r.out, "      6B2C81F: add-in " + Lower(machine.StartupCopy()) +
                               " (\"Add-in\")\n"))
        << r.out;
    EXPECT_EQ(WarningLines(r.out),
              std::vector<std::string>{
                  "warning: Word 16.0: the policy \"Block all unmanaged add-ins\" is on "
                  "(restricttolist in " + kUser + kResiliency + ") and the list of managed "
                  "add-ins names none, so Word loads no add-in; support can ask the "
                  "administrator to list the add-in's file name in \"List of managed add-ins\" "
                  "with 1 or 2"})
        << r.out;
    Manage(HKEY_CURRENT_USER, "OTHER.WLL", "1");
    r = qor::RunChild("qorkmu.exe", {"doctor"});
    EXPECT_EQ(WarningLines(r.out), std::vector<std::string>{}) << r.out;
    EXPECT_EQ(r.exit_code, 0u);
}

// Word reads its machine-wide preferences in the registry view of its own
// bitness: that of the program for .doc files, or of the view its setup
// wrote its InstallRoot key into. A setting in the other view is another
// program's. The preferences show it: Wine keeps Software\Policies as one
// key for both views.
TEST(DoctorLoadChecks, ReadsTheMachineWideKeysInTheViewOfWordsBitness) {
    struct Case {
        const char *word;
        bool word_64, other_program;
        // Word 2002 opening .doc files, Word 2016 told by the view its
        // InstallRoot key is written into ("": none); null: not so.
        const char *root_view;
    } cases[] = {
        {"Word of this program's bitness", kOwn64, false, nullptr},
        {"Word of the other bitness", !kOwn64, true, nullptr},
        {"64-bit Word by its InstallRoot key", true, false, "64"},
        {"32-bit Word by its InstallRoot key", false, false, "32"},
        {"Word of no known bitness: both views", false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        if (!qor::IsWindows64() && (c.word_64 || c.root_view != nullptr)) continue;
        Word2016Machine machine(c.other_program);
        const REGSAM own = c.word_64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
        const REGSAM other = c.word_64 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
        std::string how = std::string(c.word_64 ? "64" : "32") +
                          "-bit, the program for .doc files";
        const bool unknown = c.root_view != nullptr && *c.root_view == '\0';
        if (c.root_view != nullptr) {
            machine.AssociateDoc(qor::DoctorFixture("ver_10.exe"));
            // Word 2016 found by its key of the user's.
            HKEY word;
            ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, (kOffice + "\\Word").c_str(), &word),
                      ERROR_SUCCESS);
            RegCloseKey(word);
            if (!unknown) {
                ASSERT_EQ(SetRegistryText(HKEY_LOCAL_MACHINE, kOffice + "\\Word\\InstallRoot",
                                          "Path", "C:\\Office16\\", own),
                          ERROR_SUCCESS);
            }
            how = unknown ? "of a bitness not known: both registry views read"
                          : std::string(c.root_view) + "-bit, by its InstallRoot key";
        }
        if (!qor::IsWindows64()) how = "32-bit Windows";
        SetDword(HKEY_LOCAL_MACHINE, kSecurity, "disablealladdins", 1, own);
        // Where both views are read, a setting in either is Word's.
        if (qor::IsWindows64() && !unknown) {
            SetDword(HKEY_LOCAL_MACHINE, kSecurity, "requireaddinsig", 1, other);
        }

        const ChildResult r = machine.Doctor();
        EXPECT_TRUE(Has(r.out, "\n  Word 16.0 (" + how + ")\n")) << r.out;
        EXPECT_EQ(WarningLines(r.out),
                  std::vector<std::string>{
                      "warning: Word 16.0: \"Disable all application add-ins\" is on "
                      "(disablealladdins in " + MachineKey(kSecurity, c.word_64) + "), so Word "
                      "loads no add-in; support can clear it under File > Options > Trust "
                      "Center > Trust Center Settings > Add-ins"})
            << r.out;
        EXPECT_EQ(r.exit_code, 1u);
    }
}

}  // namespace
