#pragma once
// The application's message box, titled with the application's name.
#include <windows.h>

// Owned by the active window.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Owned by hOwner, which it keeps disabled while it shows.
int AfxMessageBox(HWND hOwner, LPCWSTR lpszText, UINT nType = MB_OK);

// The application's name: the executable's file name without its extension,
// unless the application object names itself.
LPCWSTR AfxGetAppName();
void AfxSetAppName(LPCWSTR pszName);

// Lets a test see each box (its owner, text, caption and type) instead of a window that waits
// for a click. The hook's result stands for the button pressed. Returns the previous hook.
typedef int (*AFX_MSGBOX_HOOK)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook);
