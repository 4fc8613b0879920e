// Window lookup by class path, against real windows owned by another thread
// (and, in one suite, by another process) with their own message loops.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "support/host_process.h"
#include "support/import_patch.h"
#include "support/library.h"
#include "support/window_tree.h"

namespace {

using qor::GuardedBuffer;
using qor::WindowPlan;
using qor::WindowTree;

// Class names carry the process id: tests run in parallel processes on one
// desktop, and FindWindowA would otherwise see another test's windows.
std::string Cls(const std::string &name) {
    return "Qkq" + std::to_string(GetCurrentProcessId()) + name;
}
// A class name of exactly `length` characters.
std::string ClsOfLength(const std::string &name, size_t length, char pad) {
    std::string s = Cls(name);
    s.resize(length, pad);
    return s;
}

std::string LongChildClass() { return ClsOfLength("Long", 120, 'L'); }
std::string Top99Class() { return ClsOfLength("Top99", 99, 'N'); }
const std::string kHighText = "caf\xE9 \xFC\xDF \xA9";
const std::string kLongText = std::string(200, 't') + std::string(100, 'u');

// Depth-first creation order is the enumeration order: pane-1 and all below
// it come before pane-2 and before edit-direct, which lies closer to the top.
std::vector<WindowPlan> TreePlans() {
    return {
        {Cls("Top"), -1, "top-title"},          // 0
        {Cls("Pane"), 0, "pane-1"},             // 1
        {Cls("Edit"), 1, "edit-in-pane-1"},     // 2
        {Cls("Leaf"), 1, "leaf-1"},             // 3
        {Cls("Deep"), 3, "deep-3"},             // 4  three levels below the top
        {Cls("Pane"), 0, "pane-2"},             // 5
        {Cls("Edit"), 5, "edit-in-pane-2"},     // 6
        {Cls("Edit"), 0, "edit-direct"},        // 7
        {Cls("Case"), 0, "case-pane"},          // 8
        {Cls("A,") + Cls("B"), 0, "comma-class"},  // 9  a class name holding a comma
        {LongChildClass(), 0, "long-class"},    // 10
        {Cls("High"), 0, kHighText},            // 11
        {Cls("LongText"), 0, kLongText},        // 12
        {Top99Class(), -1, "top-99"},           // 13
        {Cls("Lonely"), -1, "lonely"},          // 14 no children
        {Cls("Twin"), -1, "twin-1"},            // 15
        {Cls("TwinChild"), 15, "twin-child"},   // 16
        {Cls("Twin"), -1, "twin-2"},            // 17 created last: found first
    };
}

class WindowQuery : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tree_ = new WindowTree(TreePlans()); }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(tree_->ok());
        query_class_a_ = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
        query_class_ = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
        query_title_class_ = qor::ExportAs<qor::QueryTitleClassFn>("QorQueryTitleClass");
        ASSERT_TRUE(query_class_a_ && query_class_ && query_title_class_);
    }

    static WindowTree *tree_;
    qor::QueryClassAFn query_class_a_ = nullptr;
    qor::QueryClassFn query_class_ = nullptr;
    qor::QueryTitleClassFn query_title_class_ = nullptr;
};
WindowTree *WindowQuery::tree_ = nullptr;

struct TextCase {
    const char *name;
    bool null_path;
    std::string path;
    LONG code;
    std::string text;  // on code 0
};

