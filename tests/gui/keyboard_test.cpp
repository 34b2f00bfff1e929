// The keyboard alone: Tab through both panes as through one dialog, the list's menu by Shift+F10
// and the Menu key, and Enter and Escape that change nothing.
#include "tests/gui/panefixture.h"
#include "panes/listline.h"
#include "tests/support/guitest.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const int kNotepad = 1;
const std::vector<std::wstring> kListMenu = { L"显示文件", L"记事本打开", L"默认程序打开", L"打开文件夹" };

// Keys held down, as GetKeyState tells the dialog manager and DefWindowProc, while it exists.
class CHeldKeys
{
public:
    explicit CHeldKeys(std::initializer_list<BYTE> keys)
    {
        GetKeyboardState(m_before);
        BYTE state[256];
        memcpy(state, m_before, sizeof(state));
        for (BYTE vk : keys)
            state[vk] = 0x80;
        SetKeyboardState(state);
    }
    ~CHeldKeys() { SetKeyboardState(m_before); }
    CHeldKeys(const CHeldKeys&) = delete;
    CHeldKeys& operator=(const CHeldKeys&) = delete;

private:
    BYTE m_before[256];
};

class Keyboard : public PaneTest
{
protected:
    // A key pressed and released in the focused control, through the loop the dialog runs.
    void Press(WPARAM vk, std::initializer_list<BYTE> held = {})
    {
        CHeldKeys keys(held);
        // F10 is a system key, with or without Shift
        const bool bSystem = vk == VK_F10;
        HWND hFocus = GetFocus();
        PostMessageW(hFocus, bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
        PostMessageW(hFocus, bSystem ? WM_SYSKEYUP : WM_KEYUP, vk, LPARAM(0xC0000001));
        Pump();
    }

    std::wstring NameOf(HWND h)
    {
        const std::pair<HWND, LPCWSTR> names[] = {
            { m_pTree->m_editKeyword, L"keyword" }, { m_pTree->m_treeFolders, L"tree" },
            { m_pTree->m_btnSearch, L"search" },     { m_pViews->m_btnList, L"列表" },
            { m_pViews->m_btnContent, L"内容" },     { m_pViews->m_editFind, L"find" },
            { m_pViews->m_listResults, L"list" },    { m_pViews->m_editContent, L"content" },
            { m_pViews->m_btnOptions, L"选项" },
        };
        for (const auto& n : names)
            if (n.first == h)
                return n.second;
        return L"(" + ClassName(h) + L")";
    }

    // The results pane in content mode, showing a.txt, or in list mode.
    void ShowMode(bool bContentMode)
    {
        if (bContentMode)
            DoubleClickLine(LineOf(L"a.txt"));
        else
            ClickList();
    }

    // The controls that Tab, or Shift+Tab, reaches one after the other until it is back where it started.
    std::vector<std::wstring> TabRound(bool bShift)
    {
        std::vector<std::wstring> reached;
        const HWND hStart = GetFocus();
        for (int i = 0; i < 12; ++i)
        {
            if (bShift)
                Press(VK_TAB, { VK_SHIFT });
            else
                Press(VK_TAB);
            reached.push_back(NameOf(GetFocus()));
            if (GetFocus() == hStart)
                break;
        }
        return reached;
    }

    // Where the menu of a line opens: its left edge, just below it, on the screen.
    CPoint BelowLine(int nLine)
    {
        CRect rc;
        m_pViews->m_listResults.GetItemRect(nLine, rc);
        CPoint pt(rc.left, rc.bottom);
        m_pViews->m_listResults.ClientToScreen(&pt);
        return pt;
    }
    CPoint ListCorner(bool bBottom)
    {
        CRect rc;
        m_pViews->m_listResults.GetClientRect(rc);
        CPoint pt(rc.left, bBottom ? rc.bottom : rc.top);
        m_pViews->m_listResults.ClientToScreen(&pt);
        return pt;
    }
    static CPoint TopLeft(const CRect& rc) { return CPoint(rc.left, rc.top); }

    // The two keys that ask for the list's menu.
    struct MenuKey
    {
        const char* name;
        WPARAM vk;
        bool bShift;
    };
    void PressMenuKey(const MenuKey& key)
    {
        if (key.bShift)
            Press(key.vk, { VK_SHIFT });
        else
            Press(key.vk);
    }
    static constexpr MenuKey kMenuKeys[] = { { "Shift+F10", VK_F10, true }, { "the Menu key", VK_APPS, false } };
};

} // namespace

