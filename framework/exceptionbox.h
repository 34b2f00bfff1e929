#pragma once
// What becomes of an exception that a handler lets out. Wherever Windows calls into the program
// (the window and dialog procedures, the creation hook) and in the message loops, the framework
// catches it and says so in the application's message box, and the program goes on: an
// exception must not unwind into the system, which would end the program or leave a window
// half-changed.
#include <windows.h>

// Reports the exception being handled: out of memory in plain words, the framework's own
// exceptions with their message, anything else as an internal error. While its box shows, the
// program's windows go on handling messages; an exception among them is not reported in a box
// of its own. Call only inside a catch block; never throws.
void AfxReportException();

// Reports the exception being handled and returns what the window procedure answers instead:
// creation fails at WM_NCCREATE and WM_CREATE, and a WM_PAINT counts as done, for the system
// would ask for it again at once. Call only inside a catch block; never throws.
LRESULT AfxProcessWndProcException(HWND hWnd, UINT message);
