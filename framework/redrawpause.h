#pragma once
// Many changes to a window, one picture: its redrawing is held off while the object lives, and
// turned on again with one repaint however the changes end, by an exception too. A window that
// is not shown is left alone, for turning its redrawing on would show it.
#include "framework/wnd.h"

class CRedrawPause
{
public:
    explicit CRedrawPause(CWnd& wnd)
        : m_hWnd(wnd.m_hWnd), m_bPaused((::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0)
    {
        if (m_bPaused)
            ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    ~CRedrawPause()
    {
        if (m_bPaused)
        {
            ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
    }
    CRedrawPause(const CRedrawPause&) = delete;
    CRedrawPause& operator=(const CRedrawPause&) = delete;

private:
    HWND m_hWnd;
    bool m_bPaused;
};
