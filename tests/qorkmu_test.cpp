// qorkmu, the command-line front end, run as support staff run it: its
// output and exit status for each command, and for bad arguments.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "QorKmu01.h"

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/library.h"
#include "support/links.h"
#include "support/made_folder.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/wide_names.h"
#include "support/window_tree.h"

namespace {

using qor::ChildResult;

// The tests reach the program only through this function: it runs as a separate process, so a test
// sees what a script would see, the exit status and the two output streams. The arguments do not
// include the program's name, and stdout and stderr come back apart in out and err.
ChildResult Qorkmu(const std::vector<std::string> &args) { return qor::RunChild("qorkmu.exe", args); }

// Only joins the name to the fixtures folder beside the test program and does not look whether the
// file is there. The tests also use it to name files that must not exist, such as no_such.exe.
std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

// A plain search for part anywhere in text, with letter case counting. It does not tie part to the
// start of a line, so a test that needs that puts "\n" in front of part, as the checks for
// "\nSummary: " do. An empty part is found in any text.
bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Kept by hand beside the program's own list. The help test looks for each name here in the help
// text, but not the other way round, so a new command goes untested until it is added here.
const char *const kCommands[] = {
    "copy-file", "version", "user-data-path", "user-data-path-a", "language",
    "integrate-word-pro", "integrate-word", "locate-word-pro", "locate-word", "query-class",
    "query-class-a", "query-title-class", "send-paste", "doctor", "remove-word",
    "remove-word-pro"};

// Each name is searched with two blanks before it and one after. The blank after it matters:
// without it "user-data-path" would also be found in the line of "user-data-path-a", and a command
// dropped from the help would go unnoticed.
TEST(Qorkmu, HelpListsEveryCommand) {
    ChildResult r = Qorkmu({"--help"});
    EXPECT_EQ(r.exit_code, 0u);
    for (const char *command : kCommands)
        EXPECT_TRUE(Has(r.out, std::string("  ") + command + " ")) << command;
    EXPECT_TRUE(Has(r.out, "exit status"));
}

// Wrong usage has an exit status of its own, 2, so that a caller can tell it from 1, a command
// that ran and failed. The message goes to stderr and stdout stays empty, so no part of a result
// is printed before the arguments are refused.
TEST(Qorkmu, BadArgumentsGiveUsageAndStatus2) {
    // Each message is only a part of what stderr must hold. The capacities lie around two limits:
    // 65536 is the largest served, so 65537 is refused, and 2147483648 and -2147483649 lie one
    // past the ends of a 32-bit int. 4294967552 is 2^32 + 256: cut to 32 bits it would turn into
    // 256, a capacity that user-data-path-a accepts, so the number has to be checked before it is
    // narrowed.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "usage: qorkmu [--dll PATH] COMMAND"},
        {{"bogus"}, "unknown command \"bogus\""},
        {{"copy-file", "a"}, "usage: qorkmu copy-file FILE SOURCE-FOLDER DESTINATION-FOLDER"},
        {{"version"}, "usage: qorkmu version PROGRAM"},
        {{"language", "extra"}, "usage: qorkmu language"},
        {{"query-class-a", "Top", "many"}, "usage: qorkmu query-class-a CLASS-PATH [CAPACITY]"},
        {{"user-data-path-a", "12x"}, "usage: qorkmu user-data-path-a [CAPACITY]"},
        {{"integrate-word-pro", "a", "b", "c"}, "usage: qorkmu integrate-word-pro"},
        {{"remove-word", "C:\\x"}, "usage: qorkmu remove-word SOURCE-FOLDER FILE"},
        {{"remove-word-pro", "C:\\x"},
         "usage: qorkmu remove-word-pro APPLICATION-PATH SCRIPT-FILE"},
        // A capacity the command cannot serve: it would have to make a
        // buffer that large (these ended in std::length_error and
        // std::bad_alloc), or the number overflows.
        {{"query-class-a", "NoSuchClass", "2147483647"}, "usage: qorkmu query-class-a"},
        {{"query-class-a", "NoSuchClass", "1500000000"}, "usage: qorkmu query-class-a"},
        {{"query-class-a", "Top", "65537"}, "usage: qorkmu query-class-a"},
        {{"query-class-a", "Top", "2147483648"}, "usage: qorkmu query-class-a"},
        {{"query-class-a", "Top", "-2147483649"}, "usage: qorkmu query-class-a"},
        {{"query-class-a", "Top", "99999999999999999999"}, "is no capacity"},
        {{"user-data-path-a", "4294967552"}, "usage: qorkmu user-data-path-a"},
        {{"user-data-path-a", "2147483647"}, "usage: qorkmu user-data-path-a"},
        {{"doctor", "C:\\KmApp"}, "usage: qorkmu doctor [SOURCE-FOLDER FILE]"},
        {{"doctor", "C:\\KmApp", "..\\KM40.INI"}, "is not a plain file name"},
    };
    // The message serves as the trace, as the argument lists have no names of their own; several
    // cases share a message, so a failure among them is told apart by the stderr text printed with
    // it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        ChildResult r = Qorkmu(c.args);
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_TRUE(Has(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The number after the export's name is the system's error code, while the exit status only says
// whether it worked: code 0 gives status 0, code 2 gives status 1. The copy is read back too, so a
// reported success without a file would fail.
TEST(Qorkmu, CopiesAFileAndReportsTheSystemsCode) {
    qor::TempFolder temp;
    std::string from = temp.MakeFolder("from"), to = temp.MakeFolder("to");
    temp.WriteFile("from\\ADDIN.WLL", "add-in");
    ChildResult r = Qorkmu({"copy-file", "ADDIN.WLL", from, to});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorCopyFile = 0 (copied)\n");
    EXPECT_EQ(qor::ReadFileText(to + "\\ADDIN.WLL"), "add-in");
    // Both folders exist and only the file was never written, so the error is 2, file not found.
    // With a folder that is not there Windows would answer 3, path not found, and the expected
    // text would not fit.
    r = Qorkmu({"copy-file", "NONE.WLL", from, to});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "QorCopyFile = 2 (Win32 error 2")) << r.out;
}

TEST(Qorkmu, ReadsVersionsFolderAndLanguage) {
    // A 0 says why: each case is a file the library reads 0 from. (The
    // lines after the first are qorkmu_loading_test's.)
    const struct {
        // out is the first line of the output with its line end. The four cases that give version
        // 0 differ only in the reason in brackets, which is what support staff have to go by.
        std::string program, out;
    } versions[] = {
        {Fixture("ver_word97.exe"), "QorGetTrueVersion = 8\n"},
        {Fixture("no_such.exe"), "QorGetTrueVersion = 0 (the file is missing)\n"},
        {Fixture("no_such\\WINWORD.EXE"), "QorGetTrueVersion = 0 (the file is missing)\n"},
        {Fixture("ver_none.exe"), "QorGetTrueVersion = 0 (the file has no version resource)\n"},
        {Fixture("ver_letter.exe"),
         "QorGetTrueVersion = 0 (its version resource states no major version above 0)\n"},
    };
    for (const auto &v : versions) {
        SCOPED_TRACE(v.program);
        ChildResult r = Qorkmu({"version", v.program});
        // The expected status is derived from the expected text: version 8 is the one success in
        // the table, and a version 0 counts as a failure whatever its reason.
        EXPECT_EQ(r.exit_code, v.out == "QorGetTrueVersion = 8\n" ? 0u : 1u);
        // Cuts the output after its first line end. If there is no line end, find gives npos, npos
        // + 1 wraps to 0, and the empty text that results fails the comparison instead of passing
        // by chance.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), v.out);
    }
    ChildResult r;

    // The path is expected with exactly one closing backslash, which is added here to what
    // AppDataFolder gives. The user-data-path checks below compare with this text.
    std::string folder = qor::AppDataFolder() + "\\";
    r = Qorkmu({"user-data-path"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorGetUserDataPath = 0 (found)\nresult: \"" + folder + "\"\n");
    r = Qorkmu({"user-data-path-a", "256"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "buffer: \"" + folder + "\"")) << r.out;
    // One byte under the smallest capacity accepted. 0x8007007A is the HRESULT form of Win32 error
    // 122 (0x7A), insufficient buffer. The buffer is then an empty string, unlike the run with
    // capacity 0 below, where nothing is written to it at all.
    r = Qorkmu({"user-data-path-a", "255"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "QorGetUserDataPathA = 0x8007007A (the capacity is under 256)\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "buffer: \"\"")) << r.out;
    r = Qorkmu({"user-data-path-a", "0"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "buffer: (not written)")) << r.out;
    // The upper end of the range: 65536 is served like 256, while the bad-argument test shows
    // larger numbers refused with status 2.
    r = Qorkmu({"user-data-path-a", "65536"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "buffer: \"" + folder + "\"")) << r.out;

    // The language differs from machine to machine, so only the text up to the opening quotation
    // mark is compared and the name itself is left open.
    r = Qorkmu({"language"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "QorGetWindowsLanguage = 0 (found)\nresult: \"")) << r.out;
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which a plain char holds for bytes from 0x80 up.
std::string Lower(std::string text) {
    for (char &c : text) c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// GetEnvironmentVariable returns the length without the terminator when the value fits, the size
// needed when it does not, and 0 when the variable is not set. So a value of 259 characters is
// returned, while one of 260 gives n = 261 and comes back as "", the same as an unset variable.
// Tests that build paths on the result check that it is not empty.
std::string Variable(const char *name) {
    char value[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? value : "";
}

// Asks the shell at each call and keeps nothing, so the answer follows the user's shell folder
// settings of that moment. A test that changes those settings has to work out its own paths before
// the change. The path comes without a closing backslash.
std::string LocalAppDataFolder() {
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Binary mode writes "\r\n" as it stands; text mode would turn it into "\r\r\n" and spoil the
// settings files. The stream is a temporary, so the file is closed at the end of the statement and
// the child process can open it straight away. A file already there is replaced.
void WriteText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An add-in's source folder made in parent, and the user's VirtualStore
// folder that mirrors its path, where Windows puts what a 32-bit program
// without a manifest writes there when parent is Program Files or the
// Windows folder.
class MirroredSource {
  public:
    // The mirrored path is the user's VirtualStore folder followed by the source path without its
    // drive: substr(2) turns "C:\Program Files\QorkmuTest App" into "\Program Files\QorkmuTest
    // App". The parent must therefore begin with a drive letter and a colon. Only the two folders
    // are made here; the tests write the files in them.
    MirroredSource(const std::string &parent, const std::string &name)
        : path_(parent + "\\" + name),
          store_(LocalAppDataFolder() + "\\VirtualStore" + path_.substr(2)),
          made_(path_, qor::MadeFolder::Removal::kWithContents),
          made_store_(store_, qor::MadeFolder::Removal::kWithContents) {}
    const std::string &path() const { return path_; }
    // Names the settings file without creating it. Some tests leave this one out on purpose and
    // write only the one in the mirrored folder.
    std::string ini() const { return path_ + "\\KM40.INI"; }
    std::string store_ini() const { return store_ + "\\KM40.INI"; }

  private:
    // The order of the members counts: C++ initializes them as declared, so both texts are
    // complete before made_ and made_store_ are constructed from them. Moving the folder members
    // ahead of the texts would construct them from strings that do not exist yet.
    std::string path_, store_;
    qor::MadeFolder made_, made_store_;
};

// The folders that Windows virtualizes, as this program's bitness sees
// them (qorkmu.exe beside it is of the same): its Program Files, the other
// Program Files of 64-bit Windows, the Windows folder.
struct ProtectedFolder {
    // The variable's name is kept for the trace of a failing test. The folder is empty when the
    // variable is not set, which the test that uses the list treats as a failure.
    const char *variable;
    std::string folder;
};
// ProgramFiles means a different folder for each bitness. A 64-bit process sees the 64-bit folder
// there and finds the other in ProgramFiles(x86); a 32-bit process on 64-bit Windows sees the x86
// folder and finds the other in ProgramW6432. On 32-bit Windows there is only one, so nothing is
// added.
std::vector<ProtectedFolder> ProtectedFolders() {
    std::vector<ProtectedFolder> folders = {{"ProgramFiles", Variable("ProgramFiles")},
                                            {"SystemRoot", Variable("SystemRoot")}};
    const char *other = sizeof(void *) == 8 ? "ProgramFiles(x86)" : "ProgramW6432";
    if (qor::IsWindows64()) folders.push_back({other, Variable(other)});
    return folders;
}

std::string RecordOf(const std::string &ini, const char *key) {
    char value[512];
    GetPrivateProfileStringA("Microsoft Word", key, "<none>", value, sizeof value, ini.c_str());
    return value;
}

// A fixture for the commands that look at the user's registry. The tests begin by expecting no
// program for .doc files and no Word Pro key, so the key guards below have to leave those keys
// absent before a test body starts. The keys are the real ones that the child process reads, so
// two such tests must not run at the same time under one user.
class QorkmuMachine : public ::testing::Test {
  protected:
    // Three copies of ADDIN.WLL recorded in source's KM40.INI beside keys
    // and a section of its own: WllDest one that is there, WllDest1 one that
    // is missing, WllDest3 one for the test to hold open.
    struct RecordedCopies {
        // The first four are folders; held is the full path of the ADDIN.WLL in held_folder, which
        // is what a test passes to HeldFile.
        std::string source, present, absent, held_folder, held;
    };
    // The three contents differ on purpose: "the source" in the source folder, "add-in" in present
    // and "the add-in" in held. A test that wants the copies to match the source rewrites them, as
    // the doctor test does. Nothing is held open yet; the caller does that around the run it is
    // meant to disturb.
    RecordedCopies MakeRecordedCopies() {
        RecordedCopies c;
        c.source = temp_.MakeFolder("source");
        c.present = temp_.MakeFolder("present");
        c.absent = temp_.MakeFolder("absent");
        c.held_folder = temp_.MakeFolder("held");
        temp_.WriteFile("source\\ADDIN.WLL", "the source");
        temp_.WriteFile("present\\ADDIN.WLL", "add-in");
        c.held = temp_.WriteFile("held\\ADDIN.WLL", "the add-in");
        // The records vary what the reader must cope with: WllDest ends with a backslash and the
        // other two do not, yet the paths reported have a single one. There is no WllDest2, so
        // WllDest3 is found only if the reader does not stop at a gap in the numbers.
        temp_.WriteFile("source\\KM40.INI", "[Microsoft Word]\r\nWllDest=" + c.present +
                                                "\\\r\nWllDest1=" + c.absent + "\r\nWllDest3=" +
                                                c.held_folder + "\r\nOther=kept\r\n[Else]\r\nx=1\r\n");
        return c;
    }

    // Each guard covers a whole branch that a test or the child may write to: the .doc association
    // with its program entry, the Office 8.0 settings that Word 97 uses, and the Lotus settings. A
    // test that writes to another key has to bring a guard of its own.
    qor::ScopedKey doc_{HKEY_CLASSES_ROOT, ".doc"}, progid_{HKEY_CLASSES_ROOT, "QorkmuTest.Doc"};
    qor::ScopedKey office_{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0"};
    qor::ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    qor::TempFolder temp_;
};

// Goes through one machine's life in order: nothing associated, then Word associated, then
// installed into. The later steps rest on the registry values that the earlier ones set, so their
// order cannot be changed freely.
TEST_F(QorkmuMachine, LocatesAndIntegrates) {
    // Asked, the shell answers that no program is associated: the call did
    // what was asked.
    ChildResult r = Qorkmu({"locate-word"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorLocateWord = 0 (no program is associated)\nresult: \"\"\n");
    std::string word = Fixture("ver_word97.exe");
    qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorkmuTest.Doc");
    // The command line has the usual form of a quoted program path and a quoted "%1". The answer
    // below must be the bare path, without quotation marks or the argument.
    qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorkmuTest.Doc\\shell\\open\\command", "",
                         "\"" + word + "\" \"%1\"");
    r = Qorkmu({"locate-word"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorLocateWord = 0 (found)\nresult: \"" + word + "\"\n");
    // No .lwp association is set up by this fixture, and the answer expected is that of a machine
    // without one. As with Word, an empty answer is a success with status 0.
    r = Qorkmu({"locate-word-pro"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorLocateLotusWordPro = 0 (no program is associated)\nresult: \"\"\n");

    std::string source = temp_.MakeFolder("source"), startup = temp_.MakeFolder("startup");
    temp_.WriteFile("source\\ADDIN.WLL", "add-in");
    // Of the three places tried for version 8, only this setting exists. So target 2 is installed,
    // while targets 1 and 3 report RegRead=2, the error for a value or key not found. One
    // installed target is enough for code 0 and exit status 0.
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", startup);
    r = Qorkmu({"integrate-word", word, source, "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorIntegrateWord = 0 (installed into 1 of 3 targets; 2 not installed: "
                     "1:RegRead=2, 3:RegRead=2)\n"
                     "report: \"Ver=0008 1:RegRead=2, 2:Install=OK, 3:RegRead=2,\"\n");
    // Nothing installed, each named for what happened: a file without a
    // version gives QOR_WORD_NO_VERSION, and a negative version's product is
    // no HRESULT.
    const struct {
        // The code for an unsupported version is the version times 1000: 6 gives 6000 and -3 gives
        // -3000. The report shows the version in hexadecimal with at least four digits, so 6 is
        // 0006 and -3 is FFFFFFFD, its 32-bit two's complement. A file without a version and a
        // missing file share -1 and Ver=0000, so only the text in brackets tells them apart.
        const char *program, *out;
    } nothing[] = {
        {"ver_word6.exe", "QorIntegrateWord = 6000 (unsupported version 6: nothing installed)\n"
                          "report: \"Ver=0006\"\n"},
        {"ver_none.exe",
         "QorIntegrateWord = -1 (nothing installed: the file has no version resource)\n"
         "report: \"Ver=0000\"\n"},
        {"no_such.exe", "QorIntegrateWord = -1 (nothing installed: the file is missing)\n"
                        "report: \"Ver=0000\"\n"},
        {"ver_negative.exe",
         "QorIntegrateWord = -3000 (unsupported version -3: nothing installed)\n"
         "report: \"Ver=FFFFFFFD\"\n"},
    };
    for (const auto &n : nothing) {
        SCOPED_TRACE(n.program);
        r = Qorkmu({"integrate-word", Fixture(n.program), source, "ADDIN.WLL"});
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_EQ(r.out, n.out);
    }

    // A code 2 is an empty program path only when there is no report.
    r = Qorkmu({"integrate-word", "", source, "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorIntegrateWord = 2 (the program path is empty)\nreport: \"\"\n");
    // Word is found and target 2 has its folder, but the source file does not exist, so the
    // failure moves from reading the registry to the copy: Install=2. The outcome is the same code
    // 2 as for an empty program path, told apart by the report, which is not empty here.
    r = Qorkmu({"integrate-word", word, source, "NONE.WLL"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "QorIntegrateWord = 2 (installed into 0 of 3 targets; 3 not installed: "
                           "1:RegRead=2, 2:Install=2, 3:RegRead=2; Win32 error 2")) << r.out;
    EXPECT_TRUE(Has(r.out, "report: \"Ver=0008 1:RegRead=2, 2:Install=2, 3:RegRead=2,\"\n"))
        << r.out;

    // The program's version is read before the registry, so the report already has Ver=0009 when
    // the missing Word Pro key stops the installation.
    r = Qorkmu({"integrate-word-pro", Fixture("ver_wordpro9.exe"), source, "A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorIntegrateLotusWordPro = 2 (no Software\\Lotus\\WordPro key)\n"
                     "report: \"Ver=0009 Err=2-2,\"\n");
    // An empty program path gives code 1 here but 2 for integrate-word, so the two commands need
    // their own wording for the same mistake.
    r = Qorkmu({"integrate-word-pro", "", source, "A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "= 1 (the program path is empty)\nreport: \"\"")) << r.out;
}

TEST_F(QorkmuMachine, QueriesAndPastesIntoWindowsOfAnotherProcess) {
    // The process id makes the class names unique on the desktop, so a window of another test run
    // cannot be found in place of these.
    const std::string top = "QkCli" + std::to_string(GetCurrentProcessId());
    // The test process owns the windows and the child looks for them, so the text has to cross
    // from one process to another. The pane is a descendant of the top window, as the class path
    // "top,topPane" used below requires.
    qor::WindowTree tree({{top, -1, "cli window", true}, {top + "Pane", 0, "pane text"}});
    ASSERT_TRUE(tree.ok());
    ChildResult r = Qorkmu({"query-class", top + "," + top + "Pane"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryClass = 0 (found)\nresult: \"pane text\"\n");
    // The capacity includes the terminator: 4 leaves room for three characters, so "cli window"
    // comes back as "cli". A text cut short is still a success.
    r = Qorkmu({"query-class-a", top, "4"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryClassA = 0 (found)\nbuffer: \"cli\"\n");
    // The largest capacity served, and the ones the export turns away.
    r = Qorkmu({"query-class-a", top, "65536"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryClassA = 0 (found)\nbuffer: \"cli window\"\n");
    // These pass the command line's check but give the export no room to write. The window is
    // still found, so the status is 0, and the output says that the buffer was left alone.
    // -2147483648 is the smallest int; one less is refused as a bad argument with status 2.
    for (const char *capacity : {"0", "-1", "-2147483648"}) {
        SCOPED_TRACE(capacity);
        r = Qorkmu({"query-class-a", top, capacity});
        EXPECT_EQ(r.exit_code, 0u);
        EXPECT_EQ(r.out, "QorQueryClassA = 0 (found)\nbuffer: (not written)\n");
    }
    // The first class exists and the second does not: code 3 names a failure below the top window.
    // The result is printed even so, as an empty text.
    r = Qorkmu({"query-class", top + ",Nothing"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorQueryClass = 3 (no descendant of that class)\nresult: \"\"\n");
    // Here the window's title comes first and its class second. The next run keeps the class and
    // changes the title, so it shows that a matching class alone is not enough.
    r = Qorkmu({"query-title-class", "cli window", top});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryTitleClass = 0 (found)\n");
    r = Qorkmu({"query-title-class", "other", top});
    EXPECT_EQ(r.exit_code, 1u);
    // The class named in the answer is the last one of the path, the window that the keys were
    // posted to. Only the posting is checked, not what the window made of it.
    r = Qorkmu({"send-paste", top + "," + top + "Pane"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorSendPasteToClass = 0 (Ctrl+V posted to the window of class " + top +
                         "Pane)\n");
    r = Qorkmu({"send-paste", ",x"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorSendPasteToClass = 1 (the class path is empty or begins with a comma)\n");
}

TEST_F(QorkmuMachine, DoctorReportsWithoutChangingAnything) {
    std::string startup = temp_.MakeFolder("startup");
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", startup);
    qor::SetRegistryText(HKEY_CURRENT_USER,
                         "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths",
                         "LWPICONDIR", "C:\\icons");
    qor::SetRegistryText(HKEY_CURRENT_USER,
                         "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths",
                         "LWPSCRIPTSDIR", startup + "\\");
    // A user's file of a probe's old name stays as it is.
    char temp_path[MAX_PATH];
    GetTempPathA(sizeof temp_path, temp_path);
    // GetTempPath gives the folder with its closing backslash, so the name is appended directly.
    // The file is put there before doctor runs its own probe in the same folder: if the probe used
    // this name again, the text checked below would be lost.
    std::string probe = std::string(temp_path) + "tmpqor$$..doc";
    std::ofstream(probe) << "a user's file";

    ChildResult r = Qorkmu({"doctor"});
    EXPECT_EQ(r.exit_code, 1u) << "no program opens .doc files";
    EXPECT_TRUE(Has(r.out, "Documents (asked through a probe file in " + std::string(temp_path) +
                               ")\n  .doc   no program is associated\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "\"" + startup + "\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "LWPICONDIR     \"C:\\icons\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "AutoApplication: no key")) << r.out;
    EXPECT_TRUE(Has(r.out, "application-data folder: " + qor::AppDataFolder() + "\\")) << r.out;
    EXPECT_EQ(qor::ReadFileText(probe), "a user's file");
    DeleteFileA(probe.c_str());
    HKEY k;
    // InstalledPaths exists under the same parent, but AutoApplication was never made. Opening it
    // must still fail after the run; looking for the list with a call that creates keys would
    // leave an empty one behind.
    EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER,
                          "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication", &k),
              ERROR_SUCCESS)
        << "doctor created a key";
}

// Each copy is handled by itself: one deleted, one already gone, one that cannot be deleted. A
// failure with one does not stop the others, and a record is taken out only when its copy is no
// longer there. That makes a second run the way to finish the work.
TEST_F(QorkmuMachine, RemoveWordDeletesTheRecordedCopiesAndTheirRecords) {
    const RecordedCopies copies = MakeRecordedCopies();
    const std::string &source = copies.source, &present = copies.present,
                      &absent = copies.absent, &held_folder = copies.held_folder,
                      &held = copies.held;
    std::string ini = source + "\\KM40.INI";
    ChildResult r;
    {
        // The block limits how long the file is held: through the child's whole run, and released
        // before the second run below. ok() is checked first, since without the hold the copy
        // would simply be deleted and the test would prove nothing.
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word", source, "ADDIN.WLL"});
    }
    EXPECT_EQ(r.exit_code, 1u) << "one copy could not be deleted";
    EXPECT_TRUE(Has(r.out, "WllDest: deleted " + present + "\\ADDIN.WLL\n")) << r.out;
    // A copy that was not there counts as done: its record goes, as checked below, and it does not
    // by itself make the command fail.
    EXPECT_TRUE(Has(r.out, "WllDest1: " + absent + "\\ADDIN.WLL was not there\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "WllDest3: could not delete " + held + ":")) << r.out;
    EXPECT_FALSE(qor::FileExists(present + "\\ADDIN.WLL"));
    EXPECT_TRUE(qor::FileExists(held));
    // Takes the section as well, unlike RecordOf, since the file also has a section of another
    // owner whose key must survive.
    auto record = [&](const char *section, const char *key) {
        char value[512];
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, ini.c_str());
        return std::string(value);
    };
    EXPECT_EQ(record("Microsoft Word", "WllDest"), "<none>");
    EXPECT_EQ(record("Microsoft Word", "WllDest1"), "<none>");
    EXPECT_EQ(record("Microsoft Word", "WllDest3"), held_folder) << "kept for a later try";
    EXPECT_EQ(record("Microsoft Word", "Other"), "kept");
    EXPECT_EQ(record("Else", "x"), "1");

    // Only WllDest3 is still recorded, so this run shows both that the kept record is used again
    // and that nothing left over makes the command fail.
    r = Qorkmu({"remove-word", source, "ADDIN.WLL"});  // now the file is free
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_FALSE(qor::FileExists(held));

    // The name is joined to each recorded folder to say what to delete, so it has to be the bare
    // name of a file in that folder. Either slash, a drive prefix, ".." and an empty name would
    // lead somewhere else. These are refused as bad arguments, with status 2.
    for (const char *bad : {"..\\KM40.INI", "sub\\ADDIN.WLL", "sub/ADDIN.WLL", "C:ADDIN.WLL", "..",
                            ""}) {
        SCOPED_TRACE(bad);
        r = Qorkmu({"remove-word", source, bad});
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_TRUE(Has(r.err, "is not a plain file name")) << r.err;
    }
    // Nothing recorded where there is no KM40.INI: nothing to remove.
    r = Qorkmu({"remove-word", temp_.path() + "\\nowhere", "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, temp_.path() + "\\nowhere\\KM40.INI is not there: nothing recorded in "
                                          "it\n"))
        << r.out;
}

// A copy left read-only (by an installation before the installers cleared
// the attribute, or by hand), which DeleteFile refuses with error 5, is
// deleted all the same; one that still cannot be deleted keeps its
// attributes and its record.
TEST_F(QorkmuMachine, RemoveWordDeletesReadOnlyCopies) {
    const std::string source = temp_.MakeFolder("source");
    temp_.WriteFile("source\\ADDIN.WLL", "the source");
    // Three attributes at once show that the command does not look for read-only alone: a hidden
    // or system file must go too.
    const DWORD kAllThree = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const struct {
        // folder is both the name of the folder made under the temp folder and where that copy
        // lies. held marks the copy kept open during the first run, which must therefore survive
        // it.
        const char *key, *folder;
        DWORD attributes;
        bool held;
    } copies[] = {
        {"WllDest1", "read-only", FILE_ATTRIBUTE_READONLY, false},
        {"WllDest2", "all three", kAllThree, false},
        {"WllDest3", "held", FILE_ATTRIBUTE_READONLY, true},
    };
    std::string settings = "[Microsoft Word]\r\n";
    std::vector<std::string> files;
    // Builds the settings text and the copies from one table, so files[i] belongs to copies[i] in
    // the checks below. The archive attribute is set as well, so that the attributes of the
    // surviving file can be compared exactly and not only bit by bit.
    for (const auto &c : copies) {
        settings += std::string(c.key) + "=" + temp_.MakeFolder(c.folder) + "\r\n";
        files.push_back(temp_.WriteFile(std::string(c.folder) + "\\ADDIN.WLL", "add-in"));
        ASSERT_TRUE(
            SetFileAttributesA(files.back().c_str(), FILE_ATTRIBUTE_ARCHIVE | c.attributes));
    }
    temp_.WriteFile("source\\KM40.INI", settings);
    // Index 2 is the entry of the table with held set to true; reordering the table would need
    // this line to follow. It is a reference into the vector, so nothing may be added to files
    // after it.
    const std::string &held = files[2];
    ChildResult r;
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word", source, "ADDIN.WLL"});
    }
    EXPECT_EQ(r.exit_code, 1u) << r.out;
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(copies[i].key);
        const std::string key = copies[i].key;
        if (copies[i].held) {
            EXPECT_TRUE(Has(r.out, key + ": could not delete " + held + ":")) << r.out;
            // Read-only must be back after the failed attempt: clearing it is a step towards
            // deleting, and a file that stays must look as it did before. Both the archive and the
            // read-only attribute have to be there, and nothing else.
            EXPECT_EQ(GetFileAttributesA(held.c_str()),
                      DWORD(FILE_ATTRIBUTE_ARCHIVE | copies[i].attributes))
                << "its attributes put back";
        } else {
            EXPECT_TRUE(Has(r.out, key + ": deleted " + files[i] + "\n")) << r.out;
            EXPECT_FALSE(qor::FileExists(files[i]));
        }
    }
    r = Qorkmu({"remove-word", source, "ADDIN.WLL"});  // now the file is free
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "WllDest3: deleted " + held + "\n")) << r.out;
    EXPECT_FALSE(qor::FileExists(held));
}

// A record names where a copy was tried, not that one was made: the
// add-in's own source folder, however it is spelled, or a folder that is no
// absolute path, keeps its file and its record, with a warning.
TEST_F(QorkmuMachine, RemoveWordNeverDeletesTheAddInsSource) {
    const std::string source = temp_.MakeFolder("add-in source");
    const std::string source_file = temp_.WriteFile("add-in source\\ADDIN.WLL", "the only copy");
    const std::string ini = source + "\\KM40.INI";
    char short_form[MAX_PATH];
    // The blank and the length in "add-in source" do not fit an 8.3 name, so the short form must
    // differ from the long one. Where the volume makes no short names the next line stops the
    // test, since that case would only repeat the first.
    ASSERT_GT(GetShortPathNameA(source.c_str(), short_form, sizeof short_form), 0u);
    ASSERT_NE(std::string(short_form), source);
    std::string upper = source;
    for (char &c : upper) c = char(toupper(static_cast<unsigned char>(c)));
    const std::string junction = temp_.path() + "\\junction", link = temp_.path() + "\\link";
    ASSERT_TRUE(qor::MakeJunction(junction, source));
    ASSERT_TRUE(qor::MakeSymbolicLink(link, source, true));
    const std::string hard = temp_.MakeFolder("hard");
    // The hard link lies in another folder under a path that has nothing in common with the
    // source's. Comparing paths, however well they are resolved, would not find it; the two have
    // to be recognized as one file.
    ASSERT_TRUE(CreateHardLinkA((hard + "\\ADDIN.WLL").c_str(), source_file.c_str(), nullptr));
    const std::string no_copy = temp_.MakeFolder("no copy");

    const std::string kept = ": not deleted, record kept\n";
    // Builds the expected warning. The separator can be set to "" because a folder recorded with a
    // closing backslash must not get a second one: "...source\" gives "...source\ADDIN.WLL".
    auto same = [&](const std::string &folder, const char *slash = "\\") {
        return "warning: WllDest2: " + folder + slash + "ADDIN.WLL is the same file as the "
               "add-in's source " + source_file + kept;
    };
    // The first seven reach the source file by different spellings or links, the next five are
    // texts that are no usable folder, and the last two are ordinary folders without a copy, whose
    // records may go. The tab in "C:\add\tin" is printed as {09}, its code in two hexadecimal
    // digits.
    const struct {
        const char *what;
        std::string folder, line;
    } cases[] = {
        {"the source folder itself", source, same(source)},
        {"with a closing backslash", source + "\\", same(source + "\\", "")},
        {"in other letter case", upper, same(upper)},
        {"by its short name", short_form, same(short_form)},
        {"through a junction", junction, same(junction)},
        {"through a symbolic link", link, same(link)},
        {"a hard link to the source", hard, same(hard)},
        {"empty", "", "warning: WllDest2: the recorded folder is empty" + kept},
        {"relative", "add-in source",
         "warning: WllDest2: the recorded folder \"add-in source\" is not an absolute path" + kept},
        {"relative to a drive", "C:add-in",
         "warning: WllDest2: the recorded folder \"C:add-in\" is not an absolute path" + kept},
        {"from the current drive's root", "\\add-in",
         "warning: WllDest2: the recorded folder \"\\add-in\" is not an absolute path" + kept},
        {"a control character", "C:\\add\tin",
         "warning: WllDest2: the recorded folder \"C:\\add{09}in\" holds a control character" +
             kept},
        {"a record without a copy", no_copy,
         "WllDest2: " + no_copy + "\\ADDIN.WLL was not there\n"},
        {"a record whose folder is gone", temp_.path() + "\\gone",
         "WllDest2: " + temp_.path() + "\\gone\\ADDIN.WLL was not there\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The settings file is written anew for each case, since the cases without a warning take
        // the record out and would leave the next one nothing to read.
        temp_.WriteFile("add-in source\\KM40.INI", "[Microsoft Word]\r\nWllDest2=" + c.folder + "\r\n");
        ChildResult r = Qorkmu({"remove-word", source, "ADDIN.WLL"});
        // The first nine characters of the expected line are compared with "warning: ", which is
        // nine characters long. Both the exit status and the fate of the record follow from this
        // one answer.
        const bool warned = c.line.compare(0, 9, "warning: ") == 0;
        EXPECT_EQ(r.exit_code, warned ? 1u : 0u);
        EXPECT_TRUE(Has(r.out, c.line)) << r.out;
        EXPECT_EQ(qor::ReadFileText(source_file), "the only copy");
        char record[512];
        GetPrivateProfileStringA("Microsoft Word", "WllDest2", "<none>", record, sizeof record,
                                 ini.c_str());
        EXPECT_EQ(record, warned ? c.folder : "<none>");
    }
    EXPECT_TRUE(qor::RemoveLink(junction));
    EXPECT_TRUE(qor::RemoveLink(link));

    // Lines that the installation never writes, as a settings file written
    // before folder texts were held to the rule can hold them: the profile
    // service reads them back without their blanks and quotation marks, as
    // a folder where no copy was tried. The user's own file there stays.
    const std::string users = temp_.MakeFolder("user's folder");
    const std::string users_file = temp_.WriteFile("user's folder\\ADDIN.WLL", "the user's own");
    // A trailing blank, a leading blank and a pair of quotation marks: after the profile service
    // strips them, each value names the user's folder, where a file called ADDIN.WLL really
    // exists. Acting on the stripped text would delete it.
    for (const std::string &value : {users + " ", " " + users, "\"" + users + "\""}) {
        SCOPED_TRACE(value);
        temp_.WriteFile("add-in source\\KM40.INI", "[Microsoft Word]\r\nWllDest2=" + value + "\r\n");
        ChildResult r = Qorkmu({"remove-word", source, "ADDIN.WLL"});
        EXPECT_EQ(r.exit_code, 1u);
        // The warning shows the value with its blanks or marks, while the profile call below
        // returns it without them. So the command has to look at the line as it stands in the
        // file, and not only at what that call gives.
        EXPECT_TRUE(Has(r.out, "warning: WllDest2: the recorded folder \"" + value +
                                   "\" has a blank at an end or a quotation mark" + kept))
            << r.out;
        EXPECT_EQ(qor::ReadFileText(users_file), "the user's own");
        char record[512];
        GetPrivateProfileStringA("Microsoft Word", "WllDest2", "<none>", record, sizeof record,
                                 ini.c_str());
        EXPECT_EQ(record, users) << "the record is kept";
    }
}

// Under Program Files, remove-word takes the copies that the VirtualStore
// copy of KM40.INI records, and those records out of that file; a record in
// both files is handled in each.
TEST_F(QorkmuMachine, RemoveWordTakesOutTheRecordsOfTheVirtualStoreCopy) {
    const std::string parent = Variable("ProgramFiles");
    ASSERT_FALSE(parent.empty());
    const std::string present = temp_.MakeFolder("present"), both = temp_.MakeFolder("both");
    const struct {
        const char *what;
        bool own_records;  // the source folder's KM40.INI, with WllDest1
    } cases[] = {
        {"the records only in the VirtualStore copy", false},
        {"WllDest1 in both files", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop, so that both folders and their settings files are gone before the
        // next case. The second case would otherwise start with what the first left behind.
        const MirroredSource source(parent, "QorkmuTest App");
        const std::string source_file = source.path() + "\\ADDIN.WLL";
        WriteText(source_file, "the source");
        // Both copies are written again for each case, because a run that works deletes them.
        temp_.WriteFile("present\\ADDIN.WLL", "add-in");
        temp_.WriteFile("both\\ADDIN.WLL", "add-in");
        if (c.own_records) WriteText(source.ini(), "[Microsoft Word]\r\nWllDest1=" + both + "\r\n");
        WriteText(source.store_ini(), "[Microsoft Word]\r\nWllDest=" + present + "\r\nWllDest1=" +
                                          both + "\r\nOther=kept\r\n");

        ChildResult r = Qorkmu({"remove-word", source.path(), "ADDIN.WLL"});
        EXPECT_EQ(r.exit_code, 0u) << r.out;
        // When the source folder has a settings file its copy is deleted and its record taken out;
        // when it has none the output says so in one line, and the command goes on to the mirrored
        // file.
        const std::string own = c.own_records
            ? "records in " + source.ini() + ":\nWllDest1: deleted " + both + "\\ADDIN.WLL\n"
              "WllDest1: record removed from " + source.ini() + "\n"
            : source.ini() + " is not there: nothing recorded in it\n";
        EXPECT_TRUE(Has(r.out, own)) << r.out;
        const std::string store = source.store_ini();
        // The source folder's file is worked through first. If it records WllDest1 too, that copy
        // is already gone when the second file's turn comes, so the same path reads "was not
        // there"; otherwise it is deleted only now. Either way the record leaves the file.
        const std::string store_both =
            c.own_records ? "WllDest1: " + both + "\\ADDIN.WLL was not there\n"
                          : "WllDest1: deleted " + both + "\\ADDIN.WLL\n";
        EXPECT_TRUE(Has(r.out, "records in " + store + " (the user's VirtualStore copy):\n"
                               "WllDest: deleted " + present + "\\ADDIN.WLL\n"
                               "WllDest: record removed from " + store + "\n" + store_both +
                               "WllDest1: record removed from " + store + "\n"))
            << r.out;
        EXPECT_LT(r.out.find(source.ini()), r.out.find(store)) << "the source folder's first";
        EXPECT_FALSE(qor::FileExists(present + "\\ADDIN.WLL"));
        EXPECT_FALSE(qor::FileExists(both + "\\ADDIN.WLL"));
        EXPECT_EQ(qor::ReadFileText(source_file), "the source");
        EXPECT_EQ(RecordOf(store, "WllDest"), "<none>");
        EXPECT_EQ(RecordOf(store, "WllDest1"), "<none>");
        EXPECT_EQ(RecordOf(store, "Other"), "kept");
        // Holds for both cases: in the second the record was taken out, and in the first there is
        // no such file, for which the profile service also gives the default.
        EXPECT_EQ(RecordOf(source.ini(), "WllDest1"), "<none>");
    }
}

// Starts with no Word Pro settings, installs with the program's own command, and then removes in
// three runs: script held, script free, nothing left. Using the real installation means that the
// removal is tested on the entry and the script it actually writes.
TEST_F(QorkmuMachine, RemoveWordProTakesOutTheEntryAndTheScript) {
    const char kRelease[] = "Software\\Lotus\\WordPro\\97.0";
    const std::string installed = std::string(kRelease) + "\\lwpuser.ini\\InstalledPaths";
    const std::string list = std::string(kRelease) + "\\lwpuser.ini\\AutoApplication";
    ChildResult r = Qorkmu({"remove-word-pro", "C:\\KmApp\\A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 0u) << "no Word Pro settings: nothing to remove";
    EXPECT_EQ(r.out, "no HKEY_CURRENT_USER\\Software\\Lotus\\WordPro\\97.0 key: Word Pro is not "
                     "set up, nothing to remove\n");

    std::string source = temp_.MakeFolder("source"), scripts = temp_.MakeFolder("scripts");
    temp_.WriteFile("source\\A.SMA", "application");
    temp_.WriteFile("source\\S.LSS", "script");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", scripts + "\\");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPICONDIR", "C:\\icons");
    // An entry of another application in the same list. It must still be there at the end, so the
    // removal has to pick entries by their value and cannot clear the list.
    qor::SetRegistryText(HKEY_CURRENT_USER, list, "Tool", "C:\\Other\\T.SMA");
    r = Qorkmu({"integrate-word-pro", Fixture("ver_wordpro9.exe"), source, "A.SMA", "S.LSS"});
    ASSERT_EQ(r.exit_code, 0u) << r.out;
    const std::string script = scripts + "\\S.LSS";
    ASSERT_TRUE(qor::FileExists(script));

    // Held open, the script stays; the entry goes (letter case aside).
    std::string upper = source + "\\A.SMA";
    // The whole path is put in capitals, folder and file name. The entry must still be recognized,
    // and the output repeats the path in these capitals.
    for (char &c : upper) c = char(toupper(static_cast<unsigned char>(c)));
    {
        qor::HeldFile open(script);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word-pro", upper, "S.LSS"});
    }
    EXPECT_EQ(r.exit_code, 1u);
    // The entry and the script are independent steps: the entry goes although the script could not
    // be deleted, and the status is 1 for the script alone. The next run therefore finds no entry
    // but still has the script to delete.
    EXPECT_TRUE(Has(r.out, "AutoApplication: removed Appl0 = " + upper + "\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: could not delete " + script + ":")) << r.out;
    EXPECT_TRUE(qor::FileExists(script));
    char text[256];
    HKEY k;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, list.c_str(), &k), ERROR_SUCCESS);
    DWORD type, bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExA(k, "Appl0", nullptr, &type, reinterpret_cast<BYTE *>(text), &bytes),
              ERROR_FILE_NOT_FOUND);
    // RegQueryValueEx uses this variable for input and output: the size of the buffer goes in and
    // the size of the data comes out. It is set again so that the second call does not depend on
    // what the first one left in it.
    bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExA(k, "Tool", nullptr, &type, reinterpret_cast<BYTE *>(text), &bytes),
              ERROR_SUCCESS) << "another application's entry stays";
    RegCloseKey(k);

    r = Qorkmu({"remove-word-pro", upper, "S.LSS"});  // the script is free now
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "is not entered")) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: deleted " + script + "\n")) << r.out;
    EXPECT_FALSE(qor::FileExists(script));
    // A third run with nothing left is still a success, so the command can be repeated without
    // harm to its exit status.
    r = Qorkmu({"remove-word-pro", upper, "S.LSS"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "was not there")) << r.out;

    for (const char *bad : {"..\\S.LSS", "sub\\S.LSS", "sub/S.LSS", "C:S.LSS", "..", ""}) {
        SCOPED_TRACE(bad);
        r = Qorkmu({"remove-word-pro", upper, bad});
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_TRUE(Has(r.err, "is not a plain file name")) << r.err;
    }
}

// A read-only script in the scripts folder is deleted; held open, it stays
// read-only.
TEST_F(QorkmuMachine, RemoveWordProDeletesAReadOnlyScript) {
    const std::string installed = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
    const std::string scripts = temp_.MakeFolder("scripts");
    // The application lies in the temp folder itself and the script in its subfolder. No S.LSS
    // lies beside the application, so the script is not taken for its own source. No installation
    // ran, so there is no entry to remove and the outcome depends on the script alone.
    const std::string application = temp_.WriteFile("A.SMA", "application");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", scripts + "\\");
    const std::string script = temp_.WriteFile("scripts\\S.LSS", "script");
    const DWORD read_only = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY;
    ASSERT_TRUE(SetFileAttributesA(script.c_str(), read_only));
    ChildResult r;
    {
        qor::HeldFile open(script);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word-pro", application, "S.LSS"});
    }
    EXPECT_EQ(r.exit_code, 1u) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: could not delete " + script + ":")) << r.out;
    // The comparison is exact: archive and read-only, as set above. A removal that cleared the
    // attribute and then failed without putting it back would show here.
    EXPECT_EQ(GetFileAttributesA(script.c_str()), read_only) << "its attributes put back";

    r = Qorkmu({"remove-word-pro", application, "S.LSS"});
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: deleted " + script + "\n")) << r.out;
    EXPECT_FALSE(qor::FileExists(script));
}

// The scripts folder is found as the installation finds it, also where the
// code page cannot spell it; a script that is the application file, or the
// script's source beside it, stays.
TEST_F(QorkmuMachine, RemoveWordProFindsTheScriptsFolderAndKeepsWhatItDidNotCopy) {
    const std::string installed = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
    const std::string source = temp_.MakeFolder("source");
    const std::string application = temp_.WriteFile("source\\A.SMA", "application");
    const std::string script_source = temp_.WriteFile("source\\S.LSS", "script");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPICONDIR", "C:\\icons");

    // Installed into a Cyrillic folder by its short name, removed there.
    const std::wstring scripts = qor::MakeWideFolder(std::wstring(qor::kCyrillicName) + L" scripts");
    const std::wstring script = scripts + L"\\S.LSS";
    // The key's path is widened one character at a time, which is right only because it holds
    // nothing but ASCII. The folder is written as wide text, since an ANSI call would replace its
    // letters.
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, std::wstring(installed.begin(), installed.end()),
                                   L"LWPSCRIPTSDIR", scripts + L"\\"),
              ERROR_SUCCESS);
    ChildResult r = Qorkmu({"integrate-word-pro", Fixture("ver_wordpro9.exe"), source, "A.SMA",
                            "S.LSS"});
    ASSERT_EQ(r.exit_code, 0u) << r.out;
    ASSERT_NE(GetFileAttributesW(script.c_str()), INVALID_FILE_ATTRIBUTES);
    r = Qorkmu({"remove-word-pro", application, "S.LSS"});
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    // The output names the folder by its short form, the only spelling that fits the code page,
    // and the wide lookup below confirms that the script behind it is really gone.
    EXPECT_TRUE(Has(r.out, "scripts folder: deleted " + qor::ShortAnsi(scripts) + "\\S.LSS\n"))
        << r.out;
    EXPECT_EQ(GetFileAttributesW(script.c_str()), INVALID_FILE_ATTRIBUTES);
    // RemoveDirectory takes only an empty folder, so this works because the script has been
    // deleted before it. It is done by hand, as the folder was made outside temp_.
    RemoveDirectoryW(scripts.c_str());

    // A scripts folder that is gone: the script was not there, and the
    // entry still goes.
    const std::string gone = temp_.path() + "\\gone\\";
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", gone);
    // The entry is written directly instead of by an installation, since there is no folder to
    // install the script into.
    qor::SetRegistryText(HKEY_CURRENT_USER,
                         "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication", "Appl0",
                         application);
    r = Qorkmu({"remove-word-pro", application, "S.LSS"});
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "AutoApplication: removed Appl0 = " + application + "\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: " + gone + "S.LSS was not there\n")) << r.out;

    const std::string link = temp_.path() + "\\link";
    ASSERT_TRUE(qor::MakeSymbolicLink(link, source, true));
    const std::string not_deleted = ": not deleted\n";
    // line is a part of the output. The first two cases reach the script's own source, directly
    // and through a link; the third names the application file as the script, which would delete
    // the application. The last two are folder texts that cannot be used, and error 161 is the
    // Win32 code for a bad path name.
    const struct {
        const char *what;
        std::string folder, script, line;
    } cases[] = {
        {"the application's folder", source + "\\", "S.LSS",
         "warning: scripts folder: " + script_source + " is the same file as the script's source " +
             script_source + not_deleted},
        {"the application's folder through a link", link + "\\", "S.LSS",
         "warning: scripts folder: " + link + "\\S.LSS is the same file as the script's source " +
             script_source + not_deleted},
        {"the application file named as the script", source + "\\", "A.SMA",
         "warning: scripts folder: " + application + " is the same file as the application file " +
             application + not_deleted},
        {"an empty folder text", "", "S.LSS", "could not read LWPSCRIPTSDIR: "},
        {"a control character", "C:\\scripts\r\n", "S.LSS", "(error 161)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", c.folder);
        r = Qorkmu({"remove-word-pro", application, c.script});
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_TRUE(Has(r.out, c.line)) << r.out;
        // The blank after the word matters: the expected warnings end in "not deleted" and a line
        // end, which this search does not match, while "deleted " followed by a path would mean
        // that a file was removed.
        EXPECT_FALSE(Has(r.out, "deleted ")) << r.out;
        EXPECT_EQ(qor::ReadFileText(application), "application");
        EXPECT_EQ(qor::ReadFileText(script_source), "script");
    }
    EXPECT_TRUE(qor::RemoveLink(link));
}

// qorkmu says which DLL answers it: the path the loader took, the version
// its resource states and its bitness; and its own version.
TEST(Qorkmu, NamesItsVersionAndTheLibraryItLoaded) {
    const std::string dll = qor::BesideProgram("QorKmu01.dll");
    // The expected version is read from the DLL on disk, not from a constant, so the test compares
    // qorkmu's answer with the file's own resource.
    DWORD handle = 0, size = GetFileVersionInfoSizeA(dll.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(GetFileVersionInfoA(dll.c_str(), handle, size, block.data()));
    // The query for "\" gives the fixed part of the version resource. The pointer leads into
    // block, so block must live as long as fixed is used.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    auto dotted = [](unsigned a, unsigned b, unsigned c, unsigned d) {
        return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
               std::to_string(d);
    };
    // Each of the two 32-bit fields packs two numbers of 16 bits: the high word comes first, so
    // 0x00010002 reads as 1.2. The path must be the DLL beside the program, which shows that the
    // loader took no other copy.
    const std::string library =
        "library: " + dll + " (version " +
        dotted(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
               HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)) +
        ", " + (sizeof(void *) == 8 ? "64-bit" : "32-bit") + ")\n";

    ChildResult r = Qorkmu({"--version"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "qorkmu " +
                         dotted(QORKMU01_VERSION_MAJOR, QORKMU01_VERSION_MINOR,
                                QORKMU01_VERSION_BUILD, QORKMU01_VERSION_REVISION) +
                         "\n" + library);
    r = Qorkmu({"doctor"});
    // Keeps the text up to the first empty line, including the end of the line before it. The
    // report must begin with exactly these two lines: its title and the same library line that
    // --version prints.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 1),
              "QorKmu01 doctor: what the library looks at on this machine (nothing is changed)\n" +
                  library);
}

// qorkmu.exe states its execution level and the Windows versions it knows:
// Windows then never redirects its reads and writes to the VirtualStore.
// The manifest must also be one the system takes.
TEST(Qorkmu, CarriesAManifestThatKeepsItOutOfTheVirtualStore) {
    const std::string exe = qor::BesideProgram("qorkmu.exe");
    // Loads the file as data: its resources can be read, but no code in it runs and its imports
    // are not resolved.
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    HRSRC found = FindResourceA(image, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    std::string manifest;
    if (found != nullptr) {
        // The locked resource is memory of the loaded image and not a copy, so the text is taken
        // into a string before FreeLibrary. It is not terminated, which is why its size is passed
        // along.
        const void *bytes = LockResource(LoadResource(image, found));
        if (bytes != nullptr)
            manifest.assign(static_cast<const char *>(bytes), SizeofResource(image, found));
    }
    FreeLibrary(image);
    ASSERT_NE(manifest, "") << "no manifest resource 1 in " << exe;
    EXPECT_TRUE(Has(manifest, "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"))
        << manifest;
    const struct {
        const char *windows, *id;
    } systems[] = {
        {"Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
        {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
    };
    const size_t compatibility = manifest.find("<compatibility ");
    ASSERT_NE(compatibility, std::string::npos) << manifest;
    for (const auto &s : systems)
        EXPECT_GT(manifest.find(std::string("<supportedOS Id=\"") + s.id + "\"/>"), compatibility)
            << "Windows " << s.windows;

    // Lets Windows itself parse the manifest from the executable's resource. A text that has the
    // right elements but is not well formed fails here, and GetLastError is printed with the
    // failure. Only a valid handle is released.
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE activation = CreateActCtxA(&context);
    EXPECT_NE(activation, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    if (activation != INVALID_HANDLE_VALUE) ReleaseActCtx(activation);
}

// What keeps Word from loading the add-in, as doctor tells support: one
// line "warning: ..." at the end of its section for each, counted in the
// summary, and exit status 1.
class QorkmuDoctor : public QorkmuMachine {
  protected:
    // A clean machine but for what each test sets: Word 97 opens .doc
    // files, Word Pro .lwp files.
    QorkmuDoctor() {
        // The body runs after the guards of this class and of the base are constructed, so what it
        // sets is not cleared by them. Tests call AssociateDoc again to put another program in
        // Word's place.
        AssociateDoc(Fixture("ver_word97.exe"));
        qor::SetRegistryText(HKEY_CLASSES_ROOT, ".lwp", "", "QorkmuTest.Lwp");
        qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorkmuTest.Lwp\\shell\\open\\command", "",
                             "\"" + Fixture("ver_wordpro9.exe") + "\" \"%1\"");
    }
    // A value of any type, under a key that the fixture deletes.
    static void SetValue(const std::string &key, const char *name, DWORD type,
                         const std::string &bytes) {
        // The bytes are written as given and no terminator is added: a text has to bring its own
        // '\0'. That lets a test store a text without one. In a helper, ASSERT leaves only the
        // helper; the test itself goes on.
        ASSERT_EQ(qor::SetRegistryValue(HKEY_CURRENT_USER, key, name, type, bytes), ERROR_SUCCESS);
    }
    void AssociateDoc(const std::string &program) {
        qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorkmuTest.Doc");
        qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorkmuTest.Doc\\shell\\open\\command", "",
                             "\"" + program + "\" \"%1\"");
    }
    // The warning lines, in order, each without what it says support can
    // do, which every one must say.
    static std::vector<std::string> WarningLines(const std::string &out) {
        std::vector<std::string> lines;
        // Collects the warnings as the report shows them, so a test can compare the whole list at
        // once and a warning too many fails as well as one too few.
        for (size_t at = out.find("warning: "); at != std::string::npos;
             at = out.find("warning: ", at + 1)) {
            // Counts the word only at the start of a line. A registry value printed in the middle
            // of a line may contain "warning: " too, and must not be taken for a warning of the
            // program.
            if (at != 0 && out[at - 1] != '\n') continue;
            const std::string line = out.substr(at, out.find('\n', at) - at);
            // Searches from the end, so a path or value in the line that happens to contain the
            // same words does not cut it early. Without a remedy the check fails, and npos as
            // length keeps the whole line.
            const size_t remedy = line.rfind(kRemedy);
            EXPECT_NE(remedy, std::string::npos) << line;
            lines.push_back(line.substr(0, remedy));
        }
        return lines;
    }
    static constexpr char kRemedy[] = "; support can ";
    // Declared before the guards below, which are constructed from these two texts in the order of
    // declaration. Moved after them, they would still be unconstructed when the guards read them.
    const std::string kOffice = "Software\\Microsoft\\Office\\10.0";
    const std::string kPolicy = "Software\\Policies\\Microsoft\\Office\\10.0";
    qor::ScopedKey lwp_{HKEY_CLASSES_ROOT, ".lwp"}, lwp_progid_{HKEY_CLASSES_ROOT, "QorkmuTest.Lwp"};
    qor::ScopedKey office10_{HKEY_CURRENT_USER, kOffice};
    qor::ScopedKey policy10_{HKEY_CURRENT_USER, kPolicy};
};

// Word and the add-in are compared by the bitness of their files. The same small program in two
// builds plays both parts, so no Office is needed. The add-in changes from case to case while Word
// stays at this process's own bitness.
TEST_F(QorkmuDoctor, NamesEachProgramsBitnessAndWarnsWhenTheAddInsDiffers) {
    // The window host, built for this architecture and for the other one.
    const std::string own = qor::BesideProgram("window_host.exe");
    const std::string other = qor::BesideProgram("peer\\window_host.exe");
    const bool own_64 = sizeof(void *) == 8;
    const std::string own_bits = own_64 ? "64-bit" : "32-bit", other_bits = own_64 ? "32-bit" : "64-bit";
    AssociateDoc(own);
    std::string source = temp_.MakeFolder("source");
    const std::string add_in = source + "\\ADDIN.WLL";
    // described is what doctor says of the add-in's file. An add-in that is no program file has no
    // bitness, so it is shown as such and gives no warning.
    struct {
        const char *what;
        std::string from;  // "" for a text file
        std::string described;
        bool warns;
    } cases[] = {
        {"the other bitness", other, other_bits, true},
        {"the same bitness", own, own_bits, false},
        {"a template, no program file", "", "not a program file", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's add-in before the next is put there, so a case cannot pass on
        // a file left from the one before.
        DeleteFileA(add_in.c_str());
        if (c.from.empty())
            temp_.WriteFile("source\\ADDIN.WLL", "a template");
        else
            ASSERT_TRUE(CopyFileA(c.from.c_str(), add_in.c_str(), FALSE));
        ChildResult r = Qorkmu({"doctor", source, "ADDIN.WLL"});
        EXPECT_TRUE(Has(r.out, ".doc   " + own + "\n         version 0 (the file has no version "
                               "resource), " + own_bits + " program\n"))
            << r.out;
        EXPECT_TRUE(Has(r.out, "  add-in " + add_in + "\n         " + c.described + "\n")) << r.out;
        // The window host has no version: Word's program warns as such.
        std::vector<std::string> expected = {
            "warning: the program for .doc files, " + own + ", gives no version (the file has "
            "no version resource): QorIntegrateWord installs nothing (-1)"};
        if (c.warns)
            expected.push_back("warning: Word is a " + own_bits + " program and the add-in " +
                               add_in + " is " + other_bits +
                               ": Word loads no add-in DLL of the other bitness");
        EXPECT_EQ(WarningLines(r.out), expected) << r.out;
        EXPECT_EQ(r.exit_code, 1u);
        EXPECT_TRUE(Has(r.out, c.warns ? "\nSummary: 2 warnings\n" : "\nSummary: 1 warning\n"));
        // The warnings close the documents section.
        EXPECT_LT(r.out.find(c.described + "\n"), r.out.find("warning: "));
        EXPECT_LT(r.out.rfind("warning: "), r.out.find("\nWord 7 and Word 97"));
    }
    // Without the two arguments: the programs alone, no add-in.
    ChildResult r = Qorkmu({"doctor"});
    EXPECT_FALSE(Has(r.out, "add-in ")) << r.out;
}

TEST_F(QorkmuDoctor, ShowsTheFolderWordLoadsFromAndWarnsWhenItIsNotTheInstallations) {
    // Three places can move Word's add-in folder or its name: the Startup name under General, the
    // user's STARTUP-PATH and the policy's. The test sets them one after the other and checks each
    // time both where the installation copies and where Word loads from, since the warning is
    // about the two being different.
    const std::string general = kOffice + "\\Common\\General", user = kOffice + "\\Word\\Options",
                      policy = kPolicy + "\\Word\\Options";
    const std::string word_folder = qor::AppDataFolder() + "\\Microsoft\\Word\\";
    const std::string installed = word_folder + "STARTUP";
    const qor::MadeFolder there(installed);
    qor::SetRegistryText(HKEY_CURRENT_USER, general, "Startup", "STARTUP");

    ChildResult r = Qorkmu({"doctor"});
    EXPECT_TRUE(Has(r.out, "  Office 10.0\n    Common\\General Startup: \"STARTUP\"\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "    the installation copies into: " + installed + " (")) << r.out;
    EXPECT_TRUE(Has(r.out, "    Word loads add-ins from: " + installed + " (the default)\n")) << r.out;
    EXPECT_EQ(WarningLines(r.out), std::vector<std::string>{});
    EXPECT_EQ(r.exit_code, 0u);

    // The user's own setting: another folder warns; the same one (letter
    // case and a closing backslash aside) does not.
    qor::SetRegistryText(HKEY_CURRENT_USER, user, "STARTUP-PATH", "C:\\Elsewhere");
    r = Qorkmu({"doctor"});
    const std::string from_user =
        "the user's STARTUP-PATH, HKEY_CURRENT_USER\\" + user;
    EXPECT_TRUE(Has(r.out, "    Word loads add-ins from: C:\\Elsewhere (" + from_user + ")\n"))
        << r.out;
    EXPECT_EQ(WarningLines(r.out),
              std::vector<std::string>{"warning: Word 10.0 loads add-ins from C:\\Elsewhere (" +
                                       from_user + "), not from " + installed +
                                       ": the add-in would be copied where Word does not look"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "\nSummary: 1 warning\n"));
    // The same folder in small letters with a closing backslash. Status 0 shows that the folders
    // are compared as Windows compares paths, not as plain text.
    std::string same = installed + "\\";
    for (char &c : same) c = char(tolower(static_cast<unsigned char>(c)));
    qor::SetRegistryText(HKEY_CURRENT_USER, user, "STARTUP-PATH", same);
    r = Qorkmu({"doctor"});
    EXPECT_EQ(r.exit_code, 0u) << r.out;

    // A policy stands before the user's setting; REG_EXPAND_SZ is expanded.
    const std::string expandable = "%SystemRoot%\\Policy";
    // The terminator is added by hand because SetValue writes the bytes as they are. The user's
    // setting still names the right folder at this point, so the one warning below can come only
    // from the policy, which shows that it goes first.
    SetValue(policy, "STARTUP-PATH", REG_EXPAND_SZ, expandable + '\0');
    char expanded[MAX_PATH];
    ExpandEnvironmentStringsA(expandable.c_str(), expanded, sizeof expanded);
    r = Qorkmu({"doctor"});
    EXPECT_TRUE(Has(r.out, std::string("    Word loads add-ins from: ") + expanded +
                               " (the policy's STARTUP-PATH, HKEY_CURRENT_USER\\" + policy + ")\n"))
        << r.out;
    EXPECT_EQ(WarningLines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.exit_code, 1u);
    RegDeleteTreeA(HKEY_CURRENT_USER, kPolicy.c_str());
    // The user's value is left there but empty. The cases below expect "(the default)", so an
    // empty text must count as no setting.
    qor::SetRegistryText(HKEY_CURRENT_USER, user, "STARTUP-PATH", "");

    // The name follows the installation's rule: a text of up to 59 bytes;
    // anything else is left out of the folder, where Word still takes a
    // longer name.
    const std::string long_name = "\" (60 bytes, past the library's 59): left out";
    // shown is the name as printed, folder where the installation copies, loads where Word looks.
    // With 59 bytes both agree; with 60 the installation falls back to the Word folder alone while
    // Word takes the longer name. The third case has 60 letters without a terminator and is
    // counted the same way. A number is no name for either of them.
    struct {
        DWORD type;
        std::string bytes, shown, folder, loads;
    } names[] = {
        {REG_SZ, std::string(59, 'n') + '\0', "\"" + std::string(59, 'n') + "\"",
         word_folder + std::string(59, 'n'), word_folder + std::string(59, 'n')},
        {REG_SZ, std::string(60, 'n') + '\0', "\"" + std::string(60, 'n') + long_name,
         word_folder, word_folder + std::string(60, 'n')},
        {REG_SZ, std::string(60, 'u'), "\"" + std::string(60, 'u') + long_name, word_folder,
         word_folder + std::string(60, 'u')},
        {REG_DWORD, std::string("\x01\0\0\0", 4), "not a text value: left out", word_folder,
         word_folder},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.shown);
        SetValue(general, "Startup", n.type, n.bytes);
        r = Qorkmu({"doctor"});
        EXPECT_TRUE(Has(r.out, "    Common\\General Startup: " + n.shown + "\n")) << r.out;
        EXPECT_TRUE(Has(r.out, "    the installation copies into: " + n.folder + " (")) << r.out;
        EXPECT_TRUE(Has(r.out, "    Word loads add-ins from: " + n.loads + " (the default)\n"))
            << r.out;
    }
}

TEST_F(QorkmuDoctor, ChecksEachRecordedCopy) {
    const RecordedCopies copies = MakeRecordedCopies();
    const std::string &source = copies.source, &present = copies.present,
                      &absent = copies.absent, &held = copies.held;
    // The copies there are the source's.
    temp_.WriteFile("present\\ADDIN.WLL", "the source");
    // The contents are made equal to the source's, ten bytes each, so the only things left to
    // report are the missing copy and the one held open.
    temp_.WriteFile("held\\ADDIN.WLL", "the source");
    ChildResult r;
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"doctor", source, "ADDIN.WLL"});
    }
    // The records, with the warning about the missing copy straight after them, are compared as
    // one block, so their order counts too. The size printed is that of the copy: "the source" is
    // 10 bytes.
    EXPECT_TRUE(Has(r.out, "\nRecorded copies of ADDIN.WLL (" + source + "\\KM40.INI)\n"
                           "  WllDest  " + present + "\\ADDIN.WLL: 10 bytes\n"
                           "  WllDest1 " + absent + "\\ADDIN.WLL: missing\n"
                           "  WllDest3 " + held + ": 10 bytes, held open by another program\n"
                           "warning: " + absent + "\\ADDIN.WLL, recorded as WllDest1, is missing" +
                           kRemedy))
        << r.out;
    EXPECT_TRUE(Has(r.out, "\nwarning: " + held + " is held open by another program: a copy "
                           "over it would fail (Install=InUse20)" + kRemedy))
        << r.out;
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "\nSummary: 2 warnings\n"));
    // doctor only tests whether the held file could be overwritten; its content must come through
    // that test unchanged.
    EXPECT_EQ(qor::ReadFileText(held), "the source");

    r = Qorkmu({"doctor", source, "ADDIN.WLL"});  // released
    EXPECT_TRUE(Has(r.out, "  WllDest3 " + held + ": 10 bytes\n")) << r.out;
    EXPECT_EQ(WarningLines(r.out).size(), 1u) << r.out;
    // The new folder has neither settings nor an add-in, so only the line about the records is
    // checked here. Once the add-in is written below, the same folder gives no warning at all and
    // status 0.
    r = Qorkmu({"doctor", temp_.MakeFolder("empty"), "ADDIN.WLL"});
    EXPECT_TRUE(Has(r.out, "  no destination records\n")) << r.out;
    temp_.WriteFile("empty\\ADDIN.WLL", "the source");
    r = Qorkmu({"doctor", temp_.path() + "\\empty", "ADDIN.WLL"});
    EXPECT_EQ(WarningLines(r.out), std::vector<std::string>{}) << r.out;
    EXPECT_EQ(r.exit_code, 0u);
}

// Where the source folder is one that Windows virtualizes, the records of a
// 32-bit caller without a manifest are in the user's VirtualStore copy of
// KM40.INI: doctor reads that file too, each file in a section of its own,
// for each folder of the rule and each spelling of the source folder.
TEST_F(QorkmuDoctor, ReadsTheVirtualStoreCopyOfAProtectedSourceFolder) {
    const std::string present = temp_.MakeFolder("present"), absent = temp_.MakeFolder("absent");
    temp_.WriteFile("present\\ADDIN.WLL", "add-in");
    for (const ProtectedFolder &p : ProtectedFolders()) {
        SCOPED_TRACE(p.variable);
        ASSERT_FALSE(p.folder.empty());
        const MirroredSource source(p.folder, "QorkmuTest App");
        WriteText(source.path() + "\\ADDIN.WLL", "add-in");
        // WllDest1 in both files: each is shown with its own file.
        WriteText(source.ini(), "[Microsoft Word]\r\nWllDest1=" + absent + "\r\n");
        WriteText(source.store_ini(), "[Microsoft Word]\r\nWllDest=" + present +
                                          "\r\nWllDest1=" + absent + "\r\n");
        // The record's line and its warning up to the remedy. The same text is expected in both
        // sections, because both files record the same missing folder under the same key.
        const std::string missing = "  WllDest1 " + absent + "\\ADDIN.WLL: missing\n"
                                    "warning: " + absent + "\\ADDIN.WLL, recorded as WllDest1, "
                                    "is missing" + kRemedy;
        char short_form[MAX_PATH] = "";
        ASSERT_GT(GetShortPathNameA(source.path().c_str(), short_form, sizeof short_form), 0u);
        const struct {
            const char *what;
            std::string given;
        } spellings[] = {
            {"as made", source.path()},
            {"with a closing backslash", source.path() + "\\"},
            {"in other letter case", Lower(source.path())},
            {"by its short name", short_form},
        };
        for (const auto &spelling : spellings) {
            SCOPED_TRACE(spelling.what);
            ChildResult r = Qorkmu({"doctor", spelling.given, "ADDIN.WLL"});
            // The source folder's file as given; the VirtualStore copy by
            // the long form, in the letter case given.
            const std::string given_ini =
                spelling.given + (spelling.given.back() == '\\' ? "" : "\\") + "KM40.INI";
            // Both sides are put in small letters, since one of the spellings given is in small
            // letters and the report repeats it. The section of the mirrored file uses the long
            // path even when the short name was given, because the mirrored folder has the long
            // name.
            const size_t own = Lower(r.out).find(
                Lower("\nRecorded copies of ADDIN.WLL (" + given_ini + ")\n" + missing));
            const size_t store = Lower(r.out).find(
                Lower("\nRecorded copies of ADDIN.WLL (" + source.store_ini() +
                      ", the user's VirtualStore copy)\n  WllDest  " + present +
                      "\\ADDIN.WLL: 6 bytes\n" + missing));
            EXPECT_NE(own, std::string::npos) << r.out;
            EXPECT_NE(store, std::string::npos) << r.out;
            EXPECT_LT(own, store);
            // One warning for each file that has the record, although both speak of the same
            // missing copy.
            EXPECT_EQ(WarningLines(r.out).size(), 2u) << r.out;
            EXPECT_EQ(r.exit_code, 1u);
        }
    }
}

// A source folder elsewhere, even in a folder whose name begins with that
// of Program Files, has no VirtualStore copy: a file at that place is not
// read, and remove-word leaves it and its copies alone.
TEST_F(QorkmuDoctor, IgnoresAVirtualStoreFileForAnUnprotectedSourceFolder) {
    const std::string present = temp_.MakeFolder("present");
    const std::string copy = temp_.WriteFile("present\\ADDIN.WLL", "add-in");
    const struct {
        const char *what;
        std::string parent;
    } parents[] = {
        {"the temp folder", temp_.path()},
        {"a folder named as Program Files and more", Variable("ProgramFiles") + "Qorkmu"},
    };
    for (const auto &p : parents) {
        SCOPED_TRACE(p.what);
        const MirroredSource source(p.parent, "QorkmuTest App");
        WriteText(source.path() + "\\ADDIN.WLL", "the source");
        WriteText(source.store_ini(), "[Microsoft Word]\r\nWllDest=" + present + "\r\n");
        ChildResult r = Qorkmu({"doctor", source.path(), "ADDIN.WLL"});
        EXPECT_TRUE(Has(r.out, "\nRecorded copies of ADDIN.WLL (" + source.ini() +
                                   ")\n  no destination records\n"))
            << r.out;
        EXPECT_FALSE(Has(r.out, "VirtualStore")) << r.out;
        EXPECT_EQ(r.exit_code, 0u) << r.out;
        r = Qorkmu({"remove-word", source.path(), "ADDIN.WLL"});
        // The whole output is compared: one line about the source folder's own file, and no word
        // of the other file that exists at the mirrored place.
        EXPECT_EQ(r.out, source.ini() + " is not there: nothing recorded in it\n");
        EXPECT_EQ(r.exit_code, 0u) << "no settings file: nothing to remove";
        EXPECT_EQ(qor::ReadFileText(copy), "add-in");
        EXPECT_EQ(RecordOf(source.store_ini(), "WllDest"), present);
    }
}

// Where the VirtualStore copy cannot be read, doctor and remove-word say
// why in a warning and go on with the source folder's own file.
TEST_F(QorkmuDoctor, SaysWhyTheVirtualStoreCopyIsNotRead) {
    const std::string present = temp_.MakeFolder("present");
    const std::string parent = Variable("ProgramFiles");
    ASSERT_FALSE(parent.empty());
    qor::SavedValue local(HKEY_CURRENT_USER, qor::kUserShellFolders, "Local AppData");
    // The settings file's path fits 259 bytes, its VirtualStore copy's not.
    const std::string long_name(254 - 9 - parent.size() - 1, 'n');
    const struct {
        const char *what;
        std::string name, local_app_data, why;
    } cases[] = {
        {"no local application-data folder", "QorkmuTest App", "C:\\QorkmuTest no such folder",
         "is not read: the shell gives no local application-data folder (0x"},
        {"a path that does not fit", long_name, "", "is not read: its path passes 259 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the shell's setting is changed below: its mirrored folder is worked out from
        // the real local application-data folder, and must not follow the false one.
        const MirroredSource source(parent, c.name);
        ASSERT_LE(source.ini().size(), 259u);
        if (!c.local_app_data.empty()) {
            ASSERT_EQ(local.SetText(c.local_app_data), ERROR_SUCCESS);
        }
        WriteText(source.path() + "\\ADDIN.WLL", "add-in");
        WriteText(source.ini(), "[Microsoft Word]\r\nWllDest=" + present + "\r\n");
        temp_.WriteFile("present\\ADDIN.WLL", "add-in");
        const std::string warning =
            "warning: the VirtualStore copy of " + source.ini() + " " + c.why;

        ChildResult r = Qorkmu({"doctor", source.path(), "ADDIN.WLL"});
        EXPECT_TRUE(Has(r.out, "\nRecorded copies of ADDIN.WLL (" + source.ini() + ")\n  WllDest  " +
                                   present + "\\ADDIN.WLL: 6 bytes\n" + warning))
            << r.out;
        EXPECT_EQ(WarningLines(r.out).size(), 1u) << r.out;
        EXPECT_EQ(r.exit_code, 1u);

        // Runs after doctor, since it deletes the copy and the record that doctor has to report.
        // It does its work in the source folder's file and still ends with 1 because of the other
        // file.
        r = Qorkmu({"remove-word", source.path(), "ADDIN.WLL"});
        EXPECT_TRUE(Has(r.out, "WllDest: record removed from " + source.ini() + "\n")) << r.out;
        EXPECT_TRUE(Has(r.out, "\n" + warning)) << r.out;
        EXPECT_EQ(r.exit_code, 1u) << "records may be left where it could not look";
        EXPECT_FALSE(qor::FileExists(present + "\\ADDIN.WLL"));
        EXPECT_EQ(RecordOf(source.ini(), "WllDest"), "<none>");
        // Takes out the false folder before the next case, whose MirroredSource asks the shell for
        // the real one when it is constructed.
        local.Delete();
    }
}

// A Word that cannot be installed into, or an add-in that is not there, is
// a warning; so is a Word Pro program that is gone, where Word Pro is set up.
TEST_F(QorkmuDoctor, WarnsWhenWordOrTheAddInCannotBeHad) {
    const std::string source = temp_.MakeFolder("source");
    const std::string add_in = source + "\\ADDIN.WLL";
    const std::string gone = temp_.path() + "\\gone\\WINWORD.EXE";
    // Builds the common beginning of the warnings about Word's program, so that each case states
    // only its trouble and the code the installation would give.
    auto program = [](const std::string &path, const std::string &trouble) {
        return "warning: the program for .doc files, " + path + ", " + trouble;
    };
    const std::string none = "QorIntegrateWord installs nothing (-1)";
    // line is a part of what the report shows and warning is the one warning expected, where ""
    // means none. add_in says whether the add-in's file is there. The last case has nothing wrong
    // and guards against warnings that come too easily.
    const struct {
        const char *what;
        std::string word, line, warning;
        bool add_in;
    } cases[] = {
        {"a Word that is gone", gone, gone + "\n         missing\n",
         program(gone, "is missing: " + none), true},
        {"a Word without a version resource", Fixture("ver_none.exe"),
         "version 0 (the file has no version resource), ",
         program(Fixture("ver_none.exe"), "gives no version (the file has no version resource): " +
                                              none),
         true},
        {"a Word whose version is no number", Fixture("ver_letter.exe"),
         "version 0 (its version resource states no major version above 0), ",
         program(Fixture("ver_letter.exe"), "gives no version (its version resource states no "
                                            "major version above 0): " + none),
         true},
        {"Word 6", Fixture("ver_word6.exe"), "version 6, ",
         program(Fixture("ver_word6.exe"),
                 "is version 6: QorIntegrateWord installs nothing before version 7 (6000)"),
         true},
        {"the add-in missing", Fixture("ver_word97.exe"), "  add-in " + add_in + "\n         missing\n",
         "warning: the add-in " + add_in +
             " is missing: QorIntegrateWord has nothing to copy (Install=2)",
         false},
        {"Word 97 and its add-in", Fixture("ver_word97.exe"), "version 8, ", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AssociateDoc(c.word);
        DeleteFileA(add_in.c_str());
        if (c.add_in) temp_.WriteFile("source\\ADDIN.WLL", "a template");
        ChildResult r = Qorkmu({"doctor", source, "ADDIN.WLL"});
        EXPECT_TRUE(Has(r.out, c.line)) << r.out;
        std::vector<std::string> expected;
        if (!c.warning.empty()) expected.push_back(c.warning);
        EXPECT_EQ(WarningLines(r.out), expected) << r.out;
        EXPECT_EQ(r.exit_code, c.warning.empty() ? 0u : 1u);
    }

    // Word Pro's program, gone: a warning only where Word Pro's keys are.
    AssociateDoc(Fixture("ver_word97.exe"));
    qor::SetRegistryText(HKEY_CLASSES_ROOT, ".lwp", "", "QorkmuTest.Lwp");
    qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorkmuTest.Lwp\\shell\\open\\command", "",
                         "\"" + gone + "\" \"%1\"");
    ChildResult r = Qorkmu({"doctor"});
    EXPECT_TRUE(Has(r.out, ".lwp   " + gone + "\n         missing\n")) << r.out;
    EXPECT_EQ(WarningLines(r.out), std::vector<std::string>{}) << r.out;
    // An empty value name with an empty text serves only to create the key. With it Word Pro
    // counts as set up, and the same missing program that was merely shown before now gives a
    // warning.
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro\\97.0", "", "");
    r = Qorkmu({"doctor"});
    EXPECT_EQ(WarningLines(r.out),
              std::vector<std::string>{"warning: the program for .lwp files, " + gone +
                                       ", is missing: Word Pro cannot start"})
        << r.out;
    EXPECT_EQ(r.exit_code, 1u);
}

// doctor reads the folder texts as the installation reads them: one that
// it refuses is a warning, for Word 97's targets and for Word 2000's folder.
TEST_F(QorkmuDoctor, WarnsOfFolderTextsTheInstallationRefuses) {
    const std::string word97 = "Software\\Microsoft\\Office\\8.0\\Word\\Options";
    const std::string refused = "names no folder (not absolute, a blank at an end, a quotation "
                                "mark or a control character): RegRead=A1";
    // One text for each of three faults named in the message: not absolute, a blank at the end,
    // quotation marks. The message is the same for them, and A1 in it is 161 in hexadecimal, the
    // code that remove-word-pro gives for an unusable folder.
    for (const std::string &text : {std::string("."), std::string("C:\\st "),
                                     std::string("\"C:\\st\"")}) {
        SCOPED_TRACE(text);
        qor::SetRegistryText(HKEY_CURRENT_USER, word97, "STARTUP-PATH", text);
        ChildResult r = Qorkmu({"doctor"});
        EXPECT_TRUE(Has(r.out, "      the installation refuses it: " + refused + "\n")) << r.out;
        EXPECT_EQ(WarningLines(r.out),
                  std::vector<std::string>{"warning: the STARTUP-PATH of HKEY_CURRENT_USER\\" +
                                           word97 + " is refused: " + refused +
                                           ", the installation copies nowhere for target 2"})
            << r.out;
        EXPECT_EQ(r.exit_code, 1u);
    }
    // Removes the refused Word 97 text, since its warning would otherwise appear in the parts that
    // follow and spoil their exact lists.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0");

    // The installation reads only the keys of the Word found: a refused
    // text in Word 7's key is shown, not warned about, beside Word 97.
    const std::string word7 = "Software\\Microsoft\\Word\\7.0\\Options";
    qor::ScopedKey word7_key(HKEY_CURRENT_USER, "Software\\Microsoft\\Word\\7.0");
    qor::SetRegistryText(HKEY_CURRENT_USER, word7, "STARTUP-PATH", ".");
    AssociateDoc(Fixture("ver_word97.exe"));
    ChildResult stale = Qorkmu({"doctor"});
    EXPECT_TRUE(Has(stale.out, "      the installation refuses it: " + refused + "\n")) << stale.out;
    EXPECT_EQ(WarningLines(stale.out), std::vector<std::string>{}) << stale.out;
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Word\\7.0");

    // The name alone looks harmless, but it is the end of the joined path, which then ends in a
    // blank. So the rule has to be applied to the whole path after joining.
    qor::SetRegistryText(HKEY_CURRENT_USER, kOffice + "\\Common\\General", "Startup", "STARTUP ");
    ChildResult r = Qorkmu({"doctor"});
    const std::string joined = "the user's Word folder joined with the Startup name: " + refused;
    EXPECT_TRUE(Has(r.out, "    the installation copies nowhere: " + joined + "\n")) << r.out;
    EXPECT_EQ(WarningLines(r.out),
              std::vector<std::string>{"warning: Word 10.0: the installation copies nowhere (" +
                                       joined + ")"})
        << r.out;
    RegDeleteTreeA(HKEY_CURRENT_USER, kOffice.c_str());

    // Word Pro set up with an empty scripts folder text, and one that is
    // relative: the installation stops at step 6, each named for its fault.
    const struct {
        // why completes the sentence in both the report and the warning. The two faults have to be
        // told apart: an empty text and one that is relative.
        const char *scripts, *why;
    } scripts[] = {{"", "is empty"}, {"scripts\\", "is not an absolute path"}};
    for (const auto &c : scripts) {
        SCOPED_TRACE(c.scripts);
        qor::SetRegistryText(HKEY_CURRENT_USER,
                             "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths",
                             "LWPSCRIPTSDIR", c.scripts);
        r = Qorkmu({"doctor"});
        const std::string why = std::string(c.why) + ", so it names no folder";
        EXPECT_TRUE(Has(r.out, "  the installation stops at step 6: LWPSCRIPTSDIR " + why + "\n"))
            << r.out;
        EXPECT_EQ(WarningLines(r.out),
                  std::vector<std::string>{"warning: Word Pro's LWPSCRIPTSDIR \"" +
                                           std::string(c.scripts) + "\" " + why +
                                           ": QorIntegrateLotusWordPro stops at step 6, copying "
                                           "nothing, and remove-word-pro fails (161)"})
            << r.out;
    }
}

// No text of the machine makes a line of its own: every control character
// in what doctor prints shows as {XX}, and the summary counts the warning
// lines that stand in the report.
TEST_F(QorkmuDoctor, NoValueForgesALine) {
    // A value with line ends of its own. Printed raw it would add a false warning and a false
    // summary, each at the start of a line, where a reader or a script looks for the real ones.
    const std::string forged = "C:\\x\r\nwarning: FORGED\r\nSummary: no warnings";
    const std::string installed = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", forged);
    qor::SetRegistryText(HKEY_CURRENT_USER, kOffice + "\\Common\\General", "Startup", "S\r\nwarning: F");
    qor::SetRegistryText(HKEY_CURRENT_USER, kOffice + "\\Word\\Options", "PROGRAMDIR", forged);
    qor::SetRegistryText(HKEY_CURRENT_USER, kPolicy + "\\Word\\Options", "STARTUP-PATH", forged);
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", forged);
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPICONDIR", forged);
    qor::SetRegistryText(HKEY_CURRENT_USER,
                         "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication",
                         "Appl1", forged);
    qor::SavedValue language(HKEY_CURRENT_USER, "Control Panel\\International", "sLanguage");
    // The language name comes from the user's international settings and is printed as well, so it
    // gets the same kind of text as the folders.
    ASSERT_EQ(language.SetText("e\r\nwarning: F"), ERROR_SUCCESS);
    ChildResult r = Qorkmu({"doctor"});
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nwarning: F"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{0D}{0A}warning: FORGED"), std::string::npos) << r.out;
    int summaries = 0;
    std::string summary;
    // Counts the lines that begin with "Summary: " and keeps the last one. at points to the line
    // end before the word, so the text starts at at + 1 and its length leaves out the next line
    // end.
    for (size_t at = r.out.find("\nSummary: "); at != std::string::npos;
         at = r.out.find("\nSummary: ", at + 1), summaries++)
        summary = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
    EXPECT_EQ(summaries, 1) << r.out;
    const size_t warnings = WarningLines(r.out).size();
    EXPECT_GE(warnings, 1u) << "the policy moved Word's folder";
    // The number in the summary must equal the number of lines that WarningLines finds, and the
    // word takes its plural from it: "1 warning" but "2 warnings". The count itself is left open,
    // as several of the forged values may each bring a warning.
    EXPECT_EQ(summary, "Summary: " + std::to_string(warnings) + " warning" +
                           (warnings == 1 ? "" : "s"))
        << r.out;
}

// Where the library's own buffers decide: the probe goes to c:\ when the
// temp path does not fit 230 bytes, and a list value that does not fit
// doctor's buffers is named, not taken for an empty list.
TEST_F(QorkmuDoctor, FollowsTheLibrarysProbeFolderAndNamesOversizedListValues) {
    char old_tmp[MAX_PATH] = "";
    DWORD had_tmp = GetEnvironmentVariableA("TMP", old_tmp, sizeof old_tmp);
    // A real folder, since the test keeps the child's output there.
    SetEnvironmentVariableA("TMP", qor::FolderOfLength(236).c_str());
    ChildResult r = Qorkmu({"doctor"});
    // Put back straight after the run, as the later steps and tests in this process use the temp
    // folder too. A null value removes the variable, which is right where there was none before.
    SetEnvironmentVariableA("TMP", had_tmp ? old_tmp : nullptr);
    EXPECT_TRUE(Has(r.out, "Documents (asked through a probe file in c:\\)\n")) << r.out;

    const std::string list = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication";
    // 2000 characters are more than the report has room for. The entry after it must still be
    // listed, so reading goes on past the one that does not fit.
    qor::SetRegistryText(HKEY_CURRENT_USER, list, "Appl0", std::string(2000, 'p'));
    qor::SetRegistryText(HKEY_CURRENT_USER, list, "Appl1", "C:\\ok.sma");
    r = Qorkmu({"doctor"});
    EXPECT_TRUE(Has(r.out, "its name or data does not fit this report\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "    Appl1      C:\\ok.sma\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "(empty)")) << r.out;
}

}  // namespace
