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

// True when Win32 reads the last step of the path as a device (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, CONIN$, CONOUT$), with or without an extension, in any case, trailing
// dots and spaces ignored.
bool IsDeviceName(LPCWSTR pszPath);

// For a file's ordinary full path: the path itself when Win32 leaves it as it is; else a short
// form that is short enough and reaches the same file: the short form of the folder and the
// file's own name, or that of the whole path; else false, and no program can be handed the file.
// bForShell: the path goes to the shell, which chooses the program by the path's extension; a
// short name keeps three letters of it ("notes.htaccess " is "NOTE~2KA.HTA" in short, an HTML
// application), so only a path whose extension is the file's own will do.
bool GetHandoverPath(const CString& strFullPath, CString& strHanded, bool bForShell = false);

// Whether the shell reads the same extension in the last step of both paths: the text from its
// last dot on, letters compared without case; a step without a dot, or ending in one, has none.
bool HasSameExtension(LPCWSTR pszPath, LPCWSTR pszOther);
