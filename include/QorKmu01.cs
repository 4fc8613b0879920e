// QorKmu01.dll: declarations for C# (.NET Framework 4 and later, .NET).
//
// Texts are passed as string (ANSI); a caller buffer is a StringBuilder and
// its capacity in bytes, e.g. new StringBuilder(256) and its Capacity.
// Every function returns an int: 0 for success (QorGetTrueVersion: the
// version number), else the code listed in QorKmu01.h.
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
