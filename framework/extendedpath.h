#pragma once
// Paths as the file system spells them. Win32 rewrites an ordinary path before it reaches
// the file system: it refuses one of MAX_PATH characters or more, drops a trailing dot or
// space from a name ("notes." opens "notes"), and takes names such as "nul.txt" or
// "com1.txt" for devices. The \\?\ form is handed on unchanged, so every file and folder is
// reached by the name it has, at any depth. The user never sees that form.
#include "framework/cstring.h"

// The \\?\ form of a path: "C:\a" gives "\\?\C:\a", "\\server\share\a" gives
// "\\?\UNC\server\share\a". A path in that form already is returned as it is; a relative
// path, or one with "." or ".." steps or forward slashes, is made whole by the system first.
CString ToExtendedPath(LPCWSTR pszPath);

// The ordinary form of a path that may be in the \\?\ form: what a user reads.
CString FromExtendedPath(LPCWSTR pszPath);

// "X:\...": a path from the root of a drive.
bool IsDrivePath(LPCWSTR pszPath);
// "\\server\share\...": a network path, none of the \\?\ and \\.\ forms.
bool IsNetworkPath(LPCWSTR pszPath);

// What Win32 makes of a path before the file system sees it (GetFullPathNameW), however long:
// the current folder's put before a relative one, "." and ".." steps resolved, and a trailing
// dot or space of its last step dropped; empty when the system makes nothing of it.
CString FullPathName(LPCWSTR pszPath);

// The full file name of a module (the program for null), however long, in its ordinary form.
CString GetModulePath(HMODULE hModule = nullptr, DWORD nFirstTry = MAX_PATH + 1);
