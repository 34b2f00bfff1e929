#include "framework/visualmanager.h"
#include "framework/systemlibrary.h"
#include <memory>
#include <uxtheme.h>
#include <vsstyle.h>

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)

namespace {

// The user-interface thread alone draws, so the manager needs no lock.
std::unique_ptr<CMFCVisualManager>& Instance()
{
    static std::unique_ptr<CMFCVisualManager> s_pManager;
    return s_pManager;
}

const UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The theme calls, from the system's uxtheme.dll: it is not one of the libraries Windows always
// takes from the system folder, so an import of it would load a copy lying beside tarnel.
struct CThemeApi
{
    decltype(&::OpenThemeData) pfnOpen = nullptr;
    decltype(&::CloseThemeData) pfnClose = nullptr;
    decltype(&::IsThemeBackgroundPartiallyTransparent) pfnIsPartlyTransparent = nullptr;
    decltype(&::DrawThemeParentBackground) pfnDrawParentBackground = nullptr;
    decltype(&::DrawThemeBackground) pfnDrawBackground = nullptr;
    decltype(&::DrawThemeText) pfnDrawText = nullptr;

    CThemeApi()
    {
        HMODULE hModule = LoadSystemLibrary(L"uxtheme.dll");
        if (!hModule)
            return;
        Find(hModule, "OpenThemeData", pfnOpen);
        Find(hModule, "CloseThemeData", pfnClose);
        Find(hModule, "IsThemeBackgroundPartiallyTransparent", pfnIsPartlyTransparent);
        Find(hModule, "DrawThemeParentBackground", pfnDrawParentBackground);
        Find(hModule, "DrawThemeBackground", pfnDrawBackground);
        Find(hModule, "DrawThemeText", pfnDrawText);
        // all or nothing: without one of them the buttons are drawn the classic way
        if (!pfnOpen || !pfnClose || !pfnIsPartlyTransparent || !pfnDrawParentBackground || !pfnDrawBackground ||
            !pfnDrawText)
            pfnOpen = nullptr;
    }

    template <class Fn>
    static void Find(HMODULE hModule, const char* pszName, Fn& pfn)
    {
        pfn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
    }
};

const CThemeApi& ThemeApi()
{
    static const CThemeApi s_api;
    return s_api;
}

// The button theme of a window for one drawing call; null when theming is off.
class CButtonTheme
{
public:
    explicit CButtonTheme(HWND hWnd)
        : m_hTheme(ThemeApi().pfnOpen ? ThemeApi().pfnOpen(hWnd, L"BUTTON") : nullptr)
    {
    }
    ~CButtonTheme()
    {
        if (m_hTheme)
            ThemeApi().pfnClose(m_hTheme);
    }
    CButtonTheme(const CButtonTheme&) = delete;
    CButtonTheme& operator=(const CButtonTheme&) = delete;

    HTHEME m_hTheme;
};

int PushButtonThemeState(CMFCVisualManager::ButtonState state)
{
    switch (state)
    {
    case CMFCVisualManager::stateHot: return PBS_HOT;
    case CMFCVisualManager::statePressed: return PBS_PRESSED;
    case CMFCVisualManager::stateDisabled: return PBS_DISABLED;
    case CMFCVisualManager::stateDefaulted: return PBS_DEFAULTED;
    case CMFCVisualManager::stateNormal: break;
    }
    return PBS_NORMAL;
}

} // namespace

void CMFCVisualManager::SetDefaultManager(const CRuntimeClass* pRTI)
{
    std::unique_ptr<CObject> pObject(pRTI ? pRTI->CreateObject() : nullptr);
    // a class that is no manager leaves the process with the plain one
    if (pObject && !pObject->IsKindOf(RUNTIME_CLASS(CMFCVisualManager)))
        pObject.reset();
    Instance().reset(static_cast<CMFCVisualManager*>(pObject.release()));
}

CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    if (!Instance())
        Instance().reset(new CMFCVisualManager);
    return Instance().get();
}

void CMFCVisualManager::OnDrawPushButtonFace(HWND, HDC hDC, const CRect& rect, ButtonState state)
{
    CRect rc = rect;
    if (state == stateDefaulted)
    {
        // the classic default button wears a dark outer frame
        FrameRect(hDC, rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(rc, -1, -1);
    }
    UINT flags = DFCS_BUTTONPUSH;
    if (state == statePressed)
        flags |= DFCS_PUSHED;
    if (state == stateDisabled)
        flags |= DFCS_INACTIVE;
    DrawFrameControl(hDC, rc, DFC_BUTTON, flags);
}

void CMFCVisualManager::OnDrawPushButtonText(HWND, HDC hDC, const CRect& rect, LPCWSTR lpszText, ButtonState state)
{
    CRect rc = rect;
    int nOldMode = SetBkMode(hDC, TRANSPARENT);
    COLORREF crOld = SetTextColor(hDC, GetSysColor(state == stateDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(hDC, lpszText, -1, rc, kTextFormat);
    SetTextColor(hDC, crOld);
    SetBkMode(hDC, nOldMode);
}

void CMFCVisualManager::OnDrawMenuArrow(HDC hDC, const CRect& rect, BOOL bRight, ButtonState state)
{
    // drawn row by row so that the glyph has the same pixels at every size of button
    CSize size = GetMenuArrowSize();
    HBRUSH hBrush = GetSysColorBrush(state == stateDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    int nRows = (size.cx + 1) / 2;
    int w = bRight ? nRows : size.cx;
    int h = bRight ? size.cx : nRows;
    int x = rect.left + (rect.Width() - w) / 2;
    int y = rect.top + (rect.Height() - h) / 2;
    for (int i = 0; i < nRows; ++i)
    {
        CRect row = bRight ? CRect(x + i, y + i, x + i + 1, y + h - i) : CRect(x + i, y + i, x + w - i, y + i + 1);
        FillRect(hDC, row, hBrush);
    }
}

void CMFCVisualManager::OnDrawFocusRect(HWND, HDC hDC, const CRect& rect)
{
    CRect rc = rect;
    InflateRect(rc, -3, -3);
    DrawFocusRect(hDC, rc);
}

CSize CMFCVisualManager::GetMenuArrowSize() const
{
    return CSize(7, 4);
}

void CMFCVisualManagerWindows::OnDrawPushButtonFace(HWND hWnd, HDC hDC, const CRect& rect, ButtonState state)
{
    CButtonTheme theme(hWnd);
    if (!theme.m_hTheme)
        return CMFCVisualManager::OnDrawPushButtonFace(hWnd, hDC, rect, state);
    int nState = PushButtonThemeState(state);
    CRect rc = rect;
    // the rounded corners show what lies under the button
    if (ThemeApi().pfnIsPartlyTransparent(theme.m_hTheme, BP_PUSHBUTTON, nState))
        ThemeApi().pfnDrawParentBackground(hWnd, hDC, rc);
    ThemeApi().pfnDrawBackground(theme.m_hTheme, hDC, BP_PUSHBUTTON, nState, rc, nullptr);
}

void CMFCVisualManagerWindows::OnDrawPushButtonText(HWND hWnd, HDC hDC, const CRect& rect, LPCWSTR lpszText,
                                                    ButtonState state)
{
    CButtonTheme theme(hWnd);
    if (!theme.m_hTheme)
        return CMFCVisualManager::OnDrawPushButtonText(hWnd, hDC, rect, lpszText, state);
    ThemeApi().pfnDrawText(theme.m_hTheme, hDC, BP_PUSHBUTTON, PushButtonThemeState(state), lpszText, -1, kTextFormat, 0,
                           rect);
}
