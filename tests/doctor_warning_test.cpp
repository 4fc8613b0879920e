// qorkmu doctor's warnings: each state of the machine in which the
// installation would not do what the user expects gives its warning line,
// saying what support can do, and exit status 1; a clean machine gives none
// and exit status 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/doctor_machine.h"
#include "support/paths.h"
#include "support/registry.h"

namespace {

using qor::ChildResult;
using qor::CleanMachine;
using qor::WarningLines;
using qor::WordFolder;

// Puts the machine into one state at a time, runs doctor as a child process, and holds its printed
// lines and exit status against text built from that same state. The first test walks a table
// whose rows each change a fresh CleanMachine and then derive the expected warning from it, so the
// change must come before the run and the machine must outlive both. The second test writes one
// options key into both registry views and checks which of them doctor reports. Both work on the
// real registry, which doctor, a separate process, reads for itself.
const char *const kGeneral = CleanMachine::kGeneral;
const char *const kInstalledPaths = CleanMachine::kInstalledPaths;

std::string Fixture(const char *name) { return qor::DoctorFixture(name); }

// The buffer starts out empty, so a lookup that writes nothing gives an empty text. On a volume
// that keeps no short names Windows hands back the long form, and the result then equals the path
// passed in.
std::string ShortName(const std::string &path) {
    char short_form[MAX_PATH] = "";
    GetShortPathNameA(path.c_str(), short_form, sizeof short_form);
    return short_form;
}

// The warning of a Startup name of length bytes, which the installation
// leaves out.
std::string LeftOut(size_t length) {
    // The folder appears twice in the text: bare, as the place the copy really goes, and with the
    // name joined, as the place Word looks. For a length of 60 the second is the first followed by
    // sixty n's.
    const std::string word_folder = qor::AppDataFolder() + "\\Microsoft\\Word\\";
    const std::string name(length, 'n');
    return "Word 10.0: the Startup name \"" + name + "\" is " + std::to_string(length) +
           " bytes, past the library's 59, so the installation leaves it out and copies the "
           "add-in into " + word_folder + " itself, where Word does not look (it loads add-ins "
           "from " + word_folder + name + "); support can set Startup of HKEY_CURRENT_USER\\" +
           kGeneral + " to a name of at most 59 bytes";
}

// Shared by two rows, a value holding an empty text and a value holding no data at all, because
// doctor must describe both in the same words.
const char kEmptyScripts[] =
    "Word Pro's LWPSCRIPTSDIR \"\" is empty, so it names no folder: QorIntegrateLotusWordPro "
    "stops at step 6, copying nothing, and remove-word-pro fails (161); support can set "
    "LWPSCRIPTSDIR";

// Writes only the registry value. A row that expects no warning must also create the folder of
// that name, as the 59-byte row does.
void SetStartup(size_t length) {
    qor::SetRegistryText(HKEY_CURRENT_USER, kGeneral, "Startup", std::string(length, 'n'));
}

TEST(DoctorWarnings, EachStateThatDefeatsTheInstallationWarnsAndACleanMachineDoesNot) {
    struct Case {
        const char *state;
        // A plain function pointer, so the lambdas in the table can capture nothing and must reach
        // everything through the machine they are given.
        void (*make)(CleanMachine &);
        // How the one warning line begins after "warning: "; "" for none.
        std::string (*warning)(const CleanMachine &);
    };
    // An expected text may stop before the end of doctor's line, since only the beginning is
    // compared. The hard-link row, for example, ends at "onto itself" and leaves the advice after
    // it unchecked.
    const Case cases[] = {
        {"a clean machine", [](CleanMachine &) {},
         [](const CleanMachine &) { return std::string(); }},
        {"a Startup name of 59 bytes, which the installation joins",
         [](CleanMachine &m) { SetStartup(59); m.MakeWordFolder(std::string(59, 'n')); },
         [](const CleanMachine &) { return std::string(); }},
        {"nothing associated with .doc",
         [](CleanMachine &) { RegDeleteTreeA(HKEY_CLASSES_ROOT, ".doc"); },
         [](const CleanMachine &) {
             return std::string("QorLocateWord finds no program for .doc files (no program is "
                                "associated): the application cannot find Word to install "
                                "into; support can associate .doc files with Word");
         }},
        {"nothing associated with .lwp, where Word Pro is set up",
         [](CleanMachine &) { RegDeleteTreeA(HKEY_CLASSES_ROOT, ".lwp"); },
         [](const CleanMachine &) {
             return std::string("QorLocateLotusWordPro finds no program for .lwp files (no "
                                "program is associated): the application cannot find Word Pro "
                                "to install into; support can associate .lwp files with Word "
                                "Pro");
         }},
        {"no startup folder yet (Word never started)",
         [](CleanMachine &) { RemoveDirectoryA(WordFolder("STARTUP").c_str()); },
         [](const CleanMachine &) {
             return "Word 10.0: the installation copies into " + WordFolder("STARTUP") +
                    ", which is missing: the copy fails (Install=3); support can have the user "
                    "start Word once";
         }},
        {"a Startup name of 60 bytes", [](CleanMachine &) { SetStartup(60); },
         [](const CleanMachine &) { return LeftOut(60); }},
        {"a Startup name of 70 bytes", [](CleanMachine &) { SetStartup(70); },
         [](const CleanMachine &) { return LeftOut(70); }},
        {"an empty LWPSCRIPTSDIR",
         [](CleanMachine &) {
             qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR", "");
         },
         [](const CleanMachine &) { return std::string(kEmptyScripts); }},
        {"an LWPSCRIPTSDIR of no bytes at all",
         [](CleanMachine &) {
             qor::SetRegistryValue(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR", REG_SZ,
                                   "");
         },
         [](const CleanMachine &) { return std::string(kEmptyScripts); }},
        {"a record of the source folder by its short name",
         [](CleanMachine &m) { m.Record(ShortName(m.source())); },
         [](const CleanMachine &m) {
             // The recorded path is spelled with the short name and the source with the long one,
             // so comparing the two as text would not show that they are the same file.
             return ShortName(m.source()) + "\\ADDIN.WLL, recorded as WllDest, is the add-in's "
                    "source " + m.source_file() + " itself: the installation copies it onto "
                    "itself, which fails (Install=InUse20), and remove-word keeps it; support "
                    "can give Word a startup folder apart from the add-in's source folder";
         }},
        {"a recorded copy that is a hard link to the source",
         [](CleanMachine &m) {
             // CreateHardLinkA fails when the new name already exists, so the ordinary copy has to
             // go first.
             DeleteFileA(m.copy().c_str());
             // A failed ASSERT returns from this lambda alone; the loop still runs doctor and
             // reports further mismatches for the row.
             ASSERT_TRUE(CreateHardLinkA(m.copy().c_str(), m.source_file().c_str(), nullptr));
         },
         [](const CleanMachine &m) {
             return m.copy() + ", recorded as WllDest, is the add-in's source " +
                    m.source_file() + " itself: the installation copies it onto itself";
         }},
        {"a recorded copy of another size",
         [](CleanMachine &m) { m.temp().WriteFile("copies\\ADDIN.WLL", "an older add-in"); },
         [](const CleanMachine &m) {
             // The 15 bytes are the length of "an older add-in", written over the copy above;
             // changing that text changes this number.
             return m.copy() + ", recorded as WllDest, is not the add-in's source " +
                    m.source_file() + " (15 bytes, the source 10): Word loads a stale add-in "
                    "from there; support can run the installation again";
         }},
        {"a recorded copy of the same size and other bytes",
         [](CleanMachine &m) { m.temp().WriteFile("copies\\ADDIN.WLL", "THE ADD-IN"); },
         [](const CleanMachine &m) {
             // "THE ADD-IN" is 10 bytes long, as the source is, so the size cannot tell the two
             // apart and only reading the contents does.
             return m.copy() + ", recorded as WllDest, is not the add-in's source " +
                    m.source_file() + " (the same size, other bytes): Word loads a stale add-in";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Built anew for each row and destroyed at the end of the pass, so no row depends on the
        // order of the table.
        CleanMachine machine;
        c.make(machine);
        const ChildResult r = machine.Doctor();
        // Asked for after the change, because the text quotes paths of this very machine, such as
        // its recorded copy.
        const std::string expected = c.warning(machine);
        const std::vector<std::string> lines = WarningLines(r.out);
        if (expected.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{}) << r.out;
            EXPECT_NE(r.out.find("\nSummary: no warnings\n"), std::string::npos) << r.out;
            EXPECT_EQ(r.exit_code, 0u);
            // An empty expectation marks a state that must stay silent; the checks below all
            // assume exactly one warning.
            continue;
        }
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_NE(r.out.find("\nSummary: 1 warning\n"), std::string::npos) << r.out;
        EXPECT_EQ(lines.size(), 1u) << r.out;
        // The size check above does not stop the test, so that later rows still run; this guard
        // keeps lines[0] from being read when there is none.
        if (lines.size() == 1u) {
            // 9 is the length of "warning: ". A line shorter than the expected text is simply
            // taken whole by substr, so it compares unequal and does not throw.
            EXPECT_EQ(lines[0].substr(0, 9 + expected.size()), "warning: " + expected);
        }
    }
}

// Word 97's installer, a 32-bit program, wrote the machine-wide options key
// into the registry's 32-bit view, and the library reads it there (the x64
// DLL by naming that view, the x86 DLL by WOW64): on 64-bit Windows doctor
// reads the same key and says which view it is, beside another key of the
// same name in the 64-bit view that the library does not read. 32-bit
// Windows has one view, and no view is named.
TEST(DoctorWarnings, NamesTheViewOfTheMachineWideOptionsKey) {
    CleanMachine machine;
    // The machine-wide key matters only when the associated program is Word 97, so .doc is pointed
    // at a fixture carrying that version.
    machine.AssociateDoc(Fixture("ver_word97.exe"));
    const std::string office = "Software\\Microsoft\\Office\\8.0";
    const std::string key = office + "\\New User Settings\\Word\\Options";
    qor::ScopedKey view_32(HKEY_LOCAL_MACHINE, office, KEY_WOW64_32KEY);
    qor::ScopedKey view_64(HKEY_LOCAL_MACHINE, office, KEY_WOW64_64KEY);
    const std::string folder = machine.temp().MakeFolder("new users");
    ASSERT_EQ(qor::SetRegistryText(HKEY_LOCAL_MACHINE, key, "STARTUP-PATH", folder,
                                   KEY_WOW64_32KEY),
              ERROR_SUCCESS);
    const bool two_views = qor::IsWindows64();
    // 32-bit Windows ignores the view flags, so this second write would there replace the folder
    // just stored.
    if (two_views) {
        // The decoy differs from the real folder, so a doctor that read the 64-bit view would
        // print "." and fail the search below.
        ASSERT_EQ(qor::SetRegistryText(HKEY_LOCAL_MACHINE, key, "STARTUP-PATH", ".",
                                       KEY_WOW64_64KEY),
                  ERROR_SUCCESS);
    }
    const std::string named = "HKEY_LOCAL_MACHINE\\" + key + (two_views ? " (the 32-bit view)" : "");

    ChildResult r = machine.Doctor();
    // The line breaks and indents in the pattern tie the value to the key line directly above it,
    // so the folder printed elsewhere does not count.
    EXPECT_NE(r.out.find("\n    " + named + "\n      \"" + folder + "\"\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(WarningLines(r.out), std::vector<std::string>{}) << r.out;
    EXPECT_EQ(r.exit_code, 0u);

    // Overwrites the same value in the same view and changes nothing else, so the one warning and
    // the exit status of 1 come from this text.
    ASSERT_EQ(qor::SetRegistryText(HKEY_LOCAL_MACHINE, key, "STARTUP-PATH", "C:\\st ",
                                   KEY_WOW64_32KEY),
              ERROR_SUCCESS);
    r = machine.Doctor();
    const std::vector<std::string> lines = WarningLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    // Ends where the reason begins: the test fixes which key is refused and leaves the wording of
    // the reason open.
    const std::string expected = "warning: the STARTUP-PATH of " + named + " is refused: ";
    EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
    EXPECT_EQ(r.exit_code, 1u);
}

}  // namespace
