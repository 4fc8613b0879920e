// qorkmu, the command-line front end, run as support staff run it: its
// output and exit status for each command, and for bad arguments.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/window_tree.h"

namespace {

using qor::ChildResult;

ChildResult Qorkmu(const std::vector<std::string> &args) { return qor::RunChild("qorkmu.exe", args); }

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

const char *const kCommands[] = {
    "copy-file", "version", "user-data-path", "user-data-path-a", "language",
    "integrate-word-pro", "integrate-word", "locate-word-pro", "locate-word", "query-class",
    "query-class-a", "query-title-class", "send-paste", "doctor", "remove-word",
    "remove-word-pro"};

TEST(Qorkmu, HelpListsEveryCommand) {
    ChildResult r = Qorkmu({"--help"});
    EXPECT_EQ(r.exit_code, 0u);
    for (const char *command : kCommands)
        EXPECT_TRUE(Has(r.out, std::string("  ") + command + " ")) << command;
    EXPECT_TRUE(Has(r.out, "exit status"));
}

TEST(Qorkmu, BadArgumentsGiveUsageAndStatus2) {
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "usage: qorkmu COMMAND"},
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        ChildResult r = Qorkmu(c.args);
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_TRUE(Has(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Qorkmu, CopiesAFileAndReportsTheSystemsCode) {
    qor::TempFolder temp;
    std::string from = temp.MakeFolder("from"), to = temp.MakeFolder("to");
    temp.WriteFile("from\\ADDIN.WLL", "add-in");
    ChildResult r = Qorkmu({"copy-file", "ADDIN.WLL", from, to});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorCopyFile = 0 (copied)\n");
    EXPECT_EQ(qor::ReadFileText(to + "\\ADDIN.WLL"), "add-in");
    r = Qorkmu({"copy-file", "NONE.WLL", from, to});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "QorCopyFile = 2 (Win32 error 2")) << r.out;
}

