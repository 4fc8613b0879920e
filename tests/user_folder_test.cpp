// The user's application-data folder, as the shell of the prefix gives it;
// its failures produced for real by pointing the user's shell folder at a
// folder that does not exist.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "support/guarded_buffer.h"
#include "support/import_patch.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/wide_names.h"

namespace {

using qor::GuardedBuffer;
using GetUserDataPathFn = LONG(__stdcall *)(BSTR *);
using GetUserDataPathAFn = LONG(__stdcall *)(LPSTR, LONG);

const LONG kPathTooLong = LONG(0x8007007A);

class UserFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        get_path_ = qor::ExportAs<GetUserDataPathFn>("QorGetUserDataPath");
        get_path_a_ = qor::ExportAs<GetUserDataPathAFn>("QorGetUserDataPathA");
        ASSERT_TRUE(get_path_ && get_path_a_);
    }
    // Points the user's AppData shell folder at folder.
    void UseAppData(const std::string &folder) {
        ASSERT_EQ(app_data_.Set(REG_EXPAND_SZ, folder.c_str(), DWORD(folder.size() + 1)),
                  ERROR_SUCCESS);
    }
    std::string Call(LONG expected_code) { return qor::CallForResult(get_path_, expected_code); }

    GetUserDataPathFn get_path_ = nullptr;
    GetUserDataPathAFn get_path_a_ = nullptr;
    qor::SavedValue app_data_{HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData"};
};

TEST_F(UserFolder, IsTheAppDataFolderWithOneBackslash) {
    std::string folder = qor::AppDataFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_NE(folder.back(), '\\');
    EXPECT_EQ(Call(0), folder + "\\");

    GuardedBuffer buffer(256);
    EXPECT_EQ(get_path_a_(buffer.data(), 256), 0);
    EXPECT_EQ(buffer.Text(), folder + "\\");
    EXPECT_TRUE(buffer.GuardsIntact());
}

