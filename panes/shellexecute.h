#pragma once
// How the results pane starts other programs: ShellStart, unless a test has put a recorder in
// its place.
#include <windows.h>
#include <shellapi.h>

typedef HINSTANCE(WINAPI* SHELLSTART_FN)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT, LPCWSTR);
extern SHELLSTART_FN g_pfnShellExecute;

// How ShellStart hands a file to the shell with a class: ShellExecuteExW, unless a test has put a
// recorder in its place.
typedef BOOL(WINAPI* SHELLEXECUTEEXW_FN)(SHELLEXECUTEINFOW*);
extern SHELLEXECUTEEXW_FN g_pfnShellExecuteEx;

// ShellExecuteW with its arguments; given a class (pszClass, an extension such as ".docx"),
// ShellExecuteExW, which then chooses the program by that class instead of by the extension of
// the file it is given, and says in a box of its own, owned by hWnd, why a program did not start.
HINSTANCE WINAPI ShellStart(HWND hWnd, LPCWSTR pszOperation, LPCWSTR pszFile, LPCWSTR pszParameters,
                            LPCWSTR pszDirectory, INT nShow, LPCWSTR pszClass);
