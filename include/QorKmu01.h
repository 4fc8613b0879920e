/*
 * QorKmu01.h - the exported interface of QorKmu01.dll.
 *
 * Every export is __stdcall under its plain name (see QorKmu01.def for the
 * ordinals) and returns a signed 32-bit result. Text is ANSI, zero-terminated
 * and read only; a null text pointer is taken as the empty text.
 *
 * Text comes back in one of two forms:
 *  - a result string: the address of the caller's BSTR slot (which may hold
 *    a null string). The export frees what the slot holds and stores a new
 *    string holding the text's ANSI bytes unchanged (SysStringByteLen is the
 *    text's length); the caller owns it and frees it with SysFreeString.
 *    The slot is set to an empty string first, so after a failure it never
 *    holds an earlier call's text.
 *  - a caller buffer: a char array and its capacity in bytes. The library
 *    never writes more than capacity bytes, and never allocates for it.
 *
 * Result codes: 0 is success; small positive numbers name the step that
 * failed (per export, listed below: the same number means different things
 * in different exports); some exports pass a Win32 error code or an HRESULT
 * through unchanged. Every code an export makes itself has a name here.
 */
#ifndef QORKMU01_H
#define QORKMU01_H

/* The version of the DLL that this header describes, as its version
   resource states it: the numeric file and product version, and the text
   of FileVersion and ProductVersion. */
#define QORKMU01_VERSION_MAJOR    1
#define QORKMU01_VERSION_MINOR    0
#define QORKMU01_VERSION_BUILD    2
#define QORKMU01_VERSION_REVISION 1
#define QORKMU01_VERSION_TEXT     "1, 0, 2, 1"

/* The resource compiler reads the version alone. */
#ifndef RC_INVOKED

#include <windows.h>
#include <oleauto.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the window exports. */
#define QOR_OK               0 /* the call did its work */
#define QOR_BAD_CLASS_PATH   1 /* class path empty or beginning with a comma */
#define QOR_NO_TOP_WINDOW    2 /* no top-level window of the class (and title) */
#define QOR_NO_DESCENDANT    3 /* no descendant matched a descendant class */

/* Result codes of QorSendPasteToClass beside QOR_OK, 1 and 2. */
#define QOR_ATTACH_REFUSED   3 /* the system refused to attach to the target's input */
#define QOR_NO_TARGET        4 /* no target window was left after the lookups */
#define QOR_NOT_RESPONDING   5 /* the target does not respond: its thread did not
                                  handle a message within a second, or the
                                  system counts it hung */
#define QOR_INPUT_REFUSED    6 /* the target does not accept input from this
                                  process (one of a higher integrity level) */
#define QOR_PASTE_BUSY       7 /* another paste of the session did not finish
                                  within two seconds: nothing posted */

/* Result code of QorLocateWord and QorLocateLotusWordPro beside QOR_OK. */
#define QOR_PROBE_FAILED     2 /* the probe file could not be made in the temp folder */

/* Failure of QorGetUserDataPath and QorGetUserDataPathA beside the shell's
   own HRESULTs: HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), a folder
   path too long for the library's 256-byte path buffers. */
#define QOR_E_PATH_TOO_LONG  ((LONG)0x8007007AL)

/* A path that the system gave holds characters that the ANSI code page
   cannot spell, and it has no short (8.3) name to stand in for it:
   HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION) from QorGetUserDataPath
   and QorGetUserDataPathA, ERROR_NO_UNICODE_TRANSLATION (1113) from
   QorLocateWord and QorLocateLotusWordPro. Such a path is otherwise handed
   back by its short name, which is ASCII and names the same folder. */
#define QOR_E_NO_ANSI_PATH   ((LONG)0x80070459L)

/* Result codes of QorIntegrateWord beside QOR_OK and Win32 error codes. */
#define QOR_WORD_EMPTY_PROGRAM_PATH 2    /* the Word program path was empty */
#define QOR_WORD_UNSUPPORTED_FACTOR 1000 /* a version below 7, times this */
#define QOR_WORD_NO_VERSION ((LONG)-1)   /* no version could be read: nothing done */

/* Steps of QorIntegrateLotusWordPro: the code returned and the step of the
   report's error entry. */