std::vector<TextCase> TextCases() {
    const std::string top = Cls("Top");
    return {
        {"top only", false, top, 0, "top-title"},
        {"first match in enumeration order, deeper", false, top + "," + Cls("Edit"), 0,
         "edit-in-pane-1"},
        {"first of two panes", false, top + "," + Cls("Pane"), 0, "pane-1"},
        {"three levels below the top", false, top + "," + Cls("Deep"), 0, "deep-3"},
        {"two descendant levels", false, top + "," + Cls("Pane") + "," + Cls("Edit"), 0,
         "edit-in-pane-1"},
        {"second level deep", false, top + "," + Cls("Pane") + "," + Cls("Deep"), 0, "deep-3"},
        {"second sought only below the first", false,
         top + "," + Cls("Leaf") + "," + Cls("Edit"), 3, ""},
        {"second level missing", false, top + "," + Cls("Pane") + "," + Cls("None"), 3, ""},
        {"first level missing", false, top + "," + Cls("None"), 3, ""},
        {"no top-level window", false, Cls("NoSuchTop"), 2, ""},
        {"no top-level window, descendant named", false, Cls("NoSuchTop") + "," + Cls("Pane"),
         2, ""},
        {"null path", true, "", 1, ""},
        {"empty path", false, "", 1, ""},
        {"leading comma", false, "," + Cls("Pane"), 1, ""},
        {"ends in its first comma", false, top + ",", 0, "top-title"},
        {"empty first class ignores the second", false, top + ",," + Cls("Edit"), 0,
         "top-title"},
        {"ends in its second comma", false, top + "," + Cls("Pane") + ",", 0, "pane-1"},
        {"the comma always splits", false, top + "," + Cls("A") + "," + Cls("B"), 3, ""},
        {"case significant", false, top + "," + Cls("case"), 3, ""},
        {"case exact", false, top + "," + Cls("Case"), 0, "case-pane"},
        {"long class by its first 99", false, top + "," + LongChildClass().substr(0, 99) + "zz",
         0, "long-class"},
        {"long class needs all 99", false, top + "," + LongChildClass().substr(0, 98), 3, ""},
        {"top-level class by its first 99", false, Top99Class() + "EXTRA", 0, "top-99"},
        {"top-level class of thousands", false, Top99Class() + std::string(5000, 'x'), 0,
         "top-99"},
        {"descendant class of thousands", false, top + "," + std::string(5000, 'q'), 3, ""},
        {"thousands of commas", false, top + std::string(5000, ','), 0, "top-title"},
        {"bytes above 127 unchanged", false, top + "," + Cls("High"), 0, kHighText},
        {"no descendants at all", false, Cls("Lonely") + "," + Cls("Pane"), 3, ""},
        {"only the first top-level window is searched", false,
         Cls("Twin") + "," + Cls("TwinChild"), 3, ""},
        {"first top-level window of the class", false, Cls("Twin"), 0, "twin-2"},
    };
}

TEST_F(WindowQuery, TopLevelWindowCreatedLastIsFoundFirst) {
    // What the twin cases stand on.
    EXPECT_EQ(FindWindowA(Cls("Twin").c_str(), nullptr), tree_->window(17));
}

TEST_F(WindowQuery, QueryClassAReadsTheNamedWindowsText) {
    for (const TextCase &c : TextCases()) {
        SCOPED_TRACE(c.name);
        GuardedBuffer buffer(256);
        LONG code = query_class_a_(c.null_path ? nullptr : c.path.c_str(), buffer.data(), 256);
        EXPECT_EQ(code, c.code);
        if (c.code == 0)
            EXPECT_EQ(buffer.Text(), c.text);
        else
            EXPECT_TRUE(buffer.Untouched()) << "a failing call leaves the buffer as it was";
        EXPECT_TRUE(buffer.GuardsIntact());
    }
}

TEST_F(WindowQuery, QueryClassHandsTheTextBackAsAResultString) {
    for (const TextCase &c : TextCases()) {
        SCOPED_TRACE(c.name);
        BSTR result = SysAllocStringByteLen("earlier text", 12);
        LONG code = query_class_(c.null_path ? nullptr : c.path.c_str(), &result);
        EXPECT_EQ(code, c.code);
        ASSERT_NE(result, nullptr) << "an empty string, never a null one";
        EXPECT_EQ(qor::ResultBytes(result), c.code == 0 ? c.text : "");
        SysFreeString(result);
    }
}

