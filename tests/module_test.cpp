// The built file as the loader and a caller see it: PE32 for i386 or PE32+
// for AMD64, as the test program itself, its export table, stdcall exports
// (x86), system-only imports, the version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "support/library.h"
#include "support/version_block.h"

namespace {

struct ExpectedExport {
    const char *name;
    WORD ordinal;
    int argument_count;
};

// Ordinals follow the alphabetical order of all thirteen names.
const ExpectedExport kExports[] = {
    {"QorCopyFile", 1, 3},
    {"QorGetTrueVersion", 2, 1},
    {"QorGetUserDataPath", 3, 1},
    {"QorGetUserDataPathA", 4, 2},
    {"QorGetWindowsLanguage", 5, 1},
    {"QorIntegrateLotusWordPro", 6, 5},
    {"QorIntegrateWord", 7, 4},
    {"QorLocateLotusWordPro", 8, 1},
    {"QorLocateWord", 9, 1},
    {"QorQueryClass", 10, 2},
    {"QorQueryClassA", 11, 3},
    {"QorQueryTitleClass", 12, 2},
    {"QorSendPasteToClass", 13, 1},
};

BYTE *Base() { return reinterpret_cast<BYTE *>(qor::Library()); }

// The headers of the DLL's own architecture, which the test program shares.
IMAGE_NT_HEADERS *NtHeaders() {
    auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(Base());
    return reinterpret_cast<IMAGE_NT_HEADERS *>(Base() + dos->e_lfanew);
}

template <typename T> T *AtRva(DWORD rva) { return reinterpret_cast<T *>(Base() + rva); }

#ifdef _WIN64
constexpr WORD kMachine = IMAGE_FILE_MACHINE_AMD64;
constexpr WORD kOldestWindowsMinor = 2;  // Windows XP x64 and Server 2003: 5.2
constexpr WORD kOptionalHeaderMagic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;  // PE32+
// Address layout randomised over the whole 64-bit space.
constexpr WORD kOwnDllCharacteristics = IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA;
#else
constexpr WORD kMachine = IMAGE_FILE_MACHINE_I386;
constexpr WORD kOldestWindowsMinor = 1;  // Windows XP: 5.1
constexpr WORD kOptionalHeaderMagic = IMAGE_NT_OPTIONAL_HDR32_MAGIC;  // PE32
// No structured exception handlers: no address inside can serve as one.
constexpr WORD kOwnDllCharacteristics = IMAGE_DLLCHARACTERISTICS_NO_SEH;
#endif

TEST(Module, IsADllForTheProgramsMachineWithDynamicBaseAndNx) {
    IMAGE_NT_HEADERS *nt = NtHeaders();
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt->FileHeader.Machine, kMachine);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(nt->OptionalHeader.Magic, kOptionalHeaderMagic);
    WORD dll = nt->OptionalHeader.DllCharacteristics;
    EXPECT_TRUE(dll & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(dll & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
    EXPECT_EQ(dll & kOwnDllCharacteristics, kOwnDllCharacteristics);
    EXPECT_NE(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u)
        << "a dynamic base needs relocations";
#ifdef _WIN64
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
    EXPECT_GT(nt->OptionalHeader.ImageBase, 0xFFFFFFFFull);
#endif
}

// The header names the oldest Windows the DLL is built for, not the
// linker's default, which differs between architectures and versions.
TEST(Module, NamesWindowsXpAsTheOldestWindows) {
    const IMAGE_OPTIONAL_HEADER &header = NtHeaders()->OptionalHeader;
    EXPECT_EQ(header.MajorOperatingSystemVersion, 5);
    EXPECT_EQ(header.MinorOperatingSystemVersion, kOldestWindowsMinor);
    EXPECT_EQ(header.MajorSubsystemVersion, 5);
    EXPECT_EQ(header.MinorSubsystemVersion, kOldestWindowsMinor);
}

#ifdef _WIN64
// x64 exception dispatch unwinds every frame by its table entry, so each
// function that makes a call must have one.
TEST(Module, EveryExportHasItsUnwindEntry) {
    const IMAGE_DATA_DIRECTORY &dir =
        NtHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
    ASSERT_NE(dir.Size, 0u) << "no unwind tables";
    for (const ExpectedExport &e : kExports) {
        DWORD64 image_base = 0;
        auto address = reinterpret_cast<DWORD64>(qor::Export(e.name));
        EXPECT_NE(RtlLookupFunctionEntry(address, &image_base, nullptr), nullptr) << e.name;
        EXPECT_EQ(image_base, reinterpret_cast<DWORD64>(Base())) << e.name;
    }
}
#endif

TEST(Module, FileStaysSmall) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(qor::BesideProgram("QorKmu01.dll").c_str(),
                                     GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_LT(data.nFileSizeLow, 64u * 1024) << "plain functions stay in tens of KiB";
}

// Nothing would run a constructor or a start-up routine: DllMain is the
// entry point itself. So the file carries no writable data of its own, no
// constructor or TLS callback tables, no unwind tables of C++ exceptions
// (on x86 none at all; x64 keeps the system's), and stays small.
TEST(Module, CarriesNoStartUpCodeOrWritableDataOfItsOwn) {
#ifdef _WIN64
    const std::vector<std::string> forbidden = {".data", ".bss", ".CRT", ".tls", ".ctors",
                                                ".dtors", ".eh_fram"};
#else
    const std::vector<std::string> forbidden = {".data",  ".bss",     ".CRT",   ".tls",
                                                ".ctors", ".dtors",   ".eh_fram", ".pdata",
                                                ".xdata"};
#endif
    IMAGE_NT_HEADERS *nt = NtHeaders();
    IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; i++, section++) {
        std::string name(reinterpret_cast<const char *>(section->Name),
                         strnlen(reinterpret_cast<const char *>(section->Name),
                                 IMAGE_SIZEOF_SHORT_NAME));
        SCOPED_TRACE(name);
        for (const std::string &f : forbidden)
            EXPECT_NE(name, f);
        // The loader writes the import address table; GNU ld marks the
        // resources writable, though nothing writes them.
        if (name != ".idata" && name != ".rsrc") {
            EXPECT_FALSE(section->Characteristics & IMAGE_SCN_MEM_WRITE);
        }
    }
    EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].Size, 0u);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(qor::BesideProgram("QorKmu01.dll").c_str(),
                                     GetFileExInfoStandard, &data));
    EXPECT_LE(data.nFileSizeLow, 28u * 1024);
}