#define QOR_WORDPRO_EMPTY_PROGRAM_PATH  1  /* the program path was empty */
#define QOR_WORDPRO_NO_WORDPRO_KEY      2  /* HKCU\Software\Lotus\WordPro */
#define QOR_WORDPRO_NO_RELEASE_KEY      3  /* its subkey 97.0 */
#define QOR_WORDPRO_NO_INSTALLED_PATHS  4  /* lwpuser.ini\InstalledPaths */
#define QOR_WORDPRO_NO_SCRIPTS_FOLDER   6  /* LWPSCRIPTSDIR missing, not REG_SZ, no folder */
#define QOR_WORDPRO_SCRIPT_NOT_COPIED   7  /* the script copy failed */
#define QOR_WORDPRO_NO_ICON_FOLDER      8  /* LWPICONDIR missing, not REG_SZ, no folder */
#define QOR_WORDPRO_NO_APPLICATION_LIST 9  /* lwpuser.ini\AutoApplication */
#define QOR_WORDPRO_NOT_ENTERED         10 /* the list not read or not written */

/*
 * Class paths name a window by class names alone: "Top", "Top,Child" or,
 * for QorQueryClassA and QorQueryClass, "Top,Child,Grandchild". The comma is
 * the only separator (no quoting, no trimming); each name is cut to 99
 * characters. A descendant is any window below its parent at any depth; the
 * first one in the system's enumeration order whose class equals the name
 * (case significant) is taken. Only the first top-level window of the class
 * is searched. An empty name after a comma means that level is absent.
 * QorQueryTitleClass takes everything after the first comma, further commas
 * included, as one descendant class.
 */

/*
 * QorQueryClassA (ordinal 11)
 *  In:  classPath  window to read, as a class path.
 *       buffer     receives the window's text, cut to capacity - 1 characters
 *                  and terminated.
 *       capacity   size of buffer in bytes. With 0 or less, or a null
 *                  buffer, nothing is written and the code is still 0.
 *  Returns QOR_OK (text read; a failed read leaves an empty text),
 *          QOR_BAD_CLASS_PATH, QOR_NO_TOP_WINDOW, QOR_NO_DESCENDANT.
 *          On codes 1 to 3 the buffer is untouched.
 */
LONG __stdcall QorQueryClassA(LPCSTR classPath, LPSTR buffer, LONG capacity);

/*
 * QorQueryClass (ordinal 10)
 *  In:  classPath  as for QorQueryClassA.
 *  Out: result     the window's text, cut to 255 characters; an empty string
 *                  on every code but QOR_OK.
 *  Returns the codes of QorQueryClassA.
 */
LONG __stdcall QorQueryClass(LPCSTR classPath, BSTR *result);

/*
 * QorQueryTitleClass (ordinal 12)
 *  In:  title      title of the top-level window; empty: any title.
 *       classPath  top-level class, then optionally ",descendant class".
 *  Returns QOR_OK (the window, and the descendant when one is named, exist),
 *          QOR_BAD_CLASS_PATH, QOR_NO_TOP_WINDOW, QOR_NO_DESCENDANT.
 *  Nothing is handed back but the code.
 */
LONG __stdcall QorQueryTitleClass(LPCSTR title, LPCSTR classPath);

