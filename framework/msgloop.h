#pragma once
// One turn of a message loop, as the modal dialogs' loops and the application's run it. It knows
// both windows and menus, which know nothing of it: the temporary wrappers of either live until
// the turn ends.
#include <windows.h>

// Offers a queued message to PreTranslateMessage of its window and each attached ancestor up to hWndStop.
BOOL AfxPreTranslateMessage(MSG* pMsg, HWND hWndStop);
// The message goes to PreTranslateMessage, then, if none took it, to its window; an exception
// that either lets out is reported, and the loop goes on.
void AfxPumpMessage(MSG* pMsg, HWND hWndStop);
// Frees the temporary objects that FromHandle made, windows' and menus'.
void AfxDeleteTempWindows();