TEST(Module, ExportTableHoldsExactlyTheNamesAtTheirOrdinals) {
    const IMAGE_DATA_DIRECTORY &dir =
        NtHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto *exp = AtRva<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
    EXPECT_STREQ(AtRva<char>(exp->Name), "QorKmu01.dll");
    auto *names = AtRva<DWORD>(exp->AddressOfNames);
    auto *ordinals = AtRva<WORD>(exp->AddressOfNameOrdinals);

    std::map<std::string, WORD> table;
    for (DWORD i = 0; i < exp->NumberOfNames; i++)
        table[AtRva<char>(names[i])] = static_cast<WORD>(exp->Base + ordinals[i]);
    std::map<std::string, WORD> expected;
    for (const ExpectedExport &e : kExports) expected[e.name] = e.ordinal;
    EXPECT_EQ(table, expected) << "undecorated names only, at their ordinals";
}

TEST(Module, ExportsBindByNameAndByOrdinalAlike) {
    for (const ExpectedExport &e : kExports) {
        FARPROC by_name = GetProcAddress(qor::Library(), e.name);
        FARPROC by_ordinal = GetProcAddress(qor::Library(), MAKEINTRESOURCEA(e.ordinal));
        EXPECT_NE(by_name, nullptr) << e.name;
        EXPECT_EQ(by_name, by_ordinal) << e.name;
    }
}

#ifndef _WIN64
// Pushes the arguments from last to first, calls fn and returns how far the
// stack pointer moved across the call: 0 when the callee removed them.
__attribute__((noinline)) int StackLeftByCall(void *fn, const uint32_t *args, int count) {
    int left;
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "movl %[count], %%ecx\n"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl -4(%[args],%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n"
        "2:\n\t"
        "call *%[fn]\n\t"
        "movl %%edi, %%eax\n\t"
        "subl %%esp, %%eax\n\t"
        "movl %%edi, %%esp\n\t"
        : "=&a"(left)
        : [fn] "S"(fn), [args] "b"(args), [count] "m"(count)
        : "ecx", "edx", "edi", "memory", "cc");
    return left;
}

TEST(Module, EachExportRemovesItsOwnArguments) {
    char buffer[8];
    BSTR slot = nullptr;
    const char *empty = "";
    // Arguments that make each export return early without side effects.
    std::map<std::string, std::vector<uint32_t>> args = {
        {"QorCopyFile", {0, 0, 0}},
        {"QorIntegrateLotusWordPro", {uint32_t(empty), 0, 0, 0, uint32_t(&slot)}},
        {"QorIntegrateWord", {uint32_t(empty), 0, 0, uint32_t(&slot)}},
        {"QorGetTrueVersion", {0}},
        {"QorGetUserDataPath", {uint32_t(&slot)}},
        {"QorGetUserDataPathA", {uint32_t(buffer), sizeof buffer}},
        {"QorGetWindowsLanguage", {uint32_t(&slot)}},
        {"QorLocateLotusWordPro", {uint32_t(&slot)}},
        {"QorLocateWord", {uint32_t(&slot)}},
        {"QorQueryClass", {uint32_t(empty), uint32_t(&slot)}},
        {"QorQueryClassA", {uint32_t(empty), uint32_t(buffer), sizeof buffer}},
        {"QorQueryTitleClass", {uint32_t(empty), uint32_t(empty)}},
        {"QorSendPasteToClass", {uint32_t(empty)}},
    };
    for (const ExpectedExport &e : kExports) {
        SysFreeString(slot);
        slot = nullptr;
        const std::vector<uint32_t> &a = args.at(e.name);
        ASSERT_EQ(int(a.size()), e.argument_count) << e.name;
        EXPECT_EQ(StackLeftByCall(reinterpret_cast<void *>(qor::Export(e.name)),
                                  a.data(), e.argument_count), 0)
            << e.name << " left its arguments on the stack";
    }
    SysFreeString(slot);
}
#endif  // x64 has one calling convention, in which the caller owns the stack.

