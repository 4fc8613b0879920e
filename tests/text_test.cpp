// The DLL's text routines, linked in directly: the bounded copy and the
// class-path split, with guard bytes around every output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "QorKmu01.h"
#include "frame/bounded_text.h"
#include "frame/registry_text.h"
#include "frame/text_compare.h"
#include "windows/class_path.h"

namespace {

using namespace qor;
using Levels = ClassPathLevels;

struct CopyCase {
    const char *name;
    std::string source;
    int capacity;
    int count;
    std::string expected;
    bool cut;
};

TEST(CopyBounded, CopiesCutsZeroFillsAndTerminates) {
    const std::string long99(99, 'x'), long150(150, 'y');
    const CopyCase cases[] = {
        {"count 0", "abc", 100, 0, "", false},
        {"negative count", "abc", 100, -5, "", false},
        {"count shorter than source", "abcdef", 100, 3, "abc", false},
        {"count longer than source", "abc", 100, 50, "abc", false},
        {"exact fit", long99, 100, 99, long99, false},
        {"one over", long99 + "z", 100, 100, long99, true},
        {"far over", long150, 100, 150, long150.substr(0, 99), true},
        {"huge count", long150, 100, 0x7FFFFFFF, long150.substr(0, 99), true},
        {"capacity 1", "abc", 1, 3, "", true},
        {"empty source", "", 100, 10, "", false},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int kGuard = 16;
        std::string area(kGuard + c.capacity + kGuard, '\xA5');
        char *dest = &area[kGuard];
        bool cut = CopyBounded(TextBuffer::FromCaller(dest, size_t(c.capacity)), c.source.c_str(), c.count);
        EXPECT_EQ(std::string(dest), c.expected);
        EXPECT_EQ(cut, c.cut);
        // Places up to n - 1 are zero behind the text; beyond them untouched.
        int n = c.count < 0 ? 1 : std::min<long long>(c.count + 1LL, c.capacity);
        for (int i = int(c.expected.size()); i < n; i++)
            EXPECT_EQ(dest[i], '\0') << "place " << i;
        for (int i = n; i < c.capacity + kGuard; i++)
            EXPECT_EQ(dest[i], '\xA5') << "place " << i;
        for (int i = 0; i < kGuard; i++) EXPECT_EQ(area[i], '\xA5');
    }
}

struct ParseCase {
    const char *name;
    std::string text;
    Levels levels;
    int code;
    std::string top, first, second;
};

TEST(ParseClassPath, SplitsAtCommasAndCutsEachName) {
    const std::string n99(99, 'a'), n120(120, 'b');
    const std::string c98(98, 'c');
    const ParseCase cases[] = {
        {"empty", "", Levels::kTwoDescendants, 1, "", "", ""},
        {"leading comma", ",Pane", Levels::kTwoDescendants, 1, "", "", ""},
        {"top only", "Top", Levels::kTwoDescendants, 0, "Top", "", ""},
        {"top and one", "Top,Pane", Levels::kTwoDescendants, 0, "Top", "Pane", ""},
        {"three levels", "Top,Pane,Edit", Levels::kTwoDescendants, 0, "Top", "Pane", "Edit"},
        {"trailing first comma", "Top,", Levels::kTwoDescendants, 0, "Top", "", ""},
        {"empty first, second given", "Top,,Edit", Levels::kTwoDescendants, 0, "Top", "", "Edit"},
        {"trailing second comma", "Top,Pane,", Levels::kTwoDescendants, 0, "Top", "Pane", ""},
        {"third comma stays in second", "T,A,B,C", Levels::kTwoDescendants, 0, "T", "A", "B,C"},
        {"spaces kept", " T , P ", Levels::kTwoDescendants, 0, " T ", " P ", ""},
        {"one level keeps commas", "T,A,B,C", Levels::kOneDescendant, 0, "T", "A,B,C", ""},
        {"top cut to 99", n120, Levels::kTwoDescendants, 0, n120.substr(0, 99), "", ""},
        {"top of 99", n99 + ",P", Levels::kTwoDescendants, 0, n99, "P", ""},
        {"first cut to 99", "T," + n120, Levels::kTwoDescendants, 0, "T", n120.substr(0, 99), ""},
        // The second split happens inside the 99 characters after the first
        // comma: a second name beyond them is lost.
        {"second comma past the cut", "T," + n99 + ",E", Levels::kTwoDescendants, 0, "T", n99, ""},
        {"second name cut by the first", "T," + c98 + ",EDIT", Levels::kTwoDescendants, 0, "T", c98, ""},
        {"second name partly inside", "T,P," + std::string(200, 'e'), Levels::kTwoDescendants, 0,
         "T", "P", std::string(97, 'e')},
        {"thousands of characters", "T," + std::string(5000, ',') , Levels::kTwoDescendants, 0,
         "T", "", std::string(98, ',')},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        struct {
            unsigned char before[32];
            ClassPath path;
            unsigned char after[32];
        } area;
        std::memset(&area, 0xA5, sizeof area);
        LONG code = ParseClassPath(c.text.c_str(), c.levels, area.path);
        ASSERT_EQ(code, c.code);
        for (unsigned char b : area.before) EXPECT_EQ(b, 0xA5);
        for (unsigned char b : area.after) EXPECT_EQ(b, 0xA5);
        if (code != 0) continue;
        EXPECT_EQ(std::string(area.path.top), c.top);
        EXPECT_EQ(std::string(area.path.first), c.first);
        EXPECT_EQ(std::string(area.path.second), c.second);
    }
}

TEST(AppendBounded, AppendsCountedTextAndReportsACut) {
    struct {
        const char *name;
        std::string start, text;
        int capacity, count;
        std::string expected;
        bool cut;
    } cases[] = {
        {"all of it", "C:\\", "folder", 20, -1, "C:\\folder", false},
        {"at most count", "tmp.", ".docx", 20, 4, "tmp..doc", false},
        {"count past the text", "a", "bc", 20, 10, "abc", false},
        {"exact fit", "abc", "def", 7, -1, "abcdef", false},
        {"one over", "abc", "defg", 7, -1, "abcdef", true},
        {"full already", "abcdef", "g", 7, -1, "abcdef", true},
        {"nothing to add", "abc", "", 4, -1, "abc", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string area(8 + c.capacity + 8, '\xA5');
        char *dest = &area[8];
        memcpy(dest, c.start.c_str(), c.start.size() + 1);
        EXPECT_EQ(AppendBounded(TextBuffer::FromCaller(dest, size_t(c.capacity)), c.text.c_str(), c.count),
                  c.cut);
        EXPECT_EQ(std::string(dest), c.expected);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(area[i], '\xA5');
            EXPECT_EQ(area[8 + c.capacity + i], '\xA5');
        }
    }
}

TEST(FormatBounded, FormatsAndReportsACut) {
    struct {
        char before[8];
        char dest[10];
        char after[8];
    } area;
    memset(&area, 0xA5, sizeof area);
    char *dest = area.dest;
    EXPECT_FALSE(FormatBounded(area.dest, "%04X%04X", 0x0407, 0x04E4));
    EXPECT_STREQ(dest, "040704E4");
    EXPECT_FALSE(FormatBounded(area.dest, "Ver=%04d!", 8)) << "exactly nine characters";
    EXPECT_STREQ(dest, "Ver=0008!");
    EXPECT_TRUE(FormatBounded(area.dest, "%s", "0123456789abc"));
    EXPECT_STREQ(dest, "012345678");
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(area.before[i], '\xA5');
        EXPECT_EQ(area.after[i], '\xA5');
    }
}