TEST_F(Keyboard, TabGoesThroughBothPanesInTemplateOrderAndWrapsAround)
{
    struct Case
    {
        const char* what;
        bool bContentMode;
        bool bShift;
        std::vector<std::wstring> reached;   // from the keyword box, back to it
    };
    const Case cases[] = {
        { "list mode, Tab", false, false, { L"tree", L"search", L"内容", L"list", L"keyword" } },
        { "list mode, Shift+Tab", false, true, { L"list", L"内容", L"search", L"tree", L"keyword" } },
        { "content mode, Tab", true, false, { L"tree", L"search", L"列表", L"find", L"content", L"选项", L"keyword" } },
        { "content mode, Shift+Tab", true, true, { L"选项", L"content", L"find", L"列表", L"search", L"tree", L"keyword" } },
    };
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowMode(c.bContentMode);
        ASSERT_EQ(InContentMode(), c.bContentMode);
        m_pTree->m_editKeyword.SetFocus();
        EXPECT_EQ(TabRound(c.bShift), c.reached);
        if (c.bContentMode)
        {
            EXPECT_EQ(ContentText(), L"alpha\r\n") << "Tab typed nothing into the content view";
        }
    }
}

TEST_F(Keyboard, EnterAndEscapeInEachControlChangeNothing)
{
    File(L"a.txt", "alpha\r\n");
    File(L"b.txt", "beta\r\n");
    Open();
    SelectFolder(L"");
    // a search for the keyword would list a.txt alone, a find would select the word
    SetKeyword(L"a");
    m_pViews->m_editFind.SetWindowText(L"alpha");
    const std::vector<Record> listed = Store();
    ASSERT_EQ(listed.size(), 2u);

    struct Case
    {
        const char* what;
        CWnd* pControl;
        bool bContentMode;
        WPARAM vk;
        int nTreeMenus;    // menus the folder pane opens
        int nViewsMenus;   // and the results pane
    };
    CTabTree& t = *m_pTree;
    CTabViews& v = *m_pViews;
    // Enter on a button presses it, as Space does: a menu button opens its menu (dismissed here)
    const Case cases[] = {
        { "Enter in the keyword box", &t.m_editKeyword, false, VK_RETURN, 0, 0 },
        { "Escape in the keyword box", &t.m_editKeyword, false, VK_ESCAPE, 0, 0 },
        { "Enter in the tree", &t.m_treeFolders, false, VK_RETURN, 0, 0 },
        { "Escape in the tree", &t.m_treeFolders, false, VK_ESCAPE, 0, 0 },
        { "Enter on the search button", &t.m_btnSearch, false, VK_RETURN, 1, 0 },
        { "Escape on the search button", &t.m_btnSearch, false, VK_ESCAPE, 0, 0 },
        { "Escape on 内容", &v.m_btnContent, false, VK_ESCAPE, 0, 0 },
        { "Enter in the list", &v.m_listResults, false, VK_RETURN, 0, 0 },
        { "Escape in the list", &v.m_listResults, false, VK_ESCAPE, 0, 0 },
        { "Escape on 列表", &v.m_btnList, true, VK_ESCAPE, 0, 0 },
        { "Enter in the find box", &v.m_editFind, true, VK_RETURN, 0, 0 },
        { "Escape in the find box", &v.m_editFind, true, VK_ESCAPE, 0, 0 },
        { "Enter in the content view", &v.m_editContent, true, VK_RETURN, 0, 0 },
        { "Escape in the content view", &v.m_editContent, true, VK_ESCAPE, 0, 0 },
        { "Enter on 选项", &v.m_btnOptions, true, VK_RETURN, 0, 1 },
        { "Escape on 选项", &v.m_btnOptions, true, VK_ESCAPE, 0, 0 },
    };
    CShellRecorder shell;
    CMenusOf stray(dlg.m_hWnd);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowMode(c.bContentMode);
        ASSERT_EQ(InContentMode(), c.bContentMode);
        m_pViews->m_listResults.SetCurSel(LineOf(L"b.txt"));
        c.pControl->SetFocus();
        ASSERT_EQ(GetFocus(), c.pControl->m_hWnd);
        const int nTreeMenus = m_pTree->m_menu.nOpened, nViewsMenus = m_pViews->m_menu.nOpened;
        const HTREEITEM hSelected = Tree().GetSelectedItem();

        Press(c.vk);
        EXPECT_TRUE(dlg.IsWindowVisible()) << "the window stays";
        EXPECT_TRUE(m_pTree->IsWindowVisible());
        EXPECT_TRUE(m_pViews->IsWindowVisible());
        EXPECT_EQ(Store(), listed) << "no search ran";
        EXPECT_EQ(ListSelection(), LineOf(L"b.txt"));
        EXPECT_EQ(Tree().GetSelectedItem(), hSelected);
        EXPECT_EQ(InContentMode(), c.bContentMode);
        EXPECT_TRUE(shell.calls.empty()) << "nothing opened";
        EXPECT_EQ(m_pTree->m_menu.nOpened, nTreeMenus + c.nTreeMenus);
        EXPECT_EQ(m_pViews->m_menu.nOpened, nViewsMenus + c.nViewsMenus);
        EXPECT_EQ(WindowText(m_pTree->m_editKeyword), L"a");
        if (c.bContentMode)
        {
            // the content view makes a new line at its caret, the start; nothing else touches the text
            const bool bNewLine = c.pControl == &v.m_editContent && c.vk == VK_RETURN;
            EXPECT_EQ(ContentText(), bNewLine ? L"\r\nalpha\r\n" : L"alpha\r\n");
            int nStart = -1, nEnd = -1;
            m_pViews->m_editContent.GetSel(nStart, nEnd);
            EXPECT_EQ(nStart, nEnd) << "nothing was found";
        }
    }
    EXPECT_EQ(stray.Count(), 0) << "the main dialog opened its menu";
}

