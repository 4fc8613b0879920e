// The major version from real version resources, built with windres into
// fixture program files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/import_patch.h"
#include "support/library.h"

namespace {

using GetTrueVersionFn = LONG(__stdcall *)(LPCSTR);

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

// The DLL's heap traffic and what it tells the version read, followed
// through its own imports.
struct Ledger {
    std::map<void *, SIZE_T> live;
    int allocations = 0;
    int bad_frees = 0;
    DWORD read_size = 0;
    SIZE_T read_block = 0;  // size of the block the read was given
};
Ledger g_ledger;

LPVOID WINAPI LedgerHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
    void *p = HeapAlloc(heap, flags, size);
    if (p != nullptr) {
        g_ledger.live[p] = size;
        g_ledger.allocations++;
    }
    return p;
}
BOOL WINAPI LedgerHeapFree(HANDLE heap, DWORD flags, LPVOID p) {
    if (g_ledger.live.erase(p) == 0) g_ledger.bad_frees++;
    return HeapFree(heap, flags, p);
}
BOOL WINAPI LedgerRead(LPCSTR name, DWORD handle, DWORD size, LPVOID block) {
    g_ledger.read_size = size;
    auto it = g_ledger.live.find(block);
    g_ledger.read_block = it == g_ledger.live.end() ? 0 : it->second;
    return GetFileVersionInfoA(name, handle, size, block);
}
// The DLL takes the version functions from the system's version.dll at
// run time: the read is followed by handing it LedgerRead in place of the
// real one.
FARPROC WINAPI LedgerGetProcAddress(HMODULE module, LPCSTR name) {
    if (HIWORD(name) != 0 && std::strcmp(name, "GetFileVersionInfoA") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(LedgerRead));
    return GetProcAddress(module, name);
}

// Where the DLL takes its version functions from, followed through its
// imports: the paths it loads, the loads and frees, and an entry point or a
// load made to fail.
struct LoadLedger {
    std::vector<std::string> paths;
    int loads = 0;
    int frees = 0;
    bool fail_load = false;
    std::string missing;  // an entry point that GetProcAddress does not find
};
LoadLedger g_loads;

HMODULE WINAPI LedgerLoadLibraryA(LPCSTR path) {
    g_loads.paths.push_back(path);
    if (g_loads.fail_load) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HMODULE module = LoadLibraryA(path);
    if (module != nullptr) g_loads.loads++;
    return module;
}
BOOL WINAPI LedgerFreeLibrary(HMODULE module) {
    g_loads.frees++;
    return FreeLibrary(module);
}
FARPROC WINAPI LedgerMissingEntry(HMODULE module, LPCSTR name) {
    if (HIWORD(name) != 0 && g_loads.missing == name) return nullptr;
    return GetProcAddress(module, name);
}

class Version : public ::testing::Test {
  protected:
    void SetUp() override {
        get_true_version_ = qor::ExportAs<GetTrueVersionFn>("QorGetTrueVersion");
        ASSERT_NE(get_true_version_, nullptr);
    }
    GetTrueVersionFn get_true_version_ = nullptr;
};