/*
 * QorSendPasteToClass (ordinal 13)
 *  In:  classPath  top-level class, then optionally ",descendant class"
 *                  (everything after the first comma, commas included).
 *  Posts the keystrokes of Ctrl+V (Ctrl down, V down, V up, Ctrl up) to the
 *  descendant of that class or, when there is no descendant class or none
 *  matches, to the top-level window itself. For the time of the call the
 *  calling thread's input is attached to the target thread's: the focus
 *  goes to the top-level window, and the shared keyboard state shows Ctrl
 *  down from before the V key-down until after the Ctrl key-up; then the
 *  state read at the start is written back with Ctrl up. A target that is
 *  not shown is given the focus first, and the windows are looked up again.
 *  Before each attach the target's thread must answer a message within a
 *  second: a program that is busy for a moment still gets its paste, one
 *  that hangs gets none. The pastes of the user's session, in every
 *  process and of both bitnesses, take turns from that check before the
 *  keys to the detach after them, so that one call's Ctrl up never lands
 *  under another's V; a call waits up to two seconds for its turn.
 *  Blocks for 30 ms, 40 ms when the target was not shown, plus the time the
 *  target takes to answer (at most a second before each attach) and the
 *  wait for the turn; the clipboard is not touched and whether the target
 *  pasted is not known.
 *  A window of the calling thread itself gets QOR_ATTACH_REFUSED: the
 *  system attaches no thread to its own input.
 *  Returns QOR_OK (keystrokes posted), QOR_BAD_CLASS_PATH, QOR_NO_TOP_WINDOW
 *  (also when the top-level window went away during the focusing, or the
 *  target went away before or among the keys), QOR_ATTACH_REFUSED
 *  (nothing posted, keyboard state not written), QOR_NO_TARGET,
 *  QOR_NOT_RESPONDING and QOR_INPUT_REFUSED (nothing posted, no input
 *  attached, keyboard state not written; after the focusing step, the
 *  focus it gave stays), QOR_PASTE_BUSY (the same). The system refuses a
 *  message to a program of a higher integrity level (an elevated word
 *  processor) with error 5: that gives QOR_INPUT_REFUSED, from the answer
 *  check or from the first key posted. When a key is refused, the rest are
 *  not posted and the keyboard state is put back as read. Every attach is
 *  undone before the call returns.
 */
LONG __stdcall QorSendPasteToClass(LPCSTR classPath);

/*
 * QorCopyFile (ordinal 1)
 *  In:  fileName           name of the file; the copy keeps it.
 *       sourceFolder       folder that holds it.
 *       destinationFolder  folder to copy it into (not created).
 *  Copies sourceFolder\fileName to destinationFolder\fileName, replacing a
 *  file of that name; the "\" is always inserted.
 *  Returns 0, or the system's error code of the failed copy as GetLastError
 *  gives it (2 no source file, 3 no destination folder, 5 access denied,
 *  32 the destination is open in another program), or 206
 *  (ERROR_FILENAME_EXCED_RANGE) when a path would pass 255 characters:
 *  nothing is copied then.
 *  The copy keeps the attributes CopyFile gives it, the source's read-only
 *  and hidden ones among them. Windows refuses to replace a read-only or
 *  hidden destination (5): a caller replacing one clears those attributes
 *  first; the installers do so on the copies they make. (Wine run as root
 *  replaces such a file, so the suite cannot show the 5.)
 */
LONG __stdcall QorCopyFile(LPCSTR fileName, LPCSTR sourceFolder, LPCSTR destinationFolder);

/*
 * QorGetTrueVersion (ordinal 2)
 *  In:  fileName  path of a program file; null is accepted.
 *  Returns the leading whole number of the file's product version text (of
 *  its file version text when the product version is missing or empty),
 *  looked up under the file's first translation, then under "040904E4":
 *  "9.0.2720" gives 9; a number past the range of LONG gives LONG_MAX
 *  (LONG_MIN when negative), never a wrapped one. Returns 0 when no number
 *  can be read: a null name, a missing or unreadable file, no version
 *  resource, no Translation value, no version text, or a text that does
 *  not begin with a number.
 */
LONG __stdcall QorGetTrueVersion(LPCSTR fileName);

/*
 * QorGetUserDataPath (ordinal 3)
 *  Out: result  the user's application-data folder followed by one
 *               backslash; empty on failure.
 *  Returns 0, or the failure HRESULT of the shell's folder lookup as it
 *  came (E_FAIL when the folder has no file-system path,
 *  QOR_E_PATH_TOO_LONG when its path is longer than 254 characters,
 *  QOR_E_NO_ANSI_PATH when the ANSI code page cannot spell it and it has
 *  no short name). A folder that the ANSI code page cannot spell comes
 *  back by its short name.
 */
LONG __stdcall QorGetUserDataPath(BSTR *result);

/*
 * QorGetUserDataPathA (ordinal 4)
 *  In:  buffer    receives the folder as QorGetUserDataPath gives it, or an
 *                 empty text on failure.
 *       capacity  size of buffer in bytes; at least 256, the room every
 *                 path of the library needs.
 *  Returns the codes of QorGetUserDataPath; also E_POINTER for a null
 *  buffer (nothing written), and QOR_E_PATH_TOO_LONG for a capacity under
 *  256 (also a negative one), before the folder is looked up: the buffer
 *  then holds an empty text when the capacity is at least 1, and is not
 *  written at all for 0 or less.
 */
