// A randomised caller: every export with hostile arguments (empty texts,
// texts of 64 KiB, commas and backslashes everywhere, bytes above 127, null
// pointers, capacities of 0, 1 and negative) and caller buffers with guard
// bytes on both sides. Every call must return, leave every guard byte, and
// give a result that follows its export's rules.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"

namespace {

using qor::GuardedBuffer;

// The whole state is one 64-bit word, so the seed alone fixes every later draw and a run can be
// repeated from it.
class Random {
  public:
    // Zero must not become the state: shifts and XORs of zero give zero, so every draw would be 0.
    // Seed 0 therefore runs as seed 1.
    explicit Random(unsigned long long seed) : state_(seed ? seed : 1) {}
    unsigned long long Next() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // The multiplication scrambles only the value handed out; the state keeps the unmultiplied
        // word for the next step.
        return state_ * 2685821657736338717ull;
    }
    // Gives 0 to n - 1. n must not be zero, since the remainder would divide by it.
    size_t Below(size_t n) { return size_t(Next() % n); }

  private:
    unsigned long long state_;
};

// A hostile text: never a real window class or a folder outside the sandbox.
std::string HostileText(Random &r, const std::vector<std::string> &words) {
    static const char kPieces[] = ",\\,/.:\"%* \t\x80\xff\xe9\x01";
    std::string s;
    // Draws 3, 4 and 5 share the default branch, so half of all texts are built from words that
    // can match something in the sandbox.
    switch (r.Below(6)) {
    case 0:
        return "";
    case 1:  // up to 64 KiB of anything but a zero
        s.resize(r.Below(65536) + 1);
        // The range is 1 to 255, so no zero cuts the text short and the export sees the full
        // length through c_str().
        for (char &c : s) c = char(1 + r.Below(255));
        return s;
    case 2:  // commas and backslashes in every place
        // The - 1 leaves out the literal's terminator, which would otherwise be drawn as a piece
        // and end the text early.
        for (size_t n = r.Below(300); n > 0; n--) s += kPieces[r.Below(sizeof kPieces - 1)];
        return s;
    default:  // words of the sandbox joined by hostile pieces
        for (size_t n = 1 + r.Below(5); n > 0; n--) {
            s += words[r.Below(words.size())];
            if (r.Below(2)) s += kPieces[r.Below(sizeof kPieces - 1)];
            if (r.Below(8) == 0) s += std::string(r.Below(300), char(0x80 + r.Below(128)));
        }
        return s;
    }
}

// Two draws in three take a listed edge, the rest any value from 0 to 699. 255, 256 and 257
// straddle the 256 characters that QorGetUserDataPathA demands below; LONG_MIN is the value whose
// negation overflows.
LONG HostileCapacity(Random &r) {
    static const LONG kCapacities[] = {0, 1, 2, -1, -256, LONG_MIN, 255, 256, 257, 99, 100};
    return r.Below(3) ? kCapacities[r.Below(sizeof kCapacities / sizeof kCapacities[0])]
                      : LONG(r.Below(700));
}

// Calls an export that fills a result string; checks the slot's rules.
template <typename Call> std::string WithResult(Call call, LONG *code, size_t max_length) {
    // The slot starts out holding a string, so a call that fails without setting its result shows
    // up as "earlier" where the caller expects an empty text. The length counts bytes, not UTF-16
    // units.
    BSTR slot = SysAllocStringByteLen("earlier", 7);
    *code = call(&slot);
    // These checks are EXPECT, not ASSERT, so the string is freed and the text returned even when
    // one of them fails.
    EXPECT_NE(slot, nullptr) << "the slot holds a string";
    std::string text = qor::ResultBytes(slot);
    EXPECT_LE(text.size(), max_length);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "a result ends at its first zero";
    SysFreeString(slot);
    return text;
}

