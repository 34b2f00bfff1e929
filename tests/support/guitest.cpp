#include "guitest.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

CRect RectInParent(HWND hChild)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    HWND hParent = ::GetParent(hChild);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

CRect ScreenRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

std::wstring WindowText(HWND hWnd)
{
    int n = GetWindowTextLengthW(hWnd);
    std::wstring text(n + 1, L'\0');
    // WM_GETTEXT reads the text of any control, unlike GetWindowText
    LRESULT got = SendMessageW(hWnd, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got);
    return text;
}

std::wstring ClassName(HWND hWnd)
{
    wchar_t name[256] = {};
    GetClassNameW(hWnd, name, 256);
    return name;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

namespace {
const std::function<void()>* s_pOnModal = nullptr;
bool s_bRan = false;
std::vector<HWND> s_windowsBefore;  // this thread's top-level windows before the action
std::exception_ptr s_failure;       // what onModal threw, for the test once the loop has ended

BOOL CALLBACK AddWindow(HWND h, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Ends the modal loop that a failed onModal left running: its menu, or the windows that the
// action opened, whose loop ends when they are gone.
void CloseWhatTheActionOpened()
{
    EndMenu();
    for (HWND h : ThreadWindows())
        if (std::find(s_windowsBefore.begin(), s_windowsBefore.end(), h) == s_windowsBefore.end() &&
            ClassName(h) != L"#32768")
            DestroyWindow(h);
}

void CALLBACK ModalTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    KillTimer(nullptr, idEvent);
    if (s_pOnModal && !s_bRan)
    {
        s_bRan = true;
        const bool bFailedBefore = testing::Test::HasFatalFailure();
        // nothing may be thrown through the system's code that called this
        try
        {
            (*s_pOnModal)();
        }
        catch (...)
        {
            s_failure = std::current_exception();
        }
        if (s_failure || (!bFailedBefore && testing::Test::HasFatalFailure()))
            CloseWhatTheActionOpened();
    }
}
} // namespace

bool WhileModal(const std::function<void()>& action, const std::function<void()>& onModal)
{
    s_pOnModal = &onModal;
    s_bRan = false;
    s_windowsBefore = ThreadWindows();
    s_failure = nullptr;
    UINT_PTR id = SetTimer(nullptr, 0, 30, ModalTimerProc);
    action();
    KillTimer(nullptr, id);
    s_pOnModal = nullptr;
    if (s_failure)
        std::rethrow_exception(std::exchange(s_failure, nullptr));
    return s_bRan;
}

namespace {
struct CaptionSearch
{
    LPCWSTR caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND h, LPARAM lp)
{
    CaptionSearch* s = reinterpret_cast<CaptionSearch*>(lp);
    if (IsWindowVisible(h) && WindowText(h) == s->caption)
    {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND FindThreadWindow(LPCWSTR caption)
{
    CaptionSearch search = { caption, nullptr };
    EnumThreadWindows(GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
