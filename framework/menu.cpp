#include "framework/menu.h"
#include <map>
#include <memory>

namespace {

// Wrappers only: the handles stay their owners', so a wrapper lets go without destroying.
struct LetGo
{
    void operator()(CMenu* p) const
    {
        p->Detach();
        delete p;
    }
};

// Emptied between messages: a menu loaded for each context menu would otherwise leave a
// wrapper behind every time.
std::map<HMENU, std::unique_ptr<CMenu, LetGo>>& TemporaryMenus()
{
    static std::map<HMENU, std::unique_ptr<CMenu, LetGo>> s_map;
    return s_map;
}

} // namespace

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    std::unique_ptr<CMenu, LetGo>& p = TemporaryMenus()[hMenu];
    if (!p)
    {
        p.reset(new CMenu);
        p->m_hMenu = hMenu;
    }
    return p.get();
}

void CMenu::DeleteTempMap()
{
    TemporaryMenus().clear();
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    DestroyMenu();
    m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    return m_hMenu != nullptr;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return ok;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0)
    {
        rString.Empty();
        return 0;
    }
    int got = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(got);
    return got;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

DWORD CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

// A window's system menu is a menu of the window's: it is made here, where menus are, so that
// windows need know nothing of menus.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
