#pragma once
// The path that another program is handed for a listed file. tarnel reaches every file through
// the \\?\ form, but Notepad, the associated program and Explorer take an ordinary path and let
// Win32 rewrite it: a folder "data." becomes "data", a trailing space is dropped, "nul.txt" is
// the null device, and a path of MAX_PATH characters or more is refused. Such a program must be
// handed a path that reaches the very same file, or nothing.
#include "framework/cstring.h"

// How the short form of a path is asked for: GetShortPathNameW, unless a test has put another
// in its place.
typedef DWORD(WINAPI* GETSHORTPATHNAMEW_FN)(LPCWSTR, LPWSTR, DWORD);
extern GETSHORTPATHNAMEW_FN g_pfnGetShortPathName;

// How the kind of a drive is asked for (a drive mapped to a share is DRIVE_REMOTE): GetDriveTypeW,
// unless a test has put another in its place.
typedef UINT(WINAPI* GETDRIVETYPEW_FN)(LPCWSTR);
extern GETDRIVETYPEW_FN g_pfnGetDriveType;

// True when Win32 reads the last step of the path as a device (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, CONIN$, CONOUT$), with or without an extension, in any case, trailing
// dots and spaces ignored.
bool IsDeviceName(LPCWSTR pszPath);

// For a file's ordinary full path: the path itself when Win32 leaves it as it is; else a short
// form that is short enough and reaches the same file: the short form of the folder and the
// file's own name, or that of the whole path; else false, and no program can be handed the file.
// A path on a share (a network path, or one on a drive mapped to a share) that Win32 would rewrite
// is refused from the path alone: the share is not asked for short names, nor can its files'
// identities be trusted to tell "data.\x" from "data\x".
bool GetHandoverPath(const CString& strFullPath, CString& strHanded);

// For the shell, which chooses the program by the extension of the path it is given: the path as
// GetHandoverPath gives it, and strClass empty when that path's extension is the file's own. A
// short name keeps three letters of it ("report.docx" is "REPORT~1.DOC"): where only such a form
// reaches the file, strClass is the file's own extension, the class by which the shell is to
// choose instead. False, and nothing may be started, when the file's name has no extension of
// its own ("notes.hta." has none; its short form "NOTES~1.HTA" one that runs a program) or no
// program opens its class.
bool GetShellHandover(const CString& strFullPath, CString& strHanded, CString& strClass);

// The extension by which the shell chooses a program for a path, its dot included, as the shell
// finds it (PathFindExtensionW) in the last step: from the last dot, unless a space follows it
// ("report.docx " has none); empty for none, and for a step that ends in a dot.
CString ShellExtensionOf(LPCWSTR pszPath);

// Whether the shell reads the same extension in the last step of both paths, letters compared
// without case; two paths with none have the same.
bool HasSameExtension(LPCWSTR pszPath, LPCWSTR pszOther);

// Whether the shell has a program that opens a file of this class (an extension such as
// ".docx"): its "open" verb has a command, or names the object that carries it out.
bool HasOpenProgram(LPCWSTR pszClass);