TEST_F(Keyboard, MenuKeysOpenTheListMenuAtTheSelectedLineForItsFile)
{
    for (LPCWSTR name : { L"one.txt", L"two.txt", L"three.txt" })
        File(name, "text\r\n");
    Open();
    SelectFolder(L"");
    CMenusOf stray(dlg.m_hWnd);
    for (const MenuKey& key : kMenuKeys)
    {
        for (int nLine : { 0, 1, 2 })
        {
            SCOPED_TRACE(std::string(key.name) + " on line " + std::to_string(nLine));
            m_pViews->m_listResults.SetFocus();
            m_pViews->m_listResults.SetCurSel(nLine);
            CShellRecorder shell;
            const int nOpened = m_pViews->m_menu.nOpened;
            m_pViews->m_menu.Choose(kNotepad);
            PressMenuKey(key);
            EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1) << "one menu";
            EXPECT_EQ(m_pViews->m_menu.items, kListMenu);
            EXPECT_EQ(TopLeft(m_pViews->m_menu.rcShown), BelowLine(nLine)) << "at the line, not at the mouse";
            EXPECT_EQ(ListSelection(), nLine);
            ASSERT_EQ(shell.calls.size(), 1u) << "记事本打开 started nothing";
            EXPECT_EQ(shell.calls[0].file, NotepadPath());
            const std::wstring path = dlg.m_arrFiles.GetAt(nLine).GetFullPath().Str();
            EXPECT_EQ(shell.calls[0].parameters, L"\"" + path + L"\"") << "the selected line's file";
        }
    }
    EXPECT_EQ(stray.Count(), 0) << "the main dialog opened its menu too";
}

TEST_F(Keyboard, MenuForALineOutOfSightOpensAtTheEdgeOfTheList)
{
    Open();
    std::vector<Record> records;
    for (int i = 0; i < 200; ++i)
        records.push_back({ L"f" + std::to_wstring(i) + L".txt", dir.Path().Str() });
    Fill(records);
    struct Case
    {
        const char* what;
        int nLine;
        int nTop;       // the first line in sight
        bool bBottom;   // the menu at the list's bottom edge, else at its top
    };
    const Case cases[] = {
        { "above the shown lines", 3, 100, false },
        { "below the shown lines", 150, 0, true },
    };
    m_pViews->m_listResults.SetFocus();
    CMenusOf stray(dlg.m_hWnd);
    for (const MenuKey& key : kMenuKeys)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(key.name) + ", " + c.what);
            m_pViews->m_listResults.SetCurSel(c.nLine);
            m_pViews->m_listResults.SendMessage(LB_SETTOPINDEX, c.nTop);
            ASSERT_EQ(m_pViews->m_listResults.GetTopIndex(), c.nTop);
            const int nOpened = m_pViews->m_menu.nOpened;
            m_pViews->m_menu.Choose(-1);
            PressMenuKey(key);
            EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1);
            EXPECT_EQ(TopLeft(m_pViews->m_menu.rcShown), ListCorner(c.bBottom));
            EXPECT_EQ(ListSelection(), c.nLine);
        }
    }
    EXPECT_EQ(stray.Count(), 0) << "the main dialog opened its menu too";
}