// Known DLLs only, which the loader takes from the system folder whatever
// lies in the program's folder (version.dll is not one: it is loaded by
// its full path when needed).
TEST(Module, ImportsOnlyKnownSystemDlls) {
    static const char *const kSystem[] = {"kernel32.dll", "user32.dll",   "oleaut32.dll",
                                          "msvcrt.dll",   "advapi32.dll", "shell32.dll",
                                          "ole32.dll"};
    const IMAGE_DATA_DIRECTORY &dir =
        NtHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    int count = 0;
    for (auto *d = AtRva<IMAGE_IMPORT_DESCRIPTOR>(dir.VirtualAddress); d->Name; d++) {
        const char *name = AtRva<char>(d->Name);
        bool system = false;
        for (const char *s : kSystem) system = system || lstrcmpiA(name, s) == 0;
        EXPECT_TRUE(system) << name << " is not a Windows system DLL";
        count++;
    }
    EXPECT_GT(count, 0);
}

DWORD WINAPI DoNothing(void *) { return 0; }

TEST(Module, EntryPointAnswersTrueToEveryReason) {
    using EntryFn = BOOL(WINAPI *)(HINSTANCE, DWORD, LPVOID);
    auto entry = reinterpret_cast<EntryFn>(
        Base() + NtHeaders()->OptionalHeader.AddressOfEntryPoint);
    auto instance = reinterpret_cast<HINSTANCE>(Base());
    for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH,
                         DLL_PROCESS_DETACH})
        EXPECT_TRUE(entry(instance, reason, nullptr)) << "reason " << reason;
    // And through the loader: unload, load again, and threads in between.
    HMODULE extra = LoadLibraryA("QorKmu01.dll");
    ASSERT_EQ(extra, qor::Library());
    HANDLE t = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    WaitForSingleObject(t, 10000);
    CloseHandle(t);
    EXPECT_TRUE(FreeLibrary(extra));
}

// The version has one definition, the header's: the resource is compiled
// from it and CMake reads it for the package and the archives
// (QOR_PACKAGE_VERSION, the project's version as CMake took it).
TEST(Module, VersionResourceIsTheHeadersVersion) {
    std::string path = qor::BesideProgram("QorKmu01.dll");
    const std::vector<BYTE> block = qor::ReadVersionBlock(path);
    ASSERT_FALSE(block.empty()) << "error " << GetLastError();

    EXPECT_EQ(qor::VersionText(block, "FileDescription"), "QorKmu01");
    EXPECT_EQ(qor::VersionText(block, "InternalName"), "QorKmu01");

    char text[64];
    wsprintfA(text, "%d, %d, %d, %d", QORKMU01_VERSION_MAJOR, QORKMU01_VERSION_MINOR,
              QORKMU01_VERSION_BUILD, QORKMU01_VERSION_REVISION);
    EXPECT_STREQ(QORKMU01_VERSION_TEXT, text) << "the header's text and numbers differ";
    char dotted[64];
    wsprintfA(dotted, "%d.%d.%d.%d", QORKMU01_VERSION_MAJOR, QORKMU01_VERSION_MINOR,
              QORKMU01_VERSION_BUILD, QORKMU01_VERSION_REVISION);
    EXPECT_STREQ(QOR_PACKAGE_VERSION, dotted) << "CMake's version is not the header's";
    EXPECT_EQ(qor::VersionText(block, "FileVersion"), QORKMU01_VERSION_TEXT);
    EXPECT_EQ(qor::VersionText(block, "ProductVersion"), QORKMU01_VERSION_TEXT);

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
    const DWORD high = MAKELONG(QORKMU01_VERSION_MINOR, QORKMU01_VERSION_MAJOR);
    const DWORD low = MAKELONG(QORKMU01_VERSION_REVISION, QORKMU01_VERSION_BUILD);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
}

}  // namespace