LONG __stdcall QorGetUserDataPathA(LPSTR buffer, LONG capacity);

/*
 * QorGetWindowsLanguage (ordinal 5)
 *  Out: result  the language abbreviation of the user's Windows settings
 *               (profile entry intl/sLanguage, such as "enu"; "enu" when the
 *               entry is missing), at most 39 characters; empty on failure.
 *  When the entry is empty, the value sLanguage of
 *  HKEY_CURRENT_USER\Control Panel\International is read instead.
 *  Returns 0, or the Win32 error code of that registry read (2: no such
 *  value; 234: a value that is no terminated text of at most 39
 *  characters).
 */
LONG __stdcall QorGetWindowsLanguage(BSTR *result);

/*
 * QorIntegrateLotusWordPro (ordinal 6)
 *  In:  programPath      Word Pro's program file (only its version is read).
 *       sourceFolder     folder of the add-in's files.
 *       applicationName  file of sourceFolder entered in Word Pro's
 *                        AutoApplication list.
 *       scriptName       file of sourceFolder copied into Word Pro's scripts
 *                        folder.
 *  Out: result           the install report, "Ver=%04X" then " IconDir=%s"
 *                        (Word Pro's icon folder, once it was read) and, on
 *                        a failure from step 2 on, " Err=%d-%X," (step,
 *                        status); empty for 1. Entries stand whole or not
 *                        at all: the icon folder entry is left out when it
 *                        would not fit in 255 characters together with the
 *                        error entry that follows it (the error entry
 *                        always stands).
 *  Works under HKEY_CURRENT_USER\Software\Lotus\WordPro\97.0. Enters
 *  the application's path as "Appl" + one above the greatest number of a
 *  REG_SZ Appl value (or the next number above it whose name no value of
 *  any type holds yet), unless a REG_SZ value of the list holds it already
 *  (in any letter case). Registrations in the user's session take turns
 *  with the list, each waiting at most 5 seconds for the one before it
 *  (mutex Local\QorKmu01.WordPro.AutoApplication), so that none is lost.
 *  A folder text names a folder only when it is not empty, holds no
 *  control character, has no blank at either end and no quotation mark,
 *  and is absolute ("X:\...", "\\server\share...", "\\?\X:\..."): an
 *  LWPSCRIPTSDIR that names none stops at step 6, an LWPICONDIR that names
 *  none counts as not read (step 8).
 *  Returns the step (QOR_WORDPRO_...): 0 done (entered now or found);
 *  1 empty program path; 2 no Software\Lotus\WordPro; 3 no 97.0; 4 no
 *  lwpuser.ini\InstalledPaths; 6 LWPSCRIPTSDIR missing, not REG_SZ or
 *  naming no folder; 7 the script copy failed (also for paths past 255
 *  characters); 8 LWPICONDIR missing, not REG_SZ or naming no folder; 9
 *  the AutoApplication key could not be opened or
 *  created; 10 its values could not be listed (EA: a name of 50 characters
 *  or more, or data past 256 bytes) or written (CE: an application path
 *  past 255 characters; D: no number left above the greatest), or another
 *  registration held the list for longer than the wait (102, WAIT_TIMEOUT).
 *  For 6 to 8 the status is that of closing InstalledPaths.
 *  The script's copy is left without the read-only, hidden and system
 *  attributes that CopyFile gives it from the source, as Windows refuses
 *  to replace a read-only or hidden file (5) at the next registration.
 *  (Wine run as root replaces such a file.)
 */
LONG __stdcall QorIntegrateLotusWordPro(LPCSTR programPath, LPCSTR sourceFolder,
                                        LPCSTR applicationName, LPCSTR scriptName,
                                        BSTR *result);

