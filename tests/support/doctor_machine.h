// A machine on which qorkmu doctor finds nothing wrong, for the tests that
// each make one thing wrong on it and read doctor's report.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/made_folder.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/temp_folder.h"

namespace qor {

// A program file of bin/fixtures.
inline std::string DoctorFixture(const char *name) {
    return BesideProgram((std::string("fixtures\\") + name).c_str());
}

// The lines of doctor's output that begin with "warning: ", in order.
inline std::vector<std::string> WarningLines(const std::string &out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("warning: "); at != std::string::npos;
         at = out.find("warning: ", at + 1))
        if (at == 0 || out[at - 1] == '\n') lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
}

// The folder name below the user's Word folder.
inline std::string WordFolder(const std::string &name) {
    return AppDataFolder() + "\\Microsoft\\Word\\" + name;
}

// A machine on which the add-in installs as the user expects: .doc files
// open with Word 2002, .lwp files with Word Pro, Word 2002's startup folder
// is STARTUP and there, Word Pro's scripts folder is there, and the one
// recorded copy of ADDIN.WLL is the source's. Everything is put back on
// destruction.
class CleanMachine {
  public:
    static constexpr const char *kGeneral = "Software\\Microsoft\\Office\\10.0\\Common\\General";
    static constexpr const char *kInstalledPaths =
        "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";

    CleanMachine()
        : source_(temp_.MakeFolder("add-in source")),
          source_file_(temp_.WriteFile("add-in source\\ADDIN.WLL", "the add-in")),
          copies_(temp_.MakeFolder("copies")) {
        AssociateDoc(DoctorFixture("ver_10.exe"));
        Associate(".lwp", "QorkmuTest.Lwp", DoctorFixture("ver_wordpro9.exe"));
        SetRegistryText(HKEY_CURRENT_USER, kGeneral, "Startup", "STARTUP");
        SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR",
                        temp_.MakeFolder("scripts") + "\\");
        SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR",
                        temp_.MakeFolder("icons"));
        temp_.WriteFile("copies\\ADDIN.WLL", "the add-in");
        Record(copies_);
    }

    // The folder name below the user's Word folder, made for this machine.
    void MakeWordFolder(const std::string &name) {
        made_.emplace_back(new MadeFolder(WordFolder(name)));
    }
    void AssociateDoc(const std::string &program) {
        Associate(".doc", "QorkmuTest.Doc", program);
    }
    // The settings file records one copy, in folder.
    void Record(const std::string &folder) const {
        temp_.WriteFile("add-in source\\KM40.INI", "[Microsoft Word]\r\nWllDest=" + folder + "\r\n");
    }
    ChildResult Doctor() const { return RunChild("qorkmu.exe", {"doctor", source_, "ADDIN.WLL"}); }

    const TempFolder &temp() const { return temp_; }
    const std::string &source() const { return source_; }
    const std::string &source_file() const { return source_file_; }
    std::string copy() const { return copies_ + "\\ADDIN.WLL"; }

  private:
    static void Associate(const char *extension, const char *progid, const std::string &program) {
        SetRegistryText(HKEY_CLASSES_ROOT, extension, "", progid);
        SetRegistryText(HKEY_CLASSES_ROOT, std::string(progid) + "\\shell\\open\\command", "",
                        "\"" + program + "\" \"%1\"");
    }

    ScopedKey doc_{HKEY_CLASSES_ROOT, ".doc"}, doc_progid_{HKEY_CLASSES_ROOT, "QorkmuTest.Doc"};
    ScopedKey lwp_{HKEY_CLASSES_ROOT, ".lwp"}, lwp_progid_{HKEY_CLASSES_ROOT, "QorkmuTest.Lwp"};
    ScopedKey office_{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\10.0"};
    ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    MadeFolder startup_{WordFolder("STARTUP")};
    TempFolder temp_;
    std::string source_, source_file_, copies_;
    std::vector<std::unique_ptr<MadeFolder>> made_;
};

}  // namespace qor
