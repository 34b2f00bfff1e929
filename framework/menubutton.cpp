#include "framework/menubutton.h"
#include "framework/dialog.h"
#include "framework/exceptionbox.h"
#include <algorithm>
#include <iterator>
#include <string>

IMPLEMENT_DYNAMIC(CMFCMenuButton, CWnd)

namespace {

const wchar_t kClassName[] = L"MfcMenuButton";

// The window's extra bytes: the properties from the template, then the font.
// The template's data arrives before DDX_Control binds the object, so the window keeps it.
const int kPropertiesOffset = 0;
const int kFontOffset = sizeof(LONG_PTR);
const int kExtraBytes = 2 * sizeof(LONG_PTR);

enum PropertyIndex { kOSMenu, kRightArrow, kStayPressed, kDefaultClick, kAutosize };

struct CTemplateProperty
{
    const char* pszKey;
    BOOL CMFCMenuButton::*pMember;
};

// In the order of PropertyIndex.
const CTemplateProperty kProperties[] = {
    { "MFCMenuButton_OSMenu", &CMFCMenuButton::m_bOSMenu },
    { "MFCMenuButton_RightArrow", &CMFCMenuButton::m_bRightArrow },
    { "MFCMenuButton_StayPressed", &CMFCMenuButton::m_bStayPressed },
    { "MFCMenuButton_DefaultClick", &CMFCMenuButton::m_bDefaultClick },
    { "MFCMenuButton_Autosize", &CMFCMenuButton::m_bAutosize },
};

// Per property a value bit and a bit saying the template gave it; kPending until the object took them.
LONG_PTR ValueBit(int index) { return LONG_PTR(1) << index; }
LONG_PTR GivenBit(int index) { return LONG_PTR(1) << (8 + index); }
const LONG_PTR kPending = LONG_PTR(1) << 16;

LRESULT CALLBACK MenuButtonClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A bound object may sit on a window of another class, whose extra bytes mean something else.
bool IsMenuButtonWindow(HWND hWnd)
{
    return GetClassLongPtrW(hWnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(MenuButtonClassProc);
}

LONG_PTR GetStoredProperties(HWND hWnd)
{
    return IsMenuButtonWindow(hWnd) ? GetWindowLongPtrW(hWnd, kPropertiesOffset) : 0;
}

// The text between <key> and </key>; false when the key is missing.
bool FindTagValue(const std::string& text, const std::string& key, std::string& value)
{
    std::string open = "<" + key + ">";
    std::string close = "</" + key + ">";
    size_t begin = text.find(open);
    if (begin == std::string::npos)
        return false;
    begin += open.size();
    size_t end = text.find(close, begin);
    if (end == std::string::npos)
        return false;
    value = text.substr(begin, end - begin);
    return true;
}

// The data is ASCII text such as "<MFCMenuButton_OSMenu>FALSE</MFCMenuButton_OSMenu>...".
LONG_PTR ParseTemplateProperties(const char* pszData)
{
    LONG_PTR flags = kPending;
    std::string text = pszData ? pszData : "";
    for (int i = 0; i < static_cast<int>(std::size(kProperties)); ++i)
    {
        std::string value;
        if (!FindTagValue(text, kProperties[i].pszKey, value))
            continue;
        flags |= GivenBit(i);
        if (value == "TRUE")
            flags |= ValueBit(i);
    }
    return flags;
}

bool IsMenuKey(WPARAM nKey)
{
    return nKey == VK_SPACE || nKey == VK_DOWN || nKey == VK_RETURN;
}

LRESULT DialogCode(LPARAM lParam)
{
    LRESULT code = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    // the dialog would take Enter for its default button and Down for moving the focus
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (pMsg && pMsg->message == WM_KEYDOWN && IsMenuKey(pMsg->wParam))
        code |= DLGC_WANTALLKEYS;
    return code;
}

CRect ArrowZone(const CRect& rcClient)
{
    return CRect(std::max(rcClient.left, rcClient.right - CMFCMenuButton::GetArrowZoneWidth()), rcClient.top,
                 rcClient.right, rcClient.bottom);
}

struct CMenuButtonLook
{
    CMFCVisualManager::ButtonState state;
    bool bFocused;
    BOOL bRightArrow;
};

// The face, the caption left of the arrow zone, the arrow and the focus cue, through the visual manager.
void DrawMenuButton(HWND hWnd, HDC hDC, const CMenuButtonLook& look)
{
    CMFCVisualManager* pManager = CMFCVisualManager::GetInstance();
    CRect rc;
    ::GetClientRect(hWnd, rc);
    CRect rcArrow = ArrowZone(rc);
    CRect rcText(rc.left, rc.top, rcArrow.left, rc.bottom);

    int nLength = ::GetWindowTextLengthW(hWnd);
    std::wstring text(nLength + 1, L'\0');
    text.resize(::GetWindowTextW(hWnd, &text[0], nLength + 1));

    int nSaved = SaveDC(hDC);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    SelectObject(hDC, hFont ? static_cast<HGDIOBJ>(hFont) : GetStockObject(DEFAULT_GUI_FONT));
    pManager->OnDrawPushButtonFace(hWnd, hDC, rc, look.state);
    pManager->OnDrawPushButtonText(hWnd, hDC, rcText, text.c_str(), look.state);
    pManager->OnDrawMenuArrow(hDC, rcArrow, look.bRightArrow, look.state);
    if (look.bFocused)
        pManager->OnDrawFocusRect(hWnd, hDC, rc);
    RestoreDC(hDC, nSaved);
}

// How a button that no object has bound yet looks: it has no press or hover state of its own.
void DrawUnboundButton(HWND hWnd, HDC hDC)
{
    bool bFocused = ::GetFocus() == hWnd;
    CMenuButtonLook look;
    look.state = !::IsWindowEnabled(hWnd) ? CMFCVisualManager::stateDisabled
                 : bFocused              ? CMFCVisualManager::stateDefaulted
                                         : CMFCVisualManager::stateNormal;
    look.bFocused = bFocused;
    look.bRightArrow = (GetStoredProperties(hWnd) & ValueBit(kRightArrow)) != 0;
    DrawMenuButton(hWnd, hDC, look);
}

// What every menu button does, bound or not. A bound object handles the input and the
// drawing, and hands the rest on to here.
LRESULT HandleClassMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_AFX_INITCTRL:
        SetWindowLongPtrW(hWnd, kPropertiesOffset, ParseTemplateProperties(reinterpret_cast<const char*>(lParam)));
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(lParam);
    case WM_SETFONT:
        SetWindowLongPtrW(hWnd, kFontOffset, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hWnd, kFontOffset);
    case WM_PAINT:
    {
        CPaintDC dc(CWnd::FromHandle(hWnd));
        DrawUnboundButton(hWnd, dc.m_hDC);
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawUnboundButton(hWnd, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the face covers the whole client area
    case WM_SETTEXT:
    {
        LRESULT result = DefWindowProcW(hWnd, message, wParam, lParam);
        InvalidateRect(hWnd, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// The class's own procedure: Windows calls it, so nothing may unwind out of it.
LRESULT CALLBACK MenuButtonClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return HandleClassMessage(hWnd, message, wParam, lParam);
    }
    catch (...)
    {
        return AfxProcessWndProcException(hWnd, message);
    }
}

// Dialog templates name the class, so it exists before any of them is created.
struct CRegisterAtStart
{
    CRegisterAtStart() { CMFCMenuButton::RegisterWindowClass(); }
} s_registerAtStart;

} // namespace

CMFCMenuButton::CMFCMenuButton() = default;

CMFCMenuButton::~CMFCMenuButton() = default;

void CMFCMenuButton::RegisterWindowClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExW(hInst, kClassName, &wc))
        return;
    // no CS_DBLCLKS: a quick second click is a second click, as the user meant it
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MenuButtonClassProc;
    wc.cbWndExtra = kExtraBytes;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

int CMFCMenuButton::GetArrowZoneWidth()
{
    return CMFCVisualManager::GetInstance()->GetMenuArrowSize().cx + 10;
}

LRESULT CMFCMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: Draw(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(CPoint(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(CPoint(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(CPoint(lParam)); return 0;
    case WM_MOUSELEAVE: SetHot(false); return 0;
    case WM_CAPTURECHANGED: CancelClick(); return 0;
    case WM_KEYDOWN:
        if (!IsMenuKey(wParam))
            break;
        OnMenuKey(static_cast<UINT>(wParam), lParam);
        return 0;
    case BM_CLICK: OnClick(); return 0;
    case WM_ENABLE: CancelClick(); SetHot(false); break;   // the class procedure repaints
    case WM_AFX_INITCTRL:
    {
        // sent again after binding: the class procedure stores it, and the members follow
        LRESULT result = CButton::WindowProc(message, wParam, lParam);
        TakeTemplateProperties();
        return result;
    }
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// Copies the properties that the template gave into the members once, so that the program's
// own later settings of the members stand.
void CMFCMenuButton::TakeTemplateProperties()
{
    LONG_PTR flags = GetStoredProperties(m_hWnd);
    if (!(flags & kPending))
        return;
    for (int i = 0; i < static_cast<int>(std::size(kProperties)); ++i)
        if (flags & GivenBit(i))
            this->*kProperties[i].pMember = (flags & ValueBit(i)) ? TRUE : FALSE;
    SetWindowLongPtrW(m_hWnd, kPropertiesOffset, flags & ~kPending);
}

void CMFCMenuButton::OnPaint()
{
    CPaintDC dc(this);
    Draw(dc.m_hDC);
}

void CMFCMenuButton::OnLButtonDown(CPoint point)
{
    if (!IsWindowEnabled())
        return;
    // a push button takes the focus when pressed
    ::SetFocus(m_hWnd);
    if (!m_bDefaultClick || IsInArrowZone(point))
    {
        ShowMenu();
        return;
    }
    m_bTracking = true;
    m_bPressed = true;
    ::SetCapture(m_hWnd);
    Invalidate(FALSE);
}

void CMFCMenuButton::OnMouseMove(CPoint point)
{
    if (m_bTracking && IsOnFace(point) != m_bPressed)
    {
        m_bPressed = !m_bPressed;
        Invalidate(FALSE);
    }
    CRect rc;
    GetClientRect(rc);
    SetHot(IsWindowEnabled() && rc.PtInRect(point));
}

void CMFCMenuButton::OnLButtonUp(CPoint point)
{
    if (!m_bTracking)
        return;
    bool bClick = m_bPressed && IsOnFace(point);
    m_bTracking = false;
    m_bPressed = false;
    ::ReleaseCapture();
    Invalidate(FALSE);
    if (bClick)
        OnClick();
}

// Losing the capture or being disabled in the middle of a click cancels the click.
void CMFCMenuButton::CancelClick()
{
    if (!m_bTracking)
        return;
    m_bTracking = false;
    m_bPressed = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
}

void CMFCMenuButton::OnMenuKey(UINT nChar, LPARAM lParam)
{
    // a held key repeats; it must not open the menu again as soon as it closes
    if (!IsWindowEnabled() || (lParam & (1 << 30)))
        return;
    // the space or CR that the key typed would reach the menu's loop and choose or close it
    MSG msg;
    if ((nChar == VK_SPACE || nChar == VK_RETURN) && PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
        (msg.wParam == L' ' || msg.wParam == L'\r'))
        PeekMessageW(&msg, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    ShowMenu();
}

void CMFCMenuButton::OnClick()
{
    if (!IsWindowEnabled())
        return;
    m_nMenuResult = 0;
    NotifyClicked();
}

void CMFCMenuButton::Draw(HDC hDC)
{
    CMenuButtonLook look;
    look.state = GetFaceState();
    look.bFocused = ::GetFocus() == m_hWnd;
    look.bRightArrow = m_bRightArrow;
    DrawMenuButton(m_hWnd, hDC, look);
}

CMFCVisualManager::ButtonState CMFCMenuButton::GetFaceState() const
{
    if (!IsWindowEnabled())
        return CMFCVisualManager::stateDisabled;
    if (m_bPressed || (m_bMenuOpen && m_bStayPressed))
        return CMFCVisualManager::statePressed;
    if (m_bHot)
        return CMFCVisualManager::stateHot;
    if (::GetFocus() == m_hWnd)
        return CMFCVisualManager::stateDefaulted;
    return CMFCVisualManager::stateNormal;
}

bool CMFCMenuButton::IsInArrowZone(CPoint point) const
{
    CRect rc;
    GetClientRect(rc);
    return ArrowZone(rc).PtInRect(point) != FALSE;
}

bool CMFCMenuButton::IsOnFace(CPoint point) const
{
    CRect rc;
    GetClientRect(rc);
    return rc.PtInRect(point) && !IsInArrowZone(point);
}

void CMFCMenuButton::SetHot(bool bHot)
{
    if (bHot == m_bHot)
        return;
    m_bHot = bHot;
    if (bHot)
    {
        // WM_MOUSELEAVE takes the hover look off again
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        TrackMouseEvent(&tme);
    }
    Invalidate(FALSE);
}

void CMFCMenuButton::ShowMenu()
{
    if (!m_hMenu)
        return;
    CRect rc;
    GetWindowRect(rc);
    CPoint pt = m_bRightArrow ? CPoint(rc.right, rc.top) : CPoint(rc.left, rc.bottom);
    m_bMenuOpen = true;
    Invalidate(FALSE);
    UpdateWindow();

    HWND hWnd = m_hWnd;
    HWND hOwner = ::GetParent(hWnd) ? ::GetParent(hWnd) : hWnd;
    UINT nFlags = TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON;
    int nCmd = static_cast<int>(::TrackPopupMenu(m_hMenu, nFlags, pt.x, pt.y, 0, hOwner, nullptr));
    // the menu's loop ran every message: the button may be gone now
    if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != this)
        return;
    m_bMenuOpen = false;
    SetHot(false);
    Invalidate(FALSE);
    if (nCmd == 0)
        return;
    m_nMenuResult = nCmd;
    NotifyClicked();
}

void CMFCMenuButton::NotifyClicked()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                   reinterpret_cast<LPARAM>(m_hWnd));
}