// A buffer that may not hold every path is refused before the lookup, and
// left with an empty text wherever it has room for one: a caller that looks
// for the terminator finds it. Nothing is written where there is no room.
TEST_F(UserFolder, ACallerBufferUnder256BytesIsRefusedWithAnEmptyText) {
    const struct {
        LONG capacity;
        bool emptied;
    } cases[] = {{255, true}, {100, true}, {1, true}, {0, false}, {-1, false}, {LONG_MIN, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        GuardedBuffer buffer(c.capacity > 0 ? size_t(c.capacity) : 0);
        EXPECT_EQ(get_path_a_(buffer.data(), c.capacity), QOR_E_PATH_TOO_LONG);
        if (c.emptied) {
            EXPECT_EQ(buffer.Text(), "");
        } else {
            EXPECT_TRUE(buffer.Untouched());
        }
        EXPECT_TRUE(buffer.GuardsIntact());
    }
    for (LONG capacity : {256L, 255L, 0L}) {
        EXPECT_EQ(get_path_a_(nullptr, capacity), E_POINTER) << capacity;
    }
}

TEST_F(UserFolder, AFailedLookupPassesItsHresultThrough) {
    UseAppData("C:\\qor_no_such_app_data");
    // What the shell itself answers for that folder.
    LPITEMIDLIST items = nullptr;
    HRESULT shell = SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items);
    if (items != nullptr) CoTaskMemFree(items);
    ASSERT_LT(shell, 0) << "Wine must fail the lookup of a missing folder";

    EXPECT_EQ(Call(LONG(shell)), "");
    GuardedBuffer buffer(256);
    EXPECT_EQ(get_path_a_(buffer.data(), 256), LONG(shell));
    EXPECT_EQ(buffer.Text(), "") << "an empty text where the path would be";
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST_F(UserFolder, APathTooLongForTheBufferIsRefused) {
    std::string fits = qor::FolderOfLength(254);  // with its backslash: 255
    std::string over = qor::FolderOfLength(255);
    UseAppData(fits);
    EXPECT_EQ(Call(0), fits + "\\");
    UseAppData(over);
    EXPECT_EQ(Call(kPathTooLong), "");
    GuardedBuffer buffer(256);
    EXPECT_EQ(get_path_a_(buffer.data(), 256), kPathTooLong);
    EXPECT_EQ(buffer.Text(), "");
    EXPECT_TRUE(buffer.GuardsIntact());
}

// The item lists the shell hands the DLL, and what the DLL releases.
std::vector<void *> g_lists, g_released;
HRESULT WINAPI RecordingLookup(HWND owner, int folder, LPITEMIDLIST *items) {
    HRESULT hr = SHGetSpecialFolderLocation(owner, folder, items);
    if (*items != nullptr) g_lists.push_back(*items);
    return hr;
}
void WINAPI RecordingRelease(void *p) {
    g_released.push_back(p);
    CoTaskMemFree(p);
}
BOOL WINAPI FailingPathRead(LPCITEMIDLIST, LPSTR path) {
    path[0] = 'X';  // whatever a failing read leaves, it is not used
    return FALSE;
}

TEST_F(UserFolder, EveryItemListIsReleasedOnce) {
    qor::ImportPatch lookup(qor::Library(), "shell32.dll", "SHGetSpecialFolderLocation",
                            reinterpret_cast<void *>(RecordingLookup));
    qor::ImportPatch release(qor::Library(), "ole32.dll", "CoTaskMemFree",
                             reinterpret_cast<void *>(RecordingRelease));
    ASSERT_TRUE(lookup.ok() && release.ok());
    g_lists.clear();
    g_released.clear();
    char buffer[256];
    for (int i = 0; i < 50; i++) {
        Call(0);
        get_path_a_(buffer, sizeof buffer);
    }
    UseAppData(qor::FolderOfLength(255));
    Call(kPathTooLong);
    ASSERT_EQ(g_lists.size(), 101u);
    std::sort(g_lists.begin(), g_lists.end());
    std::sort(g_released.begin(), g_released.end());
    EXPECT_EQ(g_released, g_lists);
}

TEST_F(UserFolder, AFailedPathReadGivesEFail) {
    qor::ImportPatch read(qor::Library(), "shell32.dll", "SHGetPathFromIDListW",
                          reinterpret_cast<void *>(FailingPathRead));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(Call(LONG(E_FAIL)), "");
}

BOOL WINAPI FailingShortName(LPCWSTR, LPWSTR, DWORD) { return 0; }

// The prefix's ANSI code page is 1252: a folder named in Cyrillic or in
// Chinese comes back by its short name, which is ASCII and names the same
// folder; one whose name 1252 spells comes back as it is, in its long form.
TEST_F(UserFolder, AFolderTheCodePageCannotSpellComesBackByItsShortName) {
    ASSERT_EQ(GetACP(), 1252u) << "the cases are chosen for code page 1252";
    const struct {
        const char *what;
        std::wstring name;
        bool spelled;
    } cases[] = {
        {"Cyrillic", qor::kCyrillicName, false},
        {"Chinese", qor::kChineseName, false},
        {"spelled only by best fit", qor::kBestFitName, false},
        {"Latin with an accent", qor::kLatinName, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = qor::MakeWideFolder(c.name);
        ASSERT_EQ(qor::UseWideAppData(folder), ERROR_SUCCESS);
        const std::string got = Call(0);
        GuardedBuffer buffer(256);
        EXPECT_EQ(get_path_a_(buffer.data(), 256), 0);
        EXPECT_EQ(buffer.Text(), got);
        if (c.spelled) {
            EXPECT_EQ(got, qor::Ansi(folder) + "\\") << "byte for byte as the code page spells it";
            continue;
        }
        EXPECT_EQ(got.find('?'), std::string::npos) << got;
        EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](char ch) { return ch > 0; })) << got;
        ASSERT_NE(qor::ShortAnsi(folder), "");
        EXPECT_EQ(got, qor::ShortAnsi(folder) + "\\");
        // It names the real folder: a file made there by its UTF-16 name is
        // found through the path handed back.
        const std::wstring marker = folder + L"\\marker.txt";
        HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                  nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        EXPECT_NE(GetFileAttributesA((got + "marker.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        DeleteFileW(marker.c_str());
    }

    // Without a short name (turned off on the volume), a clean failure:
    // never a path with stand-ins in it.
    ASSERT_EQ(qor::UseWideAppData(qor::MakeWideFolder(qor::kCyrillicName)), ERROR_SUCCESS);
    qor::ImportPatch no_short_name(qor::Library(), "kernel32.dll", "GetShortPathNameW",
                                   reinterpret_cast<void *>(FailingShortName));
    ASSERT_TRUE(no_short_name.ok());
    const LONG kNoTranslation = LONG(HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(QOR_E_NO_ANSI_PATH, kNoTranslation);
    EXPECT_EQ(Call(kNoTranslation), "");
    GuardedBuffer buffer(256);
    EXPECT_EQ(get_path_a_(buffer.data(), 256), kNoTranslation);
    EXPECT_EQ(buffer.Text(), "");
    EXPECT_TRUE(buffer.GuardsIntact());
}

}  // namespace
