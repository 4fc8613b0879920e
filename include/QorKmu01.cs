// QorKmu01.dll: declarations for C# (.NET Framework 4 and later, .NET).
//
// Texts are passed as string (ANSI); a caller buffer is a StringBuilder and
// its capacity in bytes, e.g. new StringBuilder(256) and its Capacity.
// Every function returns an int: 0 for success (QorGetTrueVersion: the
// version number), else a code listed in QorKmu01.h; each code that the
// header names is a constant of the class under the same name
// (QorKmu01.QOR_OK).
//
// The result string is the last parameter, in two overloads:
//  - [MarshalAs(UnmanagedType.AnsiBStr)] ref string: the marshaler hands the
//    DLL a string of the text's ANSI bytes (or none, for null), reads the
//    new one and frees it;
//  - ref IntPtr: the caller's own slot, IntPtr.Zero or a string the DLL
//    made earlier; the DLL frees what it holds and stores a new string, read
//    with Marshal.PtrToStringAnsi and freed with Marshal.FreeBSTR.
//
// The DLL must match the process: Environment.Is64BitProcess picks the x64
// QorKmu01.dll, else the x86 one. Load it by its full path before the first
// call (see docs/callers.md): these declarations then find it loaded.
using System;
using System.Runtime.InteropServices;
using System.Text;

public static class QorKmu01
{
    // The result codes that QorKmu01.h names, under its names and values.

    // The window exports.
    public const int QOR_OK = 0;
    public const int QOR_BAD_CLASS_PATH = 1;
    public const int QOR_NO_TOP_WINDOW = 2;
    public const int QOR_NO_DESCENDANT = 3;

    // QorSendPasteToClass, beside QOR_OK, 1 and 2.
    public const int QOR_ATTACH_REFUSED = 3;
    public const int QOR_NO_TARGET = 4;
    public const int QOR_NOT_RESPONDING = 5;
    public const int QOR_INPUT_REFUSED = 6;
    public const int QOR_PASTE_BUSY = 7;

    // QorLocateWord and QorLocateLotusWordPro, beside QOR_OK.
    public const int QOR_PROBE_FAILED = 2;

    // HRESULTs of QorGetUserDataPath and QorGetUserDataPathA (the location
    // exports return QOR_E_NO_ANSI_PATH's Win32 code, 1113).
    public const int QOR_E_PATH_TOO_LONG = unchecked((int)0x8007007A);
    public const int QOR_E_NO_ANSI_PATH = unchecked((int)0x80070459);

    // QorIntegrateWord, beside QOR_OK and Win32 error codes.
    public const int QOR_WORD_EMPTY_PROGRAM_PATH = 2;
    public const int QOR_WORD_UNSUPPORTED_FACTOR = 1000;
    public const int QOR_WORD_NO_VERSION = -1;

    // The steps of QorIntegrateLotusWordPro.
    public const int QOR_WORDPRO_EMPTY_PROGRAM_PATH = 1;
    public const int QOR_WORDPRO_NO_WORDPRO_KEY = 2;
    public const int QOR_WORDPRO_NO_RELEASE_KEY = 3;
    public const int QOR_WORDPRO_NO_INSTALLED_PATHS = 4;
    public const int QOR_WORDPRO_NO_SCRIPTS_FOLDER = 6;
    public const int QOR_WORDPRO_SCRIPT_NOT_COPIED = 7;
    public const int QOR_WORDPRO_NO_ICON_FOLDER = 8;
    public const int QOR_WORDPRO_NO_APPLICATION_LIST = 9;
    public const int QOR_WORDPRO_NOT_ENTERED = 10;

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorCopyFile(string fileName, string sourceFolder,
        string destinationFolder);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetTrueVersion(string fileName);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetUserDataPath(
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetUserDataPath(ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetUserDataPathA(StringBuilder buffer, int capacity);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetWindowsLanguage(
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorGetWindowsLanguage(ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorIntegrateLotusWordPro(string programPath, string sourceFolder,
        string applicationName, string scriptName,
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorIntegrateLotusWordPro(string programPath, string sourceFolder,
        string applicationName, string scriptName, ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorIntegrateWord(string wordPath, string sourceFolder, string fileName,
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorIntegrateWord(string wordPath, string sourceFolder, string fileName,
        ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorLocateLotusWordPro(
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorLocateLotusWordPro(ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorLocateWord([MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorLocateWord(ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorQueryClass(string classPath,
        [MarshalAs(UnmanagedType.AnsiBStr)] ref string result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorQueryClass(string classPath, ref IntPtr result);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorQueryClassA(string classPath, StringBuilder buffer, int capacity);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorQueryTitleClass(string title, string classPath);

    [DllImport("QorKmu01.dll", CharSet = CharSet.Ansi,
        CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]
    public static extern int QorSendPasteToClass(string classPath);
}