TEST(TerminateRegistryText, MakesATextWithinTheBufferOrRefuses) {
    struct {
        const char *name;
        std::string data;
        unsigned long size;
        long code;
        std::string text;
    } cases[] = {
        {"terminated", std::string("enu\0", 4), 4, 0, "enu"},
        {"zero inside", std::string("es\0zz", 5), 5, 0, "es"},
        {"no zero, room left", "DCBA", 4, 0, "DCBA"},
        {"no zero, buffer full", std::string(8, 'b'), 8, ERROR_MORE_DATA, ""},
        {"nothing read", "", 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[8 + 2];
        memset(buffer, 0x5A, sizeof buffer);
        memcpy(buffer, c.data.data(), c.data.size());
        EXPECT_EQ(TerminateRegistryText(TextBuffer::FromCaller(buffer, 8), c.size), c.code);
        EXPECT_EQ(std::string(buffer), c.text);
        EXPECT_EQ(buffer[8], 0x5A);
        EXPECT_EQ(buffer[9], 0x5A);
    }
}

TEST(LeadingNumber, ReadsAsAtolDoesWithoutOverflow) {
    struct {
        const char *text;
        long number;
    } cases[] = {
        {"7", 7}, {"12abc", 12}, {"", 0}, {"ication", 0}, {" 12", 12}, {"\t-5", -5},
        {"+3", 3}, {"-", 0}, {"2147483647", 2147483647L}, {"99999999999999", 2147483647L},
        {"-2147483648", -2147483647L - 1}, {"-99999999999999", -2147483647L - 1},
        // The last numbers below each limit are read whole, the first past
        // it saturates.
        {"2147483646", 2147483646L}, {"2147483638", 2147483638L}, {"2147483637", 2147483637L},
        {"2147483640", 2147483640L}, {"2147483648", 2147483647L}, {"4294967304", 2147483647L},
        {"-2147483646", -2147483646L}, {"-2147483638", -2147483638L},
        {"-2147483637", -2147483637L}, {"-2147483647", -2147483647L},
        {"-2147483649", -2147483647L - 1}, {"-4294967287", -2147483647L - 1},
        {"12345678901234567890", 2147483647L},
    };
    for (const auto &c : cases) EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
}

bool NoLeadBytes(unsigned char) { return false; }
bool LeadByteOf932(unsigned char c) { return IsDBCSLeadByteEx(932, c) != FALSE; }

TEST(EqualsIgnoringCase, FoldsOnlyTheLettersAToZ) {
    for (LeadByteTest lead : {NoLeadBytes, LeadByteOf932}) {
        EXPECT_TRUE(EqualsIgnoringCase("C:\\Tools\\App.SMA", "c:\\tools\\app.sma", lead));
        EXPECT_TRUE(EqualsIgnoringCase("", "", lead));
        EXPECT_FALSE(EqualsIgnoringCase("abc", "abcd", lead));
        EXPECT_FALSE(EqualsIgnoringCase("abcd", "abc", lead));
        EXPECT_FALSE(EqualsIgnoringCase("[", "{", lead));
    }
    EXPECT_FALSE(EqualsIgnoringCase("caf\xE9", "CAF\xC9", NoLeadBytes)) << "no locale rules";
    // Code page 932, where a trail byte may equal a letter's byte: the pairs
    // match exactly or not at all.
    const struct {
        const char *a, *b;
        bool equal;
    } pairs[] = {
        {"C:\\qa\\\x83\x43", "C:\\qa\\\x83\x63", false},  // イ, ツ
        {"\x82\x4F", "\x82\x6F", false},                  // ０, Ｐ
        {"\x95\x5C.wll", "\x95\x5C.WLL", true},           // 表.wll
        {"C:\\QA\\\x83\x43", "c:\\qa\\\x83\x43", true},
        {"a\x83", "A\x83", true},  // a lead byte at the end stands alone
    };
    for (const auto &p : pairs) {
        EXPECT_EQ(EqualsIgnoringCase(p.a, p.b, LeadByteOf932), p.equal) << p.a << " " << p.b;
        EXPECT_EQ(EqualsIgnoringCase(p.b, p.a, LeadByteOf932), p.equal) << p.b << " " << p.a;
    }
    EXPECT_TRUE(EqualsIgnoringCase("\x83\x43", "\x83\x63", NoLeadBytes)) << "bytes fold alone";
    EXPECT_TRUE(StartsWithIgnoringCase("APPL7", "Appl"));
    EXPECT_TRUE(StartsWithIgnoringCase("Appl", "Appl"));
    EXPECT_FALSE(StartsWithIgnoringCase("App", "Appl"));
    EXPECT_FALSE(StartsWithIgnoringCase(" Appl", "Appl"));
}

TEST(ParseClassPath, NullTextIsTheEmptyPath) {
    ClassPath path;
    EXPECT_EQ(ParseClassPath(nullptr, Levels::kTwoDescendants, path), QOR_BAD_CLASS_PATH);
    EXPECT_EQ(ParseClassPath(nullptr, Levels::kOneDescendant, path), QOR_BAD_CLASS_PATH);
}

}  // namespace
