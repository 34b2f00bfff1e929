#pragma once
// How the results pane starts other programs: ShellExecuteW, unless a test has put a
// recorder in its place.
#include <windows.h>

typedef HINSTANCE(WINAPI* SHELLEXECUTEW_FN)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
extern SHELLEXECUTEW_FN g_pfnShellExecute;
