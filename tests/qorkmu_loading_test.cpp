// qorkmu loads QorKmu01.dll itself, by its full path: what it says where it
// has none it can use, which one answers, what `version` reads of a file
// without it, the one rule of its exit statuses, and the labels that say
// what a call did.
#include <windows.h>

#include <gtest/gtest.h>

#include "QorKmu01.h"

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/window_tree.h"

namespace {

using qor::ChildResult;

const bool k64 = sizeof(void *) == 8;
const std::string kOwnBitness = k64 ? "64-bit" : "32-bit";
const std::string kOtherBitness = k64 ? "32-bit" : "64-bit";
const std::string kOtherKit = k64 ? "x86\\bin" : "x64\\bin";

std::string Dotted(unsigned a, unsigned b, unsigned c, unsigned d) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
           std::to_string(d);
}
const std::string kVersion = Dotted(QORKMU01_VERSION_MAJOR, QORKMU01_VERSION_MINOR,
                                    QORKMU01_VERSION_BUILD, QORKMU01_VERSION_REVISION);

std::string Beside(const char *name) { return qor::BesideProgram(name); }
std::string Fixture(const char *name) { return Beside((std::string("fixtures\\") + name).c_str()); }
// The DLL of the other architecture, built for the peer programs.
std::string OtherDll() { return Beside("peer\\QorKmu01.dll"); }

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

ChildResult Qorkmu(const std::vector<std::string> &args) {
    return qor::RunChild("qorkmu.exe", args);
}

// qorkmu.exe copied into folder, with the DLL at dll beside it unless it
// is "".
std::string CopyQorkmu(const std::string &folder, const std::string &dll) {
    const std::string program = folder + "\\qorkmu.exe";
    EXPECT_TRUE(CopyFileA(Beside("qorkmu.exe").c_str(), program.c_str(), FALSE));
    if (!dll.empty()) {
        EXPECT_TRUE(CopyFileA(dll.c_str(), (folder + "\\QorKmu01.dll").c_str(), FALSE));
    }
    return program;
}

// A qorkmu without a DLL, or with one it cannot use, runs no command that
// calls the library: one line on standard error names the file and what is
// wrong, exit status 2, no crash. --version still gives qorkmu's own.
TEST(QorkmuLoading, RefusesALibraryItCannotUse) {
    qor::TempFolder temp;
    const std::string alone = CopyQorkmu(temp.MakeFolder("alone"), "");
    const std::string beside_other = CopyQorkmu(temp.MakeFolder("beside other"), OtherDll());
    const std::string text = temp.WriteFile("text.dll", "no program at all");
    const std::string qorkmu = Beside("qorkmu.exe");
    const std::string other_bitness =
        "it is a " + kOtherBitness + " DLL, and this qorkmu is " + kOwnBitness +
        ": use the qorkmu.exe of that bitness (the kit's " + kOtherKit + "\\qorkmu.exe)";
    const struct {
        const char *what;
        std::string program, dll, named, why;
    } cases[] = {
        {"copied alone", alone, "", temp.path() + "\\alone\\QorKmu01.dll", "there is no such file"},
        {"beside the other bitness's DLL", beside_other, "",
         temp.path() + "\\beside other\\QorKmu01.dll", other_bitness},
        {"--dll of the other bitness", qorkmu, OtherDll(), OtherDll(), other_bitness},
        {"--dll of no file", qorkmu, temp.path() + "\\none.dll", temp.path() + "\\none.dll",
         "there is no such file"},
        {"--dll of a folder", qorkmu, temp.path(), temp.path(), "it is a folder"},
        {"--dll of a text file", qorkmu, text, text, "it is not a program file"},
        {"--dll of a program", qorkmu, Fixture("ver_none.exe"), Fixture("ver_none.exe"),
         "it is a program (.exe), not a DLL"},
        {"--dll of another DLL", qorkmu, Beside("planted\\version.dll"),
         Beside("planted\\version.dll"),
         "it lacks 13 of the 13 exports of QorKmu01.dll (QorCopyFile and more)"},
        {"--dll of a DLL one export short", qorkmu, Fixture("partial_library.dll"),
         Fixture("partial_library.dll"),
         "it lacks 1 of the 13 exports of QorKmu01.dll (QorSendPasteToClass)"},
    };
    for (const auto &c : cases) {
        for (const char *command : {"--version", "language", "doctor", "query-title-class"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command);
            std::vector<std::string> args;
            if (!c.dll.empty()) args = {"--dll", c.dll};
            args.push_back(command);
            if (std::string(command) == "query-title-class") args.insert(args.end(), {"", "X"});
            ChildResult r = qor::RunProgram(c.program, args);
            EXPECT_EQ(r.exit_code, 2u);
            EXPECT_TRUE(Has(r.err, "qorkmu: cannot use " + c.named + ": " + c.why)) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
            const bool version = std::string(command) == "--version";
            EXPECT_EQ(r.out, version ? "qorkmu " + kVersion + "\n" : "");
        }
    }
}

