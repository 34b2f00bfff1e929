#pragma once
// Programs that Windows ships, by their full path. Started by a bare name such as "notepad.exe",
// a program is looked for in tarnel's own folder and in the current folder before the system's:
// a file of that name beside tarnel, in a folder the user searches, would be started instead.
#include "framework/cstring.h"

// The folder that pfnGetFolder answers (GetSystemDirectoryW and its kind), a backslash and the
// name; empty when the system gives no folder.
inline CString ProgramIn(UINT(WINAPI* pfnGetFolder)(LPWSTR, UINT), LPCWSTR pszName)
{
    CString strFolder;
    // to a buffer too small the answer is the size needed, the terminating null included
    UINT nSize = pfnGetFolder(nullptr, 0);
    while (nSize > 0)
    {
        UINT nGot = pfnGetFolder(strFolder.GetBuffer(static_cast<int>(nSize)), nSize);
        strFolder.ReleaseBuffer(nGot < nSize ? static_cast<int>(nGot) : 0);
        // a folder that grew meanwhile is asked for again, in a buffer of its new size
        nSize = nGot >= nSize ? nGot : 0;
    }
    if (strFolder.IsEmpty())
        return CString();
    if (strFolder[strFolder.GetLength() - 1] != L'\\')
        strFolder += L'\\';
    return strFolder + pszName;
}

// Notepad's place: <system folder>\name.
inline CString SystemFolderProgram(LPCWSTR pszName)
{
    return ProgramIn(GetSystemDirectoryW, pszName);
}

// How the shared Windows folder is asked for: GetSystemWindowsDirectoryW, unless a test has put
// another in its place.
typedef UINT(WINAPI* GETSYSTEMWINDOWSDIRECTORYW_FN)(LPWSTR, UINT);
extern GETSYSTEMWINDOWSDIRECTORYW_FN g_pfnGetSystemWindowsDirectory;

// Explorer's place: <Windows folder>\name. On a terminal server, GetWindowsDirectoryW answers a
// private folder of the user to a program not marked as aware of it, as tarnel is not; Explorer
// is in the shared one.
inline CString WindowsFolderProgram(LPCWSTR pszName)
{
    return ProgramIn(g_pfnGetSystemWindowsDirectory, pszName);
}
