#pragma once
// Helpers for tests that drive real windows in process.
#include "framework/wnd.h"
#include <functional>
#include <string>

// A child's window rectangle in its parent's client coordinates.
CRect RectInParent(HWND hChild);
// A window rectangle in screen coordinates.
CRect ScreenRect(HWND hWnd);
std::wstring WindowText(HWND hWnd);
std::wstring ClassName(HWND hWnd);

// Lets queued and posted messages run, as the program's message loop would.
void PumpMessages();

// Runs action while a modal loop (a dialog box or a menu) is expected to start;
// onModal runs inside that loop, once, on the first timer tick, and must end it.
// When onModal fails fatally, the menu and the windows that action opened are closed, so that
// the loop ends at once, and the failure then ends the test. Returns false when onModal never ran.
bool WhileModal(const std::function<void()>& action, const std::function<void()>& onModal);

// The visible top-level window of this thread whose caption is the given text, or null.
HWND FindThreadWindow(LPCWSTR caption);

// Readable rectangles in failure messages.
#include <ostream>
inline void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << ")-(" << rc.right << "," << rc.bottom << ") " << rc.Width() << "x" << rc.Height();
}