// Each round draws two texts, turns some into null pointers, picks one of 13 cases and checks that
// export's result codes and output. The rounds share one generator, so the order and number of
// draws decide what later rounds do: adding a draw changes what an old seed replays.
TEST(HostileCaller, EveryExportHoldsUpAgainstRandomArguments) {
    qor::TempFolder sandbox;
    std::string source = sandbox.MakeFolder("source"), target = sandbox.MakeFolder("target");
    sandbox.WriteFile("source\\ADDIN.WLL", "add-in");
    sandbox.WriteFile("source\\S.LSS", "script");
    std::string scripts = sandbox.MakeFolder("scripts");
    qor::ScopedKey lotus(HKEY_CURRENT_USER, "Software\\Lotus");
    // Stops before the test writes its own values under this key if the user already has one.
    ASSERT_FALSE(lotus.existed_before());
    const char kPaths[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
    qor::SetRegistryText(HKEY_CURRENT_USER, kPaths, "LWPSCRIPTSDIR", scripts + "\\");
    qor::SetRegistryText(HKEY_CURRENT_USER, kPaths, "LWPICONDIR", "C:\\icons");

    auto fixture = [](const char *n) { return qor::BesideProgram((std::string("fixtures\\") + n).c_str()); };
    // "%s%n%x" would do harm if a text were ever used as a format. The runs of 99 and 256
    // characters sit at or just past common buffer limits: 256 is one more than the 255 that
    // WithResult accepts for most results.
    const std::vector<std::string> words = {
        "Top", "Qkh", "Edit", source, source + "\\", target, "ADDIN.WLL", "S.LSS", "KM40.INI",
        "..", "Appl", "%s%n%x", std::string(99, 'n'), std::string(256, 'p')};
    const std::vector<std::string> programs = {fixture("ver_word97.exe"), fixture("ver_word6.exe"),
                                               fixture("ver_none.exe"), fixture("ver_wordpro9.exe"),
                                               fixture("ver_large.exe")};

    // A QOR_SEED that is not a number reads as 0, which Random turns into 1.
    const char *seed_text = std::getenv("QOR_SEED");
    unsigned long long seed = seed_text ? std::strtoull(seed_text, nullptr, 10) : GetTickCount();
    Random r(seed);
    std::printf("seed %llu (QOR_SEED reruns it)\n", seed);
    const DWORD kBudgetMs = 20000;
    DWORD start = GetTickCount();
    long calls = 0;

    auto query_class_a = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
    auto query_class = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
    auto query_title = qor::ExportAs<qor::QueryTitleClassFn>("QorQueryTitleClass");
    // These signatures must match the exports exactly: under 32-bit __stdcall the callee removes
    // its arguments, so a wrong count would leave the caller's stack pointer off.
    auto paste = qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorSendPasteToClass");
    auto version = qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorGetTrueVersion");
    auto data_path = qor::ExportAs<qor::ResultOnlyFn>("QorGetUserDataPath");
    auto data_path_a = qor::ExportAs<LONG(__stdcall *)(LPSTR, LONG)>("QorGetUserDataPathA");
    auto language = qor::ExportAs<qor::ResultOnlyFn>("QorGetWindowsLanguage");
    auto locate_word = qor::ExportAs<qor::ResultOnlyFn>("QorLocateWord");
    auto locate_pro = qor::ExportAs<qor::ResultOnlyFn>("QorLocateLotusWordPro");
    auto copy = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR)>("QorCopyFile");
    auto word = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, BSTR *)>("QorIntegrateWord");
    auto word_pro = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, BSTR *)>(
        "QorIntegrateLotusWordPro");

    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms. The first failing round ends the loop, so its call is the last one made.
    while (GetTickCount() - start < kBudgetMs && !HasFailure()) {
        // A null pointer now and then in place of a text.
        std::string a = HostileText(r, words), b = HostileText(r, words);
        // pa and pb point into a and b, which live until the end of the round.
        const char *pa = r.Below(10) == 0 ? nullptr : a.c_str();
        const char *pb = r.Below(10) == 0 ? nullptr : b.c_str();
        LONG code = 0;
        calls++;
        size_t which = r.Below(13);
        if (std::getenv("QOR_TRACE")) {
            std::fprintf(stderr, "call %ld: case %u a=%u%s b=%u%s\n", calls, unsigned(which),
                         unsigned(a.size()), pa ? "" : "(null)", unsigned(b.size()), pb ? "" : "(null)");
            // Written and flushed before the call, so if the call crashes the last line names it.
            std::fflush(stderr);
        }
        switch (which) {
        case 0: {
            LONG capacity = HostileCapacity(r);
            // A negative capacity gets a buffer of no bytes, while the export still receives the
            // negative number; any byte it writes then lands on a guard.
            GuardedBuffer buffer(capacity > 0 ? size_t(capacity) : 0);
            code = query_class_a(pa, buffer.data(), capacity);
            EXPECT_TRUE(code >= 0 && code <= 3) << code;
            EXPECT_TRUE(buffer.GuardsIntact()) << "capacity " << capacity;
            if (code != 0) {
                EXPECT_TRUE(buffer.Untouched());
            } else if (capacity > 0 && !buffer.Untouched()) {
                EXPECT_NE(buffer.Text(), "<unterminated>");
            }
            break;
        }
        case 1: {
            std::string text = WithResult([&](BSTR *s) { return query_class(pa, s); }, &code, 255);
            EXPECT_TRUE(code >= 0 && code <= 3) << code;
            if (code != 0) {
                // A failed call must have replaced the slot's earlier string with an empty one.
                EXPECT_EQ(text, "");
            }
            break;
        }
        case 2:
            code = query_title(pa, pb);
            EXPECT_TRUE(code >= 0 && code <= 3) << code;
            break;
        case 3:
            code = paste(pa);
            EXPECT_TRUE(code >= 0 && code <= 4) << code;
            break;
        case 4:
            // The code is left unchecked here; the call only has to return. One draw in three
            // names a fixture program, so real files are read too.
            code = version(r.Below(3) ? pa : programs[r.Below(programs.size())].c_str());
            break;
        case 5: {
            std::string text = WithResult(data_path, &code, 255);
            if (code == 0) {
                EXPECT_EQ(text.back(), '\\');
            } else {
                EXPECT_EQ(text, "");
            }
            break;
        }
        case 6: {
            LONG capacity = HostileCapacity(r);
            GuardedBuffer buffer(capacity > 0 ? size_t(capacity) : 0);
            const bool given = r.Below(10);
            code = data_path_a(given ? buffer.data() : nullptr, capacity);
            EXPECT_TRUE(buffer.GuardsIntact());
            if (!given) {
                // A null buffer is reported ahead of a short capacity: null with capacity 1 must
                // still give E_POINTER.
                EXPECT_TRUE(code == E_POINTER && buffer.Untouched());
            } else if (capacity < 256) {
                EXPECT_EQ(code, LONG(0x8007007A));
                // A refused call still empties the buffer if it has room for one byte. Capacity 99
                // must read as "", while 0 or -256 must leave it untouched.
                EXPECT_TRUE(capacity >= 1 ? buffer.Text() == "" : buffer.Untouched());
            } else if (code == 0 && !buffer.Untouched()) {
                EXPECT_NE(buffer.Text(), "<unterminated>");
            }
            break;
        }
        case 7:
            WithResult(language, &code, 39);
            break;
        case 8: {
            std::string text = WithResult(r.Below(2) ? locate_word : locate_pro, &code, 255);
            EXPECT_TRUE(code == 0 || code == 2) << code;
            break;
        }
        case 9:
            // Folders of the sandbox or hostile texts: the copy never leaves it.
            code = copy(pa, r.Below(2) ? source.c_str() : pb, target.c_str());
            break;
        case 10: {
            // A real Word program only with the sandbox, which records there.
            bool real = r.Below(2) != 0;
            const char *program = real ? programs[r.Below(programs.size())].c_str() : pa;
            std::string text = WithResult(
                [&](BSTR *s) { return word(program, real ? source.c_str() : pb, pa, s); }, &code, 255);
            // With real set the program comes from the fixtures, so a null or empty pa says
            // nothing about it and the rule is skipped.
            if (!real && (pa == nullptr || *pa == '\0')) {
                EXPECT_EQ(code, 2);
            }
            break;
        }
        case 11: {
            std::string text = WithResult(
                [&](BSTR *s) {
                    // Program and source folder are valid here, so the hostile texts reach the
                    // later steps instead of being turned away at the first argument.
                    return word_pro(programs[r.Below(programs.size())].c_str(), source.c_str(), pa,
                                    r.Below(2) ? "S.LSS" : pb, s);
                },
                &code, 255);
            EXPECT_TRUE(code >= 0 && code <= 10 && code != 5 && code != 1) << code;
            break;
        }
        default: {
            std::string text = WithResult(
                [&](BSTR *s) { return word_pro(pa, pb, pa, pb, s); }, &code, 255);
            EXPECT_NE(code, 5);
            break;
        }
        }
    }
    std::printf("%ld calls in %lu ms\n", calls, GetTickCount() - start);
    RecordProperty("calls", int(calls));
    // Guards against a run that passes because it hardly called anything.
    EXPECT_GT(calls, 1000);
    // Checks the whole process heap for damage that the guard bytes around the test's own buffers
    // would not show.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

}  // namespace