TEST_F(WindowQuery, QueryClassACutsTheTextToTheCapacity) {
    const std::string top = Cls("Top");  // text "top-title", 9 characters
    struct {
        LONG capacity;
        std::string text;
    } cases[] = {{1, ""}, {2, "t"}, {9, "top-titl"}, {10, "top-title"}, {11, "top-title"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        GuardedBuffer buffer(c.capacity);
        EXPECT_EQ(query_class_a_(top.c_str(), buffer.data(), c.capacity), 0);
        EXPECT_EQ(buffer.Text(), c.text);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
}

TEST_F(WindowQuery, QueryClassAWithNoRoomWritesNothing) {
    const std::string top = Cls("Top");
    for (LONG capacity : {0L, -1L, -256L, LONG_MIN}) {
        SCOPED_TRACE(capacity);
        GuardedBuffer buffer(0);
        EXPECT_EQ(query_class_a_(top.c_str(), buffer.data(), capacity), 0);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
    EXPECT_EQ(query_class_a_(top.c_str(), nullptr, 100), 0);
}

TEST_F(WindowQuery, QueryClassCutsTheTextAt255Characters) {
    BSTR result = nullptr;
    EXPECT_EQ(query_class_((Cls("Top") + "," + Cls("LongText")).c_str(), &result), 0);
    EXPECT_EQ(qor::ResultBytes(result), kLongText.substr(0, 255));
    SysFreeString(result);
}

// The DLL's string traffic, followed through its own imports: every string
// it frees must be one that is live (the caller's, or one it made), and what
// stays live at the end is the result alone.
struct StringLedger {
    std::vector<BSTR> live;
    int bad_frees = 0;
};
StringLedger g_ledger;

void WINAPI LedgerFree(BSTR s) {
    auto it = std::find(g_ledger.live.begin(), g_ledger.live.end(), s);
    if (s != nullptr && it == g_ledger.live.end()) g_ledger.bad_frees++;
    if (it != g_ledger.live.end()) g_ledger.live.erase(it);
    SysFreeString(s);
}
BSTR WINAPI LedgerAlloc(LPCSTR text, UINT length) {
    BSTR s = SysAllocStringByteLen(text, length);
    if (s != nullptr) g_ledger.live.push_back(s);
    return s;
}

TEST_F(WindowQuery, QueryClassReleasesTheSlotsStringExactlyOnce) {
    qor::ImportPatch free_patch(qor::Library(), "oleaut32.dll", "SysFreeString",
                                reinterpret_cast<void *>(LedgerFree));
    qor::ImportPatch alloc_patch(qor::Library(), "oleaut32.dll", "SysAllocStringByteLen",
                                 reinterpret_cast<void *>(LedgerAlloc));
    ASSERT_TRUE(free_patch.ok() && alloc_patch.ok());
    for (const std::string &path : {Cls("Top"), Cls("NoSuchTop"), std::string()}) {
        SCOPED_TRACE(path);
        BSTR result = SysAllocStringByteLen("earlier", 7);
        g_ledger = {{result}, 0};
        query_class_(path.c_str(), &result);
        EXPECT_EQ(g_ledger.bad_frees, 0) << "a string freed twice, or one never owned";
        ASSERT_EQ(g_ledger.live.size(), 1u) << "the caller's string freed, nothing leaked";
        EXPECT_EQ(g_ledger.live[0], result);
        SysFreeString(result);
    }
}

TEST_F(WindowQuery, QueryClassFillsANullSlotWithAnEmptyString) {
    BSTR result = nullptr;
    EXPECT_EQ(query_class_(Cls("NoSuchTop").c_str(), &result), 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(SysStringByteLen(result), 0u);
    SysFreeString(result);
}

TEST_F(WindowQuery, FailingQueryClassNeverKeepsAnEarlierText) {
    BSTR result = nullptr;
    ASSERT_EQ(query_class_(Cls("Top").c_str(), &result), 0);
    ASSERT_EQ(qor::ResultBytes(result), "top-title");
    EXPECT_EQ(query_class_((Cls("Top") + "," + Cls("None")).c_str(), &result), 3);
    EXPECT_EQ(qor::ResultBytes(result), "");
    SysFreeString(result);
}

struct TitleCase {
    const char *name;
    bool null_title;
    std::string title;
    bool null_path;
    std::string path;
    LONG code;
};

TEST_F(WindowQuery, QueryTitleClassTellsWhetherTheWindowsExist) {
    const std::string top = Cls("Top");
    const TitleCase cases[] = {
        {"any title", false, "", false, top, 0},
        {"null title is any title", true, "", false, top, 0},
        {"matching title", false, "top-title", false, top, 0},
        {"no window carries the title", false, "other", false, top, 2},
        {"no window of the class", false, "", false, Cls("None"), 2},
        {"descendant three levels down", false, "top-title", false, top + "," + Cls("Deep"), 0},
        {"descendant missing", false, "top-title", false, top + "," + Cls("None"), 3},
        {"all after the first comma is one class", false, "", false,
         top + "," + Cls("A") + "," + Cls("B"), 0},
        {"two names are not two levels", false, "", false,
         top + "," + Cls("Pane") + "," + Cls("Edit"), 3},
        {"ends in its first comma", false, "", false, top + ",", 0},
        {"case significant", false, "", false, top + "," + Cls("case"), 3},
        {"long class by its first 99", false, "", false,
         top + "," + LongChildClass().substr(0, 99) + "zz", 0},
        {"top-level class of thousands", false, "top-99", false,
         Top99Class() + std::string(5000, 'x'), 0},
        {"empty path", false, "", false, "", 1},
        {"null path", true, "", true, "", 1},
        {"leading comma", false, "top-title", false, "," + top, 1},
        {"no descendants at all", false, "", false, Cls("Lonely") + "," + Cls("Pane"), 3},
        {"only the first top-level window is searched", false, "", false,
         Cls("Twin") + "," + Cls("TwinChild"), 3},
        {"the title picks the other window", false, "twin-1", false,
         Cls("Twin") + "," + Cls("TwinChild"), 0},
        {"title of neither twin", false, "twin-3", false, Cls("Twin"), 2},
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query_title_class_(c.null_title ? nullptr : c.title.c_str(),
                                     c.null_path ? nullptr : c.path.c_str()),
                  c.code);
    }
}

// The windows of a word processor belong to another process.
TEST(WindowQueryOtherProcess, FindsAndReadsWindowsOfAnotherProcess) {
    const std::string top = Cls("ProcTop");
    qor::HostProcess host({
        {top, -1, "proc-top"},
        {Cls("ProcPane"), 0, "proc-pane"},
        {Cls("ProcMid"), 1, "proc-mid"},
        {Cls("ProcEdit"), 2, "proc-edit"},
    });
    ASSERT_TRUE(host.ready());
    auto query_class_a = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
    auto query_class = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
    auto query_title_class = qor::ExportAs<qor::QueryTitleClassFn>("QorQueryTitleClass");

    GuardedBuffer buffer(64);
    EXPECT_EQ(query_class_a((top + "," + Cls("ProcPane") + "," + Cls("ProcEdit")).c_str(),
                            buffer.data(), 64), 0);
    EXPECT_EQ(buffer.Text(), "proc-edit");
    EXPECT_TRUE(buffer.GuardsIntact());

    BSTR result = nullptr;
    EXPECT_EQ(query_class((top + "," + Cls("ProcEdit")).c_str(), &result), 0);
    EXPECT_EQ(qor::ResultBytes(result), "proc-edit");
    EXPECT_EQ(query_class((top + "," + Cls("ProcMid")).c_str(), &result), 0);
    EXPECT_EQ(qor::ResultBytes(result), "proc-mid");
    EXPECT_EQ(query_class((top + "," + Cls("ProcMid") + "," + Cls("ProcPane")).c_str(),
                          &result), 3);
    EXPECT_EQ(qor::ResultBytes(result), "");
    SysFreeString(result);

    EXPECT_EQ(query_title_class("proc-top", (top + "," + Cls("ProcEdit")).c_str()), 0);
    EXPECT_EQ(query_title_class("proc-other", top.c_str()), 2);
}

}  // namespace

// What the window text of another process's window is: the text that the
// window keeps itself (a caption, a static control's text); the system
// does not ask that program for it, so a standard edit control's contents
// are not part of it.
TEST(WindowQueryOtherProcess, ReadsTheTextAWindowKeepsNotAnEditControlsContents) {
    const std::string top = Cls("TextTop");
    qor::HostProcess host({
        {top, -1, "the caption", true},
        {"Static", 0, "a static text"},
        {"Edit", 0, "the edit's first text"},
    });
    ASSERT_TRUE(host.ready());
    auto query_class = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
    HWND edit = FindWindowExA(FindWindowA(top.c_str(), nullptr), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    DWORD_PTR done;
    ASSERT_TRUE(SendMessageTimeoutA(edit, WM_SETTEXT, 0, LPARAM("what was typed"), 0, 5000, &done));
    char asked[64] = "";
    SendMessageTimeoutA(edit, WM_GETTEXT, sizeof asked, LPARAM(asked), 0, 5000, &done);
    ASSERT_STREQ(asked, "what was typed") << "the program itself gives its contents";
    const struct {
        const char *path, *text;
    } cases[] = {
        {"", "the caption"},
        {",Static", "a static text"},
        {",Edit", ""},  // neither what was typed nor the text it was made with
    };
    BSTR result = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(query_class((top + c.path).c_str(), &result), 0);
        EXPECT_EQ(qor::ResultBytes(result), c.text);
    }
    SysFreeString(result);
}
