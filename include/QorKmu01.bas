Attribute VB_Name = "QorKmu01"
' QorKmu01.dll: declarations for Visual Basic.
'
' Text arguments are passed ByVal As String (ANSI). The result string is the
' last parameter, ByRef As String: the DLL frees what it holds and stores a
' new string of the text's ANSI bytes, empty after a failure. Capacities are
' in bytes, As Long; a caller buffer is a String of that many characters,
' e.g. Space$(256), read up to its first Chr$(0).
' Every function returns a Long: 0 for success (QorGetTrueVersion: the
' version number), else a code listed in QorKmu01.h; each code that the
' header names is a constant below under the same name.
'
' VBA 7 (Office 2010 and later) reads the PtrSafe declarations, older hosts
' (VBA 6, Visual Basic 6) the others; both take the same types, since no
' parameter is a pointer-sized number. The DLL must match the host: a
' 64-bit Office loads the x64 QorKmu01.dll, a 32-bit Office and Visual
' Basic 6 the x86 one.
Option Explicit

' The result codes that QorKmu01.h names, under its names and values.

' The window exports.
Public Const QOR_OK As Long = 0
Public Const QOR_BAD_CLASS_PATH As Long = 1
Public Const QOR_NO_TOP_WINDOW As Long = 2
Public Const QOR_NO_DESCENDANT As Long = 3

' QorSendPasteToClass, beside QOR_OK, 1 and 2.
Public Const QOR_ATTACH_REFUSED As Long = 3
Public Const QOR_NO_TARGET As Long = 4
Public Const QOR_NOT_RESPONDING As Long = 5
Public Const QOR_INPUT_REFUSED As Long = 6
Public Const QOR_PASTE_BUSY As Long = 7

' QorLocateWord and QorLocateLotusWordPro, beside QOR_OK.
Public Const QOR_PROBE_FAILED As Long = 2

' HRESULTs of QorGetUserDataPath and QorGetUserDataPathA (the location
' exports return QOR_E_NO_ANSI_PATH's Win32 code, 1113).
Public Const QOR_E_PATH_TOO_LONG As Long = &H8007007A
Public Const QOR_E_NO_ANSI_PATH As Long = &H80070459

' QorIntegrateWord, beside QOR_OK and Win32 error codes.
Public Const QOR_WORD_EMPTY_PROGRAM_PATH As Long = 2
Public Const QOR_WORD_UNSUPPORTED_FACTOR As Long = 1000
Public Const QOR_WORD_NO_VERSION As Long = -1

' The steps of QorIntegrateLotusWordPro.
Public Const QOR_WORDPRO_EMPTY_PROGRAM_PATH As Long = 1
Public Const QOR_WORDPRO_NO_WORDPRO_KEY As Long = 2
Public Const QOR_WORDPRO_NO_RELEASE_KEY As Long = 3
Public Const QOR_WORDPRO_NO_INSTALLED_PATHS As Long = 4
Public Const QOR_WORDPRO_NO_SCRIPTS_FOLDER As Long = 6
Public Const QOR_WORDPRO_SCRIPT_NOT_COPIED As Long = 7
Public Const QOR_WORDPRO_NO_ICON_FOLDER As Long = 8
Public Const QOR_WORDPRO_NO_APPLICATION_LIST As Long = 9
Public Const QOR_WORDPRO_NOT_ENTERED As Long = 10

#If VBA7 Then

Public Declare PtrSafe Function QorCopyFile Lib "QorKmu01.dll" _
    (ByVal fileName As String, ByVal sourceFolder As String, _
     ByVal destinationFolder As String) As Long

Public Declare PtrSafe Function QorGetTrueVersion Lib "QorKmu01.dll" _
    (ByVal fileName As String) As Long

Public Declare PtrSafe Function QorGetUserDataPath Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare PtrSafe Function QorGetUserDataPathA Lib "QorKmu01.dll" _
    (ByVal buffer As String, ByVal capacity As Long) As Long

Public Declare PtrSafe Function QorGetWindowsLanguage Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare PtrSafe Function QorIntegrateLotusWordPro Lib "QorKmu01.dll" _
    (ByVal programPath As String, ByVal sourceFolder As String, _
     ByVal applicationName As String, ByVal scriptName As String, _
     ByRef result As String) As Long

Public Declare PtrSafe Function QorIntegrateWord Lib "QorKmu01.dll" _
    (ByVal wordPath As String, ByVal sourceFolder As String, _
     ByVal fileName As String, ByRef result As String) As Long

Public Declare PtrSafe Function QorLocateLotusWordPro Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare PtrSafe Function QorLocateWord Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare PtrSafe Function QorQueryClass Lib "QorKmu01.dll" _
    (ByVal classPath As String, ByRef result As String) As Long

Public Declare PtrSafe Function QorQueryClassA Lib "QorKmu01.dll" _
    (ByVal classPath As String, ByVal buffer As String, _
     ByVal capacity As Long) As Long

Public Declare PtrSafe Function QorQueryTitleClass Lib "QorKmu01.dll" _
    (ByVal title As String, ByVal classPath As String) As Long

Public Declare PtrSafe Function QorSendPasteToClass Lib "QorKmu01.dll" _
    (ByVal classPath As String) As Long

#Else

Public Declare Function QorCopyFile Lib "QorKmu01.dll" _
    (ByVal fileName As String, ByVal sourceFolder As String, _
     ByVal destinationFolder As String) As Long

Public Declare Function QorGetTrueVersion Lib "QorKmu01.dll" _
    (ByVal fileName As String) As Long

Public Declare Function QorGetUserDataPath Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare Function QorGetUserDataPathA Lib "QorKmu01.dll" _
    (ByVal buffer As String, ByVal capacity As Long) As Long

Public Declare Function QorGetWindowsLanguage Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare Function QorIntegrateLotusWordPro Lib "QorKmu01.dll" _
    (ByVal programPath As String, ByVal sourceFolder As String, _
     ByVal applicationName As String, ByVal scriptName As String, _
     ByRef result As String) As Long

Public Declare Function QorIntegrateWord Lib "QorKmu01.dll" _
    (ByVal wordPath As String, ByVal sourceFolder As String, _
     ByVal fileName As String, ByRef result As String) As Long

Public Declare Function QorLocateLotusWordPro Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare Function QorLocateWord Lib "QorKmu01.dll" _
    (ByRef result As String) As Long

Public Declare Function QorQueryClass Lib "QorKmu01.dll" _
    (ByVal classPath As String, ByRef result As String) As Long

Public Declare Function QorQueryClassA Lib "QorKmu01.dll" _
    (ByVal classPath As String, ByVal buffer As String, _
     ByVal capacity As Long) As Long

Public Declare Function QorQueryTitleClass Lib "QorKmu01.dll" _
    (ByVal title As String, ByVal classPath As String) As Long

Public Declare Function QorSendPasteToClass Lib "QorKmu01.dll" _
    (ByVal classPath As String) As Long

#End If