/*
 * QorIntegrateWord (ordinal 7)
 *  In:  wordPath      Word's program file; its version picks the scheme.
 *       sourceFolder  folder of the add-in file and of KM40.INI.
 *       fileName      the add-in file's name.
 *  Out: result        the install report: "Ver=%04X", then for Word 7 and
 *                     97 one entry per target (" 1:", " 2:", " 3:" for the
 *                     default user, the current user, new users), for Word
 *                     9 and later one entry " v<version>:"; each entry is
 *                     "Install=OK,", "Install=<InUse|NoAcc|><code>," or
 *                     "RegRead=<code>," (codes in hexadecimal). Empty for
 *                     QOR_WORD_EMPTY_PROGRAM_PATH.
 *  Each installation that found its startup folder records it in section
 *  "Microsoft Word" of sourceFolder\KM40.INI ("WllDest1" to "WllDest3",
 *  or "WllDest"). A folder text of the registry (STARTUP-PATH, PROGRAMDIR)
 *  names a folder only when it is not empty, holds no control character,
 *  has no blank at either end and no quotation mark, and is absolute
 *  ("X:\...", "\\server\share...", "\\?\X:\..."); otherwise, and when the
 *  folder joined with the Startup name ends in a blank or holds a quotation
 *  mark, the entry is "RegRead=A1," (ERROR_BAD_PATHNAME), nothing copied
 *  or recorded. A Startup name (Word 9 and later) that is empty or holds a
 *  control character counts as not set; one of more than 59 bytes in the
 *  ANSI code page, or one that would take the joined folder past 255
 *  characters, is left out (never cut): the add-in goes into the Word
 *  folder (or PROGRAMDIR) itself. One that the ANSI code page cannot spell
 *  is used by the short name of the joined folder ("RegRead=459," when it
 *  has none).
 *  Returns QOR_WORD_EMPTY_PROGRAM_PATH (2) for an empty wordPath; for Word
 *  7 and 97, 0 when any target was installed, else the third target's code;
 *  for Word 9 and later the installation's code (0, or the Win32 error code
 *  of the registry read or the copy); QOR_WORD_NO_VERSION (-1) when no
 *  version could be read (a missing file, no version resource: report
 *  "Ver=0000"); for any other version, the version times
 *  QOR_WORD_UNSUPPORTED_FACTOR, held at LONG_MIN for versions below
 *  -2147483, with nothing installed. A version text whose number passes the
 *  range reads as LONG_MAX or LONG_MIN (see QorGetTrueVersion), never as a
 *  smaller number; so 0 always comes with an "Install=OK" entry.
 *  Each copy made is left without the read-only, hidden and system
 *  attributes that CopyFile gives it from the source: Windows refuses to
 *  replace a read-only or hidden file ("Install=NoAcc5") at the next
 *  installation. (Wine run as root replaces such a file.)
 */
LONG __stdcall QorIntegrateWord(LPCSTR wordPath, LPCSTR sourceFolder, LPCSTR fileName,
                                BSTR *result);

/*
 * QorLocateLotusWordPro (ordinal 8), QorLocateWord (ordinal 9)
 *  Out: result  full path of the program that the shell associates with
 *               ".lwp" (".doc") files; empty when there is none, or when its
 *               path is longer than 255 characters; by its short name when
 *               the ANSI code page cannot spell it.
 *  Asks the shell through an empty probe file in the temp folder, made new
 *  for the call: tmpqor + the process's, the thread's and the attempt's
 *  numbers + .lwp (.doc). Whatever is at a name already (a file, a link, a
 *  folder) is left as it is, and the next of 32 names is tried. The probe
 *  is closed before the shell is asked, and deleted afterwards only if it
 *  is still the file the call made. One that another program holds open
 *  without sharing delete is left behind, as is one of a process that ends
 *  during the call: tmpqor*.lwp (tmpqor*.doc) in the temp folder.
 *  Calls may overlap, in threads and processes of either bitness;
 *  the process's current folder is not changed. Returns 0, or
 *  QOR_PROBE_FAILED (2) when the probe file cannot be created, also when
 *  all its names are taken (result empty, nothing left on disk), or
 *  ERROR_NO_UNICODE_TRANSLATION (1113) when the program's path has neither
 *  an ANSI spelling nor a short name (result empty).
 */
LONG __stdcall QorLocateLotusWordPro(BSTR *result);
LONG __stdcall QorLocateWord(BSTR *result);

#ifdef __cplusplus
}
#endif

#endif /* RC_INVOKED */

#endif /* QORKMU01_H */