// The path that answers is the one loaded: a copy of another name, named
// by --dll, is what --version and doctor name.
TEST(QorkmuLoading, NamesTheLibraryThatAnswers) {
    qor::TempFolder temp;
    const std::string copy = temp.path() + "\\another name.dll";
    ASSERT_TRUE(CopyFileA(Beside("QorKmu01.dll").c_str(), copy.c_str(), FALSE));
    const std::string line =
        "library: " + copy + " (version " + kVersion + ", " + kOwnBitness + ")\n";
    ChildResult r = Qorkmu({"--dll", copy, "--version"});
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.out, "qorkmu " + kVersion + "\n" + line);
    r = Qorkmu({"--dll", copy, "doctor"});
    EXPECT_TRUE(Has(r.out, "(nothing is changed)\n" + line)) << r.out;
    EXPECT_EQ(r.err, "");
}

// version reads the fixed numbers of the version resource and the machine
// itself: beside QorGetTrueVersion's major number, and without the library
// too, where they still tell what a file is.
TEST(QorkmuLoading, VersionReadsTheFixedNumbersAndTheBitness) {
    qor::TempFolder temp;
    const std::string text = temp.WriteFile("text.dll", "no program at all");
    const std::string dll_lines =
        "file version: " + kVersion + "\nproduct version: " + kVersion + "\nbitness: ";
    const std::string none = "file version: none (no version resource)\n"
                             "product version: none (no version resource)\nbitness: ";
    const struct {
        std::string file, major, rest;
        unsigned long status;
    } cases[] = {
        {Beside("QorKmu01.dll"), "QorGetTrueVersion = 1\n", dll_lines + kOwnBitness + "\n", 0},
        {OtherDll(), "QorGetTrueVersion = 1\n", dll_lines + kOtherBitness + "\n", 0},
        {Fixture("ver_fixed.exe"), "QorGetTrueVersion = 2\n",
         "file version: 3.1.4.1592\nproduct version: 2.7.1828.18\nbitness: " + kOwnBitness + "\n",
         0},
        {Fixture("ver_none.exe"), "QorGetTrueVersion = 0 (the file has no version resource)\n",
         none + kOwnBitness + "\n", 1},
        {text, "QorGetTrueVersion = 0 (the file has no version resource)\n",
         none + "not a program file\n", 1},
        {temp.path() + "\\none.exe", "QorGetTrueVersion = 0 (the file is missing)\n", "", 1},
    };
    const std::string alone = CopyQorkmu(temp.MakeFolder("alone"), "");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ChildResult r = Qorkmu({"version", c.file});
        EXPECT_EQ(r.exit_code, c.status);
        EXPECT_EQ(r.out, c.major + c.rest);
        EXPECT_EQ(r.err, "");
        r = qor::RunProgram(alone, {"version", c.file});
        EXPECT_EQ(r.exit_code, 2u) << "the command could not be run whole";
        EXPECT_EQ(r.out, c.rest.empty() ? "the file is missing\n" : c.rest);
        EXPECT_TRUE(Has(r.err, "there is no such file")) << r.err;
    }
}

// The transcript of support.md whose command line is command and which
// holds the line part: its output lines, up to the blank line after them.
std::string Transcript(const std::string &command, const std::string &part) {
    std::ifstream doc(Beside("docs\\support.md"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(doc, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i] != "    > " + command) continue;
        std::string output;
        for (size_t j = i + 1; j < lines.size() && lines[j].compare(0, 4, "    ") == 0; j++)
            output += lines[j].substr(4) + "\n";
        if (Has(output, part)) return output;
    }
    return "";
}