TEST(Qorkmu, ReadsVersionsFolderAndLanguage) {
    ChildResult r = Qorkmu({"version", Fixture("ver_word97.exe")});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorGetTrueVersion = 8\n");
    r = Qorkmu({"version", Fixture("ver_none.exe")});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorGetTrueVersion = 0 (no version number could be read)\n");

    std::string folder = qor::AppDataFolder() + "\\";
    r = Qorkmu({"user-data-path"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorGetUserDataPath = 0 (found)\nresult: \"" + folder + "\"\n");
    r = Qorkmu({"user-data-path-a", "256"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "buffer: \"" + folder + "\"")) << r.out;
    r = Qorkmu({"user-data-path-a", "255"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "buffer: (not written)")) << r.out;

    r = Qorkmu({"language"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, "QorGetWindowsLanguage = 0 (found)\nresult: \"")) << r.out;
}

class QorkmuMachine : public ::testing::Test {
  protected:
    qor::ScopedKey doc_{HKEY_CLASSES_ROOT, ".doc"}, progid_{HKEY_CLASSES_ROOT, "QorkmuTest.Doc"};
    qor::ScopedKey office_{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0"};
    qor::ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    qor::TempFolder temp_;
};

TEST_F(QorkmuMachine, LocatesAndIntegrates) {
    ChildResult r = Qorkmu({"locate-word"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorLocateWord = 0 (no program is associated)\nresult: \"\"\n");
    std::string word = Fixture("ver_word97.exe");
    qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorkmuTest.Doc");
    qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorkmuTest.Doc\\shell\\open\\command", "",
                         "\"" + word + "\" \"%1\"");
    r = Qorkmu({"locate-word"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorLocateWord = 0 (found)\nresult: \"" + word + "\"\n");
    r = Qorkmu({"locate-word-pro"});
    EXPECT_EQ(r.exit_code, 1u);

    std::string source = temp_.MakeFolder("source"), startup = temp_.MakeFolder("startup");
    temp_.WriteFile("source\\ADDIN.WLL", "add-in");
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", startup);
    r = Qorkmu({"integrate-word", word, source, "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorIntegrateWord = 0 (installed)\n"
                     "report: \"Ver=0008 1:RegRead=2, 2:Install=OK, 3:RegRead=2,\"\n");
    r = Qorkmu({"integrate-word", Fixture("ver_word6.exe"), source, "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorIntegrateWord = 6000 (Word version 6: nothing installed)\n"
                     "report: \"Ver=0006\"\n");

    r = Qorkmu({"integrate-word-pro", Fixture("ver_wordpro9.exe"), source, "A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorIntegrateLotusWordPro = 2 (no Software\\Lotus\\WordPro key)\n"
                     "report: \"Ver=0009 Err=2-2,\"\n");
    r = Qorkmu({"integrate-word-pro", "", source, "A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "= 1 (the program path is empty)\nreport: \"\"")) << r.out;
}

TEST_F(QorkmuMachine, QueriesAndPastesIntoWindowsOfAnotherProcess) {
    const std::string top = "QkCli" + std::to_string(GetCurrentProcessId());
    qor::WindowTree tree({{top, -1, "cli window", true}, {top + "Pane", 0, "pane text"}});
    ASSERT_TRUE(tree.ok());
    ChildResult r = Qorkmu({"query-class", top + "," + top + "Pane"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryClass = 0 (found)\nresult: \"pane text\"\n");
    r = Qorkmu({"query-class-a", top, "4"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryClassA = 0 (found)\nbuffer: \"cli\"\n");
    r = Qorkmu({"query-class", top + ",Nothing"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_EQ(r.out, "QorQueryClass = 3 (no descendant of that class)\nresult: \"\"\n");
    r = Qorkmu({"query-title-class", "cli window", top});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorQueryTitleClass = 0 (found)\n");
    r = Qorkmu({"query-title-class", "other", top});
    EXPECT_EQ(r.exit_code, 1u);
    r = Qorkmu({"send-paste", top + "," + top + "Pane"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(r.out, "QorSendPasteToClass = 0 (Ctrl+V posted)\n");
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
    // A user's file of the probe's name stays as it is.
    char temp_path[MAX_PATH];
    GetTempPathA(sizeof temp_path, temp_path);
    std::string probe = std::string(temp_path) + "tmpqor$$..doc";
    std::ofstream(probe) << "a user's file";

    ChildResult r = Qorkmu({"doctor"});
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_TRUE(Has(r.out, ".doc   not asked: " + probe + " exists")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"" + startup + "\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "LWPICONDIR     \"C:\\icons\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "AutoApplication: no key")) << r.out;
    EXPECT_TRUE(Has(r.out, "application-data folder: " + qor::AppDataFolder() + "\\")) << r.out;
    EXPECT_EQ(qor::ReadFileText(probe), "a user's file");
    DeleteFileA(probe.c_str());
    HKEY k;
    EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER,
                          "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication", &k),
              ERROR_SUCCESS)
        << "doctor created a key";
}

TEST_F(QorkmuMachine, RemoveWordDeletesTheRecordedCopiesAndTheirRecords) {
    std::string source = temp_.MakeFolder("source");
    std::string present = temp_.MakeFolder("present"), absent = temp_.MakeFolder("absent"),
                held_folder = temp_.MakeFolder("held");
    temp_.WriteFile("present\\ADDIN.WLL", "add-in");
    std::string held = temp_.WriteFile("held\\ADDIN.WLL", "add-in");
    temp_.WriteFile("source\\KM40.INI", "[Microsoft Word]\r\nWllDest=" + present + "\\\r\nWllDest1=" +
                                            absent + "\r\nWllDest3=" + held_folder +
                                            "\r\nOther=kept\r\n[Else]\r\nx=1\r\n");
    std::string ini = source + "\\KM40.INI";
    ChildResult r;
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word", source, "ADDIN.WLL"});
    }
    EXPECT_EQ(r.exit_code, 1u) << "one copy could not be deleted";
    EXPECT_TRUE(Has(r.out, "WllDest: deleted " + present + "\\ADDIN.WLL\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "WllDest1: " + absent + "\\ADDIN.WLL was not there\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "WllDest3: could not delete " + held + ":")) << r.out;
    EXPECT_FALSE(qor::FileExists(present + "\\ADDIN.WLL"));
    EXPECT_TRUE(qor::FileExists(held));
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

    r = Qorkmu({"remove-word", source, "ADDIN.WLL"});  // now the file is free
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_FALSE(qor::FileExists(held));

    for (const char *bad : {"..\\KM40.INI", "sub\\ADDIN.WLL", "sub/ADDIN.WLL", "C:ADDIN.WLL", "..",
                            ""}) {
        SCOPED_TRACE(bad);
        r = Qorkmu({"remove-word", source, bad});
        EXPECT_EQ(r.exit_code, 2u);
        EXPECT_TRUE(Has(r.err, "is not a plain file name")) << r.err;
    }
    r = Qorkmu({"remove-word", temp_.path() + "\\nowhere", "ADDIN.WLL"});
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "could not read")) << r.out;
}

TEST_F(QorkmuMachine, RemoveWordProTakesOutTheEntryAndTheScript) {
    const char kRelease[] = "Software\\Lotus\\WordPro\\97.0";
    const std::string installed = std::string(kRelease) + "\\lwpuser.ini\\InstalledPaths";
    const std::string list = std::string(kRelease) + "\\lwpuser.ini\\AutoApplication";
    ChildResult r = Qorkmu({"remove-word-pro", "C:\\KmApp\\A.SMA", "S.LSS"});
    EXPECT_EQ(r.exit_code, 1u) << "no Word Pro settings";
    EXPECT_TRUE(Has(r.out, "could not open HKEY_CURRENT_USER\\Software\\Lotus")) << r.out;

    std::string source = temp_.MakeFolder("source"), scripts = temp_.MakeFolder("scripts");
    temp_.WriteFile("source\\A.SMA", "application");
    temp_.WriteFile("source\\S.LSS", "script");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPSCRIPTSDIR", scripts + "\\");
    qor::SetRegistryText(HKEY_CURRENT_USER, installed, "LWPICONDIR", "C:\\icons");
    qor::SetRegistryText(HKEY_CURRENT_USER, list, "Tool", "C:\\Other\\T.SMA");
    r = Qorkmu({"integrate-word-pro", Fixture("ver_wordpro9.exe"), source, "A.SMA", "S.LSS"});
    ASSERT_EQ(r.exit_code, 0u) << r.out;
    const std::string script = scripts + "\\S.LSS";
    ASSERT_TRUE(qor::FileExists(script));

    // Held open, the script stays; the entry goes (letter case aside).
    std::string upper = source + "\\A.SMA";
    for (char &c : upper) c = char(toupper(static_cast<unsigned char>(c)));
    {
        qor::HeldFile open(script);
        ASSERT_TRUE(open.ok());
        r = Qorkmu({"remove-word-pro", upper, "S.LSS"});
    }
    EXPECT_EQ(r.exit_code, 1u);
    EXPECT_TRUE(Has(r.out, "AutoApplication: removed Appl0 = " + upper + "\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: could not delete " + script + ":")) << r.out;
    EXPECT_TRUE(qor::FileExists(script));
    char text[256];
    HKEY k;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, list.c_str(), &k), ERROR_SUCCESS);
    DWORD type, bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExA(k, "Appl0", nullptr, &type, reinterpret_cast<BYTE *>(text), &bytes),
              ERROR_FILE_NOT_FOUND);
    bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExA(k, "Tool", nullptr, &type, reinterpret_cast<BYTE *>(text), &bytes),
              ERROR_SUCCESS) << "another application's entry stays";
    RegCloseKey(k);

    r = Qorkmu({"remove-word-pro", upper, "S.LSS"});  // the script is free now
    EXPECT_EQ(r.exit_code, 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "is not entered")) << r.out;
    EXPECT_TRUE(Has(r.out, "scripts folder: deleted " + script + "\n")) << r.out;
    EXPECT_FALSE(qor::FileExists(script));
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

}  // namespace