TEST_F(Keyboard, MenuKeysWithNoLineSelectedOpenAMenuWhoseCommandsDoNothing)
{
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    ASSERT_EQ(ListSelection(), -1);
    m_pViews->m_listResults.SetFocus();
    CShellRecorder shell;
    CMenusOf stray(dlg.m_hWnd);
    for (const MenuKey& key : kMenuKeys)
    {
        for (int nPosition = 0; nPosition < 4; ++nPosition)
        {
            SCOPED_TRACE(std::string(key.name) + ", item " + std::to_string(nPosition));
            const int nOpened = m_pViews->m_menu.nOpened;
            m_pViews->m_menu.Choose(nPosition);
            PressMenuKey(key);
            EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1);
            EXPECT_EQ(TopLeft(m_pViews->m_menu.rcShown), ListCorner(false));
            EXPECT_EQ(ListSelection(), -1);
        }
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(InContentMode());
    EXPECT_EQ(stray.Count(), 0) << "the main dialog opened its menu too";
}

TEST(ListMenuPoint, BelowTheLineAndInsideTheList)
{
    struct Case
    {
        const char* what;
        RECT line;
        POINT expected;
    };
    const RECT client = { 0, 0, 200, 100 };
    const Case cases[] = {
        { "a line in sight", { 0, 20, 200, 36 }, { 0, 36 } },
        { "the last line in sight", { 0, 84, 200, 100 }, { 0, 100 } },
        { "a line above", { 0, -48, 200, -32 }, { 0, 0 } },
        { "a line below", { 0, 400, 200, 416 }, { 0, 100 } },
        { "scrolled to the right", { -30, 20, 170, 36 }, { 0, 36 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const POINT pt = MenuPointForLine(c.line, client);
        EXPECT_EQ(pt.x, c.expected.x);
        EXPECT_EQ(pt.y, c.expected.y);
    }
}

TEST_F(Keyboard, ASwitchThatTakesTheFocusGivesItToWhatItShowsAndTabGoesOn)
{
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    CTabViews& v = *m_pViews;
    struct Case
    {
        const char* what;
        bool bContentMode;    // the mode before
        CWnd* pFocus;         // the control that has the focus before
        std::function<void()> press;
        LPCWSTR focused;      // the control that has it after the switch
        LPCWSTR afterTab;     // and after Tab
    };
    const std::function<void()> space = [&] { Press(VK_SPACE); };
    const Case cases[] = {
        { "Space on 内容", false, &v.m_btnContent, space, L"content", L"选项" },
        { "Space on 列表", true, &v.m_btnList, space, L"list", L"keyword" },
        { "显示文件 from the list's menu", false, &v.m_listResults,
          [&] {
              m_pViews->m_menu.Choose(0);
              Press(VK_F10, { VK_SHIFT });
          },
          L"content", L"选项" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowMode(c.bContentMode);
        m_pViews->m_listResults.SetCurSel(LineOf(L"a.txt"));
        // as Tab brings it, with a button's default look
        ::SendMessageW(::GetParent(c.pFocus->m_hWnd), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c.pFocus->m_hWnd), TRUE);
        ASSERT_EQ(GetFocus(), c.pFocus->m_hWnd);
        c.press();
        EXPECT_EQ(InContentMode(), !c.bContentMode);
        EXPECT_EQ(NameOf(GetFocus()), c.focused);
        for (CWnd* pButton : { &v.m_btnContent, &v.m_btnList })
        {
            const bool bDefaultLook = (::GetWindowLongW(pButton->m_hWnd, GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
            EXPECT_FALSE(!pButton->IsWindowEnabled() && bDefaultLook) << "a disabled button keeps the default button's look";
        }
        Press(VK_TAB);
        EXPECT_EQ(NameOf(GetFocus()), c.afterTab);
    }
}

namespace {

// The button style (its BS_ type bits) with which a window was last painted, while it exists. A
// button may paint at once when it is disabled, before its look is changed.
class CLastPaintedStyle
{
public:
    explicit CLastPaintedStyle(HWND hWnd) : m_hWnd(hWnd)
    {
        s_style = -1;
        s_pfnOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    ~CLastPaintedStyle() { SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnOld)); }
    CLastPaintedStyle(const CLastPaintedStyle&) = delete;
    CLastPaintedStyle& operator=(const CLastPaintedStyle&) = delete;
    static LONG Style() { return s_style; }   // -1: not painted

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PAINT)
            s_style = GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK;
        return CallWindowProcW(s_pfnOld, hWnd, message, wParam, lParam);
    }
    static WNDPROC s_pfnOld;
    static LONG s_style;
    HWND m_hWnd;
};
WNDPROC CLastPaintedStyle::s_pfnOld = nullptr;
LONG CLastPaintedStyle::s_style = -1;

} // namespace

TEST_F(Keyboard, AButtonThatASwitchDisablesLosesTheDefaultLookThoughTheFocusHadGoneOnToTheList)
{
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    CTabViews& v = *m_pViews;
    auto bDefaultLook = [](CWnd& button) { return (::GetWindowLongW(button.m_hWnd, GWL_STYLE) & BS_DEFPUSHBUTTON) != 0; };
    struct Case
    {
        const char* what;
        std::function<void()> show;   // shows a.txt, the list having the focus
    };
    const Case cases[] = {
        { "a double-click on a .txt line", [&] { DoubleClickLine(LineOf(L"a.txt")); } },
        { "显示文件 from a right-click", [&] { ChooseFromContextMenu(LineOf(L"a.txt"), 0); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowMode(false);
        // Tab brings the focus to 内容, with the default button's look
        v.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(v.m_btnContent.m_hWnd), TRUE);
        ASSERT_TRUE(bDefaultLook(v.m_btnContent));
        // a click on a line takes the focus on; a button keeps that look until the keyboard moves it
        const CPoint pt = LinePoint(LineOf(L"a.txt"));
        v.m_listResults.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        v.m_listResults.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
        ASSERT_EQ(NameOf(GetFocus()), L"list");
        CLastPaintedStyle painted(v.m_btnContent.m_hWnd);
        c.show();
        Pump();
        ASSERT_TRUE(InContentMode());
        EXPECT_EQ(NameOf(GetFocus()), L"content");
        EXPECT_FALSE(v.m_btnContent.IsWindowEnabled());
        EXPECT_FALSE(bDefaultLook(v.m_btnContent)) << "内容 is disabled and still drawn as the default button";
        // and drawn so: the look is changed after the button has painted itself disabled
        EXPECT_EQ(painted.Style(), BS_PUSHBUTTON) << "内容 was last painted with the style " << painted.Style();
    }
}

TEST_F(Keyboard, MenuKeysOutsideTheListOpenNoListMenu)
{
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    CTabViews& v = *m_pViews;
    struct Case
    {
        const char* what;
        bool bContentMode;
        CWnd* pControl;
    };
    const Case cases[] = {
        { "内容", false, &v.m_btnContent },   { "列表", true, &v.m_btnList },
        { "the find box", true, &v.m_editFind }, { "the content view", true, &v.m_editContent },
        { "选项", true, &v.m_btnOptions },
    };
    CShellRecorder shell;
    // Shift+F10 where no menu answers it leaves F10 to the window, whose menu it opens: those
    // are closed here
    CMenusOf stray(dlg.m_hWnd);
    for (const Case& c : cases)
    {
        for (const MenuKey& key : kMenuKeys)
        {
            SCOPED_TRACE(std::string(key.name) + " on " + c.what);
            ShowMode(c.bContentMode);
            m_pViews->m_listResults.SetCurSel(LineOf(L"a.txt"));
            c.pControl->SetFocus();
            ASSERT_EQ(GetFocus(), c.pControl->m_hWnd);
            CMenusOf own(c.pControl->m_hWnd);
            const int nOpened = m_pViews->m_menu.nOpened;
            m_pViews->m_menu.Choose(kNotepad);
            PressMenuKey(key);
            EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened) << "the list's menu opened";
            m_pViews->m_menu.keys.clear();
            // Shift+F10 in an edit opens the edit's own menu; the Menu key, which Wine does not
            // turn into a request for a menu, opens none there
            if (c.pControl == &v.m_editContent && key.vk == VK_F10)
            {
                EXPECT_EQ(own.Count(), 1) << "the content view's own menu";
            }
            EXPECT_EQ(InContentMode(), c.bContentMode);
        }
    }
    EXPECT_TRUE(shell.calls.empty()) << "记事本打开 was chosen";
}

TEST_F(Keyboard, ARightClickAtTheKeyboardsPointOpensOneMenu)
{
    // on a screen left of and above the main one, a click can be at (-1, -1), the point that
    // stands for the keyboard in a request for a menu
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    CPoint origin(0, 0);
    m_pViews->m_listResults.ClientToScreen(&origin);
    CMenusOf stray(dlg.m_hWnd);
    const int nOpened = m_pViews->m_menu.nOpened;
    m_pViews->m_menu.Choose(-1);
    RightClickList(CPoint(-1 - origin.x, -1 - origin.y));
    EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1);
    EXPECT_EQ(stray.Count(), 0);
}
