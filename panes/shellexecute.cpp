/*
 * Sends a start request down one of two shell calls, picked by whether a class comes with it, and
 * gives both the same kind of answer, so a caller tests one value whichever call ran.
 */
#include "panes/shellexecute.h"
#include <shellapi.h>

SHELLSTART_FN g_pfnShellExecute = ShellStart;
SHELLEXECUTEEXW_FN g_pfnShellExecuteEx = ::ShellExecuteExW;

HINSTANCE WINAPI ShellStart(HWND hWnd, LPCWSTR pszOperation, LPCWSTR pszFile, LPCWSTR pszParameters,
                            LPCWSTR pszDirectory, INT nShow, LPCWSTR pszClass)
{
    if (!pszClass)
        return ::ShellExecuteW(hWnd, pszOperation, pszFile, pszParameters, pszDirectory, nShow);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // Without this flag the shell ignores lpClass and goes by the extension of lpFile.
    info.fMask = SEE_MASK_CLASSNAME;
    info.hwnd = hWnd;
    info.lpVerb = pszOperation;
    info.lpFile = pszFile;
    info.lpParameters = pszParameters;
    info.lpDirectory = pszDirectory;
    info.nShow = nShow;
    info.lpClass = pszClass;
    g_pfnShellExecuteEx(&info);
    // as ShellExecuteW answers: above 32 for a program started
    return info.hInstApp;
}