// The transcripts of which QorKmu01.dll answers, run as support.md shows
// them, in C:\KmApp: the version of a 32-bit DLL, and a 32-bit qorkmu
// beside one of each bitness.
TEST(QorkmuLoading, SupportTranscriptsHoldAsWritten) {
    const std::string kit = "C:\\KmApp";
    if (GetFileAttributesA(kit.c_str()) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << kit << " is there already";
    ASSERT_TRUE(CreateDirectoryA(kit.c_str(), nullptr));
    struct Made {
        std::string path;
        ~Made() { qor::RemoveTree(path); }
    } made{kit};
    const std::string dll32 = k64 ? OtherDll() : Beside("QorKmu01.dll");
    const struct {
        std::string command, part, dll;
        bool needs_32_bit_qorkmu;  // and run from C:\KmApp, beside the DLL
    } cases[] = {
        {"qorkmu version C:\\KmApp\\QorKmu01.dll", "bitness: 32-bit", dll32, false},
        {"qorkmu --version", "library: ", dll32, true},
        {"qorkmu --version", "it is a 64-bit DLL", k64 ? "" : OtherDll(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command + ": " + c.part);
        if (c.needs_32_bit_qorkmu && k64) continue;
        const std::string expected = Transcript(c.command, c.part);
        ASSERT_NE(expected, "");
        const std::string beside = CopyQorkmu(kit, c.dll);
        const std::string program = c.needs_32_bit_qorkmu ? beside : Beside("qorkmu.exe");
        std::vector<std::string> args;
        for (size_t at = c.command.find(' '); at != std::string::npos;) {
            const size_t end = c.command.find(' ', at + 1);
            args.push_back(c.command.substr(at + 1, end == std::string::npos ? end : end - at - 1));
            at = end;
        }
        ChildResult r = qor::RunProgram(program, args);
        EXPECT_EQ(r.out + r.err, expected);
    }
}

class QorkmuRule : public ::testing::Test {
  protected:
    qor::ScopedKey doc_{HKEY_CLASSES_ROOT, ".doc"}, lwp_{HKEY_CLASSES_ROOT, ".lwp"};
    qor::ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    qor::ScopedKey office97_{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0"};
    qor::ScopedKey default97_{HKEY_USERS, ".Default\\Software\\Microsoft\\Office\\8.0"};
    qor::ScopedKey office9_{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0"};
    qor::TempFolder temp_;
};

// One rule for every command: 0 the call did what was asked (nothing
// associated, nothing to remove), 1 it reported a failure, 2 qorkmu could
// not run the command (bad arguments, no usable library). Only status 2
// writes to standard error.
TEST_F(QorkmuRule, EveryCommandKeepsTheExitRule) {
    const std::string from = temp_.MakeFolder("from"), to = temp_.MakeFolder("to");
    temp_.WriteFile("from\\ADDIN.WLL", "add-in");
    const std::string nowhere = temp_.path() + "\\nowhere";
    const std::string alone = CopyQorkmu(temp_.MakeFolder("alone"), "");
    const std::string none = "NoSuchClass" + std::to_string(GetCurrentProcessId());
    const struct {
        bool with_library;
        std::vector<std::string> args;
        unsigned long status;
    } cases[] = {
        {true, {"--help"}, 0}, {true, {"-h"}, 0}, {true, {"/?"}, 0}, {true, {"--version"}, 0},
        {true, {}, 2}, {true, {"bogus"}, 2}, {true, {"--dll"}, 2},
        {true, {"copy-file", "ADDIN.WLL", from, to}, 0},
        {true, {"copy-file", "NONE.WLL", from, to}, 1},
        {true, {"copy-file", "ADDIN.WLL", from}, 2},
        {true, {"version", Fixture("ver_word97.exe")}, 0},
        {true, {"version", Fixture("ver_none.exe")}, 1},
        {true, {"user-data-path"}, 0},
        {true, {"user-data-path-a", "255"}, 1},
        {true, {"user-data-path-a", "12x"}, 2},
        {true, {"language"}, 0},
        {true, {"integrate-word-pro", Fixture("ver_wordpro9.exe"), from, "A.SMA", "S.LSS"}, 1},
        {true, {"integrate-word", Fixture("ver_word6.exe"), from, "ADDIN.WLL"}, 1},
        {true, {"integrate-word", "", from, "ADDIN.WLL"}, 1},
        {true, {"locate-word"}, 0},
        {true, {"locate-word-pro"}, 0},
        {true, {"query-class", none}, 1},
        {true, {"query-class-a", none}, 1},
        {true, {"query-class-a", none, "65537"}, 2},
        {true, {"query-title-class", "", none}, 1},
        {true, {"send-paste", none}, 1},
        {true, {"doctor", from}, 2},
        {true, {"doctor", from, "..\\ADDIN.WLL"}, 2},
        {true, {"remove-word", nowhere, "ADDIN.WLL"}, 0},
        {true, {"remove-word", nowhere, "..\\ADDIN.WLL"}, 2},
        {true, {"remove-word-pro", from + "\\A.SMA", "S.LSS"}, 0},
        // Without the library: what calls it cannot run; help and the
        // removals, which do not call it, still do.
        {false, {"--help"}, 0}, {false, {"/?"}, 0}, {false, {"--version"}, 2},
        {false, {"copy-file", "ADDIN.WLL", from, to}, 2},
        {false, {"version", Fixture("ver_word97.exe")}, 2},
        {false, {"user-data-path"}, 2}, {false, {"user-data-path-a"}, 2}, {false, {"language"}, 2},
        {false, {"integrate-word-pro", "", from, "A.SMA", "S.LSS"}, 2},
        {false, {"integrate-word", "", from, "ADDIN.WLL"}, 2},
        {false, {"locate-word"}, 2}, {false, {"locate-word-pro"}, 2},
        {false, {"query-class", none}, 2}, {false, {"query-class-a", none}, 2},
        {false, {"query-title-class", "", none}, 2}, {false, {"send-paste", none}, 2},
        {false, {"doctor"}, 2},
        {false, {"remove-word", nowhere, "ADDIN.WLL"}, 0},
        {false, {"remove-word-pro", from + "\\A.SMA", "S.LSS"}, 0},
    };
    for (const auto &c : cases) {
        std::string trace = c.with_library ? "qorkmu" : "qorkmu alone";
        for (const std::string &a : c.args) trace += " " + a;
        SCOPED_TRACE(trace);
        ChildResult r = c.with_library ? Qorkmu(c.args) : qor::RunProgram(alone, c.args);
        EXPECT_EQ(r.exit_code, c.status) << r.out << r.err;
        EXPECT_EQ(r.err.empty(), c.status != 2) << r.err;
    }
}

// A label says what happened: how many of Word's targets were installed
// and which were not, where the paste's keys went, an HRESULT as the
// documentation writes it.
TEST_F(QorkmuRule, LabelsSayWhatHappened) {
    const std::string source = temp_.MakeFolder("source"), startup = temp_.MakeFolder("startup");
    temp_.WriteFile("source\\ADDIN.WLL", "add-in");
    temp_.MakeFolder("held");
    const std::string held = temp_.WriteFile("held\\ADDIN.WLL", "an older add-in");
    qor::SetRegistryText(HKEY_USERS, ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", temp_.path() + "\\held");
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", startup);
    ChildResult r;
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"integrate-word", Fixture("ver_word97.exe"), source, "ADDIN.WLL"});
    }
    EXPECT_EQ(r.exit_code, 0u) << "a target was installed";
    EXPECT_EQ(r.out, "QorIntegrateWord = 0 (installed into 1 of 3 targets; 2 not installed: "
                     "1:Install=InUse20, 3:RegRead=2)\n"
                     "report: \"Ver=0008 1:Install=InUse20, 2:Install=OK, 3:RegRead=2,\"\n");

    // Word 2000 and later have one target: the user's Word folder here.
    qor::SavedValue app_data(HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData");
    const std::string roaming = temp_.MakeFolder("roaming");
    temp_.MakeFolder("roaming\\Microsoft\\Word");
    ASSERT_EQ(app_data.SetText(roaming), ERROR_SUCCESS);
    r = Qorkmu({"integrate-word", Fixture("ver_word2000.exe"), source, "ADDIN.WLL"});
    EXPECT_EQ(r.out, "QorIntegrateWord = 0 (installed into 1 of 1 target)\n"
                     "report: \"Ver=0009 v9:Install=OK,\"\n");

    // HRESULTs in hexadecimal: one the export names, one of the shell's.
    ASSERT_EQ(app_data.SetText(qor::FolderOfLength(255)), ERROR_SUCCESS);
    r = Qorkmu({"user-data-path"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorGetUserDataPath = 0x8007007A (the folder's path passes 254 characters)\n"
                     "result: \"\"\n");
    ASSERT_EQ(app_data.SetText("C:\\qor_no_such_app_data"), ERROR_SUCCESS);
    for (const char *command : {"user-data-path", "user-data-path-a"}) {
        SCOPED_TRACE(command);
        r = Qorkmu({command});
        EXPECT_EQ(r.exit_code, 1u);
        const std::string code = r.out.substr(r.out.find(" = ") + 3, 10);
        EXPECT_EQ(code.substr(0, 3), "0x8") << r.out;
        EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFx"), std::string::npos) << r.out;
    }

    // The export posts to the top-level window when the descendant named
    // is not there.
    const std::string top = "QkLbl" + std::to_string(GetCurrentProcessId());
    qor::WindowTree tree({{top, -1, "label window", true}, {top + "Pane", 0, "pane"}});
    ASSERT_TRUE(tree.ok());
    const struct {
        std::string path, label;
    } pastes[] = {
        {top, "Ctrl+V posted to the top-level window"},
        {top + ",", "Ctrl+V posted to the top-level window"},
        {top + "," + top + "Pane", "Ctrl+V posted to the window of class " + top + "Pane"},
        {top + ",Nothing", "Ctrl+V posted, but the keys went to the top-level window: no window "
                           "of class Nothing below it"},
    };
    for (const auto &p : pastes) {
        SCOPED_TRACE(p.path);
        r = Qorkmu({"send-paste", p.path});
        EXPECT_EQ(r.exit_code, 0u);
        EXPECT_EQ(r.out, "QorSendPasteToClass = 0 (" + p.label + ")\n");
    }
}

}  // namespace