// A copy of a fixture with the value length of one version value changed,
// for what windres cannot write: the String or Var header before the value's
// UTF-16 key gets the new length. Deleted on destruction.
class PatchedFixture {
  public:
    PatchedFixture(const char *fixture, const char16_t *key, size_t key_bytes, WORD from,
                   WORD to) {
        std::ifstream in(Fixture(fixture), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const char *k = reinterpret_cast<const char *>(key);
        auto at = std::search(bytes.begin(), bytes.end(), k, k + key_bytes);
        if (at == bytes.end() || at - bytes.begin() < 6) return;
        char *header = &*(at - 6);  // wLength, wValueLength, wType, then the key
        WORD length;
        std::memcpy(&length, header + 2, sizeof length);
        if (length != from) return;
        std::memcpy(header + 2, &to, sizeof to);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "qor_patched_" + fixture;
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), bytes.size());
    }
    ~PatchedFixture() {
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

TEST_F(Version, ReadsTheLeadingNumberOfTheRightVersionText) {
    struct {
        const char *file;
        LONG version;
        const char *why;
    } cases[] = {
        {"ver_own_table.exe", 11, "the file's own translation"},
        {"ver_german_us_table.exe", 8, "falls back to the fixed 040904E4 table"},
        {"ver_no_translation.exe", 0, "no Translation value: the fixed name is not tried"},
        {"ver_two_translations.exe", 3, "the first Translation entry is used"},
        {"ver_second_translation_only.exe", 0, "the second entry's table is not found"},
        {"ver_file_before_fixed.exe", 6, "own FileVersion before the fixed ProductVersion"},
        {"ver_empty_product.exe", 0, "an empty text counts as found (length 1)"},
        {"ver_letter.exe", 0, "a text beginning with a letter, though FileVersion has one"},
        {"ver_blank.exe", 9, "leading blank skipped"},
        {"ver_10.exe", 10, "10.0.2627"},
        {"ver_2002.exe", 2002, "2002"},
        {"ver_short_translation.exe", 8, "before its Translation is cut (below)"},
        {"ver_none.exe", 0, "no version resource"},
        {"no_such_file.exe", 0, "a missing file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        EXPECT_EQ(get_true_version_(Fixture(c.file).c_str()), c.version);
    }
    EXPECT_EQ(get_true_version_(nullptr), 0);
    EXPECT_EQ(get_true_version_(""), 0);
    EXPECT_EQ(get_true_version_(std::string(5000, 'v').c_str()), 0);
    // The longest name the system converts, and past it, where Wine's x64
    // conversion reads a wild pointer unless the name is turned away first.
    for (size_t length : {32766, 32767, 40000, 70000})
        EXPECT_EQ(get_true_version_(std::string(length, 'v').c_str()), 0) << length;
}

TEST_F(Version, NumbersPastTheRangeSaturate) {
    const struct {
        const char *file;
        LONG version;
    } cases[] = {
        {"ver_wraps_to_8.exe", LONG_MAX},         // 4294967304
        {"ver_wraps_negative.exe", LONG_MIN},     // -4294967287
        {"ver_past_max.exe", LONG_MAX},           // 2147483648
        {"ver_power_29.exe", 536870912},          // in the range: as read
        {"ver_minus_power_29.exe", -536870912},
        {"ver_digits_20.exe", LONG_MAX},          // 12345678901234567890
    };
    for (const auto &c : cases)
        EXPECT_EQ(get_true_version_(Fixture(c.file).c_str()), c.version) << c.file;
}

TEST_F(Version, AProductVersionOfZeroLengthFallsBackToFileVersion) {
    const char16_t key[] = u"ProductVersion";
    PatchedFixture file("ver_empty_product.exe", key, sizeof key, 1, 0);
    ASSERT_FALSE(file.path().empty()) << "the fixture's ProductVersion header was not found";
    EXPECT_EQ(get_true_version_(file.path().c_str()), 7);
}

TEST_F(Version, ATranslationValueShorterThanOneEntryGives0) {
    const char16_t key[] = u"Translation";
    PatchedFixture file("ver_short_translation.exe", key, sizeof key, 4, 2);
    ASSERT_FALSE(file.path().empty()) << "the fixture's Translation header was not found";
    EXPECT_EQ(get_true_version_(file.path().c_str()), 0);
}

TEST_F(Version, VersionInformationOver64KiBIsReadIntoABlockOfItsWholeSize) {
    std::string large = Fixture("ver_large.exe");
    DWORD handle;
    DWORD reported = GetFileVersionInfoSizeA(large.c_str(), &handle);
    ASSERT_GT(reported, 0xFFFFu) << "the fixture must report more than 64 KiB";

    qor::ImportPatch alloc(qor::Library(), "kernel32.dll", "HeapAlloc",
                           reinterpret_cast<void *>(LedgerHeapAlloc));
    qor::ImportPatch free_(qor::Library(), "kernel32.dll", "HeapFree",
                           reinterpret_cast<void *>(LedgerHeapFree));
    qor::ImportPatch read(qor::Library(), "kernel32.dll", "GetProcAddress",
                          reinterpret_cast<void *>(LedgerGetProcAddress));
    ASSERT_TRUE(alloc.ok() && free_.ok() && read.ok());
    g_ledger = Ledger();
    EXPECT_EQ(get_true_version_(large.c_str()), 12);
    EXPECT_EQ(g_ledger.read_size, reported);
    EXPECT_GE(g_ledger.read_block, SIZE_T(g_ledger.read_size))
        << "the read was told more than the block holds";
    EXPECT_TRUE(g_ledger.live.empty());
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

TEST_F(Version, TheVersionFunctionsComeFromTheSystemFolderForTheCallOnly) {
    char system[MAX_PATH];
    UINT n = GetSystemDirectoryA(system, sizeof system);
    ASSERT_GT(n, 0u);
    const std::string library = std::string(system, n) + "\\version.dll";
    qor::ImportPatch load(qor::Library(), "kernel32.dll", "LoadLibraryA",
                          reinterpret_cast<void *>(LedgerLoadLibraryA));
    qor::ImportPatch free_(qor::Library(), "kernel32.dll", "FreeLibrary",
                           reinterpret_cast<void *>(LedgerFreeLibrary));
    qor::ImportPatch entry(qor::Library(), "kernel32.dll", "GetProcAddress",
                           reinterpret_cast<void *>(LedgerMissingEntry));
    ASSERT_TRUE(load.ok() && free_.ok() && entry.ok());
    struct {
        const char *name;
        bool fail_load;
        const char *missing;
        LONG version;
    } cases[] = {
        {"loaded", false, "", 8},
        {"the library cannot be loaded", true, "", 0},
        {"no GetFileVersionInfoSizeA", false, "GetFileVersionInfoSizeA", 0},
        {"no GetFileVersionInfoA", false, "GetFileVersionInfoA", 0},
        {"no VerQueryValueA", false, "VerQueryValueA", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_loads = LoadLedger();
        g_loads.fail_load = c.fail_load;
        g_loads.missing = c.missing;
        EXPECT_EQ(get_true_version_(Fixture("ver_word97.exe").c_str()), c.version);
        EXPECT_EQ(g_loads.paths, std::vector<std::string>{library}) << "by its full path, once";
        EXPECT_EQ(g_loads.frees, g_loads.loads) << "released before the call returns";
    }
}

TEST_F(Version, TheVersionBlockIsFreedOnEveryPath) {
    qor::ImportPatch alloc(qor::Library(), "kernel32.dll", "HeapAlloc",
                           reinterpret_cast<void *>(LedgerHeapAlloc));
    qor::ImportPatch free_(qor::Library(), "kernel32.dll", "HeapFree",
                           reinterpret_cast<void *>(LedgerHeapFree));
    ASSERT_TRUE(alloc.ok() && free_.ok());
    g_ledger = Ledger();
    const char *files[] = {"ver_own_table.exe", "ver_no_translation.exe",
                           "ver_second_translation_only.exe", "ver_letter.exe",
                           "ver_short_translation.exe", "ver_none.exe", "no_such_file.exe",
                           "ver_large.exe"};
    for (int round = 0; round < 200; round++)
        for (const char *file : files) get_true_version_(Fixture(file).c_str());
    EXPECT_GT(g_ledger.allocations, 0);
    EXPECT_TRUE(g_ledger.live.empty()) << g_ledger.live.size() << " blocks never freed";
    EXPECT_EQ(g_ledger.bad_frees, 0);
}

}  // namespace
