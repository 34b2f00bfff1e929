/*
 * Ties C++ objects to Win32 windows and routes the windows' messages through them. A message
 * enters at AfxWndProc, which looks the handle up in the permanent map, and passes through
 * WindowProc and OnWndMsg to the message map; what no handler takes goes to the procedure the
 * window had before. The permanent map only borrows its objects, while the temporary map owns the
 * wrappers that FromHandle makes for other windows. A window still to be created is caught by a
 * hook: AfxHookWindowCreate comes before the create call and AfxUnhookWindowCreate after it.
 */
#include "framework/wnd.h"
#include "framework/exceptionbox.h"
#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The program has one user-interface thread; the maps belong to it.
std::map<HWND, CWnd*>& PermanentMap()
{
    static std::map<HWND, CWnd*> s_map;
    return s_map;
}

// Clearing an entry deletes its wrapper but leaves the window alone, because ~CWnd acts only on
// objects in the permanent map.
std::map<HWND, std::unique_ptr<CWnd>>& TemporaryMap()
{
    static std::map<HWND, std::unique_ptr<CWnd>> s_map;
    return s_map;
}

// The object waiting for its window; the hook sets it to null on taking it.
CWnd* s_pWndInit = nullptr;
HHOOK s_hHookCreate = nullptr;

LRESULT CALLBACK CreateHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && s_pWndInit)
    {
        CWnd* pWnd = s_pWndInit;
        // Cleared before subclassing, so that a window created from within PreSubclassWindow is
        // not given to the same object.
        s_pWndInit = nullptr;
        try
        {
            pWnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
        }
        catch (...)
        {
            // a window that its object could not take is not created
            pWnd->UnsubclassWindow();
            AfxReportException();
            // Nonzero makes the system drop the window, and the create call returns null.
            return 1;
        }
    }
    return CallNextHookEx(s_hHookCreate, nCode, wParam, lParam);
}

} // namespace

void AfxHookWindowCreate(CWnd* pWnd)
{
    s_pWndInit = pWnd;
    if (!s_hHookCreate)
        s_hHookCreate = SetWindowsHookExW(WH_CBT, CreateHookProc, nullptr, GetCurrentThreadId());
}

bool AfxUnhookWindowCreate()
{
    if (s_hHookCreate)
    {
        UnhookWindowsHookEx(s_hHookCreate);
        s_hHookCreate = nullptr;
    }
    // Still set means that no window creation reached the hook, so the object has no window.
    bool attached = s_pWndInit == nullptr;
    s_pWndInit = nullptr;
    return attached;
}

void CWnd::DeleteTempMap()
{
    // Pointers obtained from FromHandle may dangle after this, so callers must not keep them.
    TemporaryMap().clear();
}

HINSTANCE AfxGetInstanceHandle()
{
    return GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return GetModuleHandleW(nullptr);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Detach alone leaves AfxWndProc installed on the window, so messages can arrive for a handle
    // that has no object.
    if (!pWnd)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    // Handlers can cause nested messages to the same window: SetWindowText during WM_SIZE sends
    // WM_SETTEXT. Restoring the outer message afterwards lets Default() still pass on WM_SIZE.
    MSG saved = pWnd->m_msgCur;
    pWnd->m_msgCur.hwnd = hWnd;
    pWnd->m_msgCur.message = message;
    pWnd->m_msgCur.wParam = wParam;
    pWnd->m_msgCur.lParam = lParam;
    LRESULT result = 0;
    // Windows called in: no exception may unwind into it
    try
    {
        result = pWnd->WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        result = AfxProcessWndProcException(hWnd, message);
    }
    // The last message a window receives. PostNcDestroy runs after the detach, and pWnd is not
    // touched after it, so an override may delete the object.
    if (message == WM_NCDESTROY)
    {
        pWnd->UnsubclassWindow();
        pWnd->PostNcDestroy();
        return result;
    }
    // a handler may have destroyed the window, and its object with it
    if (CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->m_msgCur = saved;
    return result;
}

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
    {
        // the object goes first: the window must not call into it any more
        HWND h = m_hWnd;
        UnsubclassWindow();
        // A child window is left to its parent, which destroys its children along with itself.
        if (IsWindow(h) && !::GetParent(h))
            ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // find rather than [], which would add a null entry for each unknown handle.
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    // Repeated calls for one handle share a wrapper until the map is cleared. The wrapper is not
    // subclassed, so no messages pass through it.
    std::unique_ptr<CWnd>& temp = TemporaryMap()[hWnd];
    if (!temp)
    {
        temp.reset(new CWnd);
        temp->m_hWnd = hWnd;
    }
    return temp.get();
}

// Records the pair only; messages do not reach the object until SubclassWindow redirects them. An
// object holds one window at a time, so a second Attach fails until Detach.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd)
        return FALSE;
    m_hWnd = hWnd;
    PermanentMap()[hWnd] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h)
        PermanentMap().erase(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // The map entry must exist by now, since AfxWndProc finds the object through it. The call
    // returns the earlier procedure, kept for DefWindowProc and for UnsubclassWindow.
    m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC,
                                                             reinterpret_cast<LONG_PTR>(AfxWndProc)));
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWnd = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

// Harmless on an object without a window: nothing is restored and null is returned.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper && m_hWnd)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam, pResult);
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, pResult);
    return OnCmdMsg(message, 0, 0, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The high word is the notification code, the low word the control or command ID: 0x0300012C
    // gives code 0x0300 (EN_CHANGE) from control 300.
    return OnCmdMsg(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, pResult);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Control-specific notification structures begin with an NMHDR, so this cast holds for them
    // too.
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    return OnCmdMsg(WM_NOTIFY, pHdr->code, static_cast<UINT>(pHdr->idFrom), wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // CallWindowProcW is required, as the saved value may be a special handle instead of a plain
    // function address. It is null for objects that were attached but not subclassed.
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived, so a handler that changes its arguments does not change what
// is passed on. Meaningful only while a message is being handled.
LRESULT CWnd::Default()
{
    return DefWindowProc(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// Null when there is no such control; otherwise possibly a temporary wrapper, not to be stored.
CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

// Returns the earlier state, not success: nonzero if the window was disabled before.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    // Edges 10, 20, 110, 70 give a window 100 wide and 50 high.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

// A RECT is four LONGs in the order left, top, right, bottom, so it can be read as two POINTs, the
// second being right and bottom.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    // both corners shift by the client origin; right-to-left mirroring is not used here
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::SetWindowText(LPCWSTR lpszString)
{
    ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthW(m_hWnd);
}

void CWnd::GetWindowText(CString& rString) const
{
    int n = GetWindowTextLength();
    // One more unit for the terminating null. The length asked for can exceed the text really
    // copied, so the string is cut to what was got; a failure gives 0 and an empty string.
    int got = ::GetWindowTextW(m_hWnd, rString.GetBuffer(n + 1), n + 1);
    rString.ReleaseBuffer(got);
}

CWnd* CWnd::SetFocus()
{
    // The window that had the focus before, or null.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                               reinterpret_cast<LPARAM>(hIcon)));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

// The arguments go unused in these handlers because Default() takes the message from m_msgCur.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
