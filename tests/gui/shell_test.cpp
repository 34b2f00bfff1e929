// The main dialog: its template, system menu, About box, splitter and layout.
#include "app/tarnelapp.h"
#include "app/tarneldlg.h"
#include "framework/menu.h"
#include "panes/tabtree.h"
#include "panes/tabviews.h"
#include "res/resource.h"
#include "tests/support/aboutversion.h"
#include "tests/support/guitest.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <objbase.h>
#include <thread>

namespace {

// Gives each test a main dialog of its own, created modeless, so that the test can send messages
// and look at the result without a modal loop in between.
class MainDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(IDD_TARNEL_DIALOG, nullptr));
        PumpMessages();
    }
    void TearDown() override
    {
        // Googletest calls TearDown even after a fatal failure in SetUp, and a test may have
        // closed the dialog itself, so the window may not exist here.
        if (dlg.m_hWnd)
            dlg.DestroyWindow();
        PumpMessages();
    }

    HWND Bar() const { return dlg.m_stcSplitter.m_hWnd; }
    CPoint BarCentreInClient() const
    {
        CRect rc = RectInParent(Bar());
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Sends the message straight to the dialog procedure, past the queue and the system's hit
    // test. The real cursor's place has no influence, and a test can name points outside the
    // window.
    void Mouse(UINT message, CPoint client, WPARAM keys = 0)
    {
        dlg.SendMessage(message, keys, MAKELPARAM(client.x, client.y));
    }
    // A client x for a screen x (the cursor point of mouse messages is in client coordinates).
    int ClientX(int screenX) const
    {
        POINT pt = { screenX, 0 };
        ::ScreenToClient(dlg.m_hWnd, &pt);
        return pt.x;
    }

    // Checks every rectangle that the layout places against the bar's current position.
    // A window too narrow for the bar's position gives negative sizes, which windows take as 0.
    void ExpectLayoutFollowsBar(const char* when)
    {
        // The bar is the only input: the expected rectangles are derived from where it stands now,
        // so the same check serves after creation, a drag or a resize.
        SCOPED_TRACE(when);
        CRect client;
        dlg.GetClientRect(&client);
        const int W = client.Width(), H = client.Height();
        const CRect bar = RectInParent(Bar());
        const CRect left = RectInParent(dlg.m_stcTreeGroup.m_hWnd);
        const CRect right = RectInParent(dlg.m_stcViewsGroup.m_hWnd);
        const int g = left.left;
        // g is the margin left of the folder group and L that group's width. With g = 4 and the
        // bar at 200 to 204, the group runs from 4 to 199 and L is 195.
        const int L = bar.left - 1 - g;

        EXPECT_EQ(left, Sized(g, left.top, bar.left - 1, left.top + H - 10));
        EXPECT_EQ(right, Sized(bar.right + 1, left.top, W + bar.Width() + g - 8, left.top + H - 10));
        // The same width as in the rectangle above, without the bar in the formula. With W = 600,
        // g = 4 and the bar at 200 to 204, the right group runs from 205 to 600, which is 395, and
        // 600 - 195 - 10 is 395 too.
        EXPECT_EQ(right.Width(), std::max(0, W - L - 10));
        EXPECT_EQ(bar.Height(), H - 17);

        const CRect treePane = RectInParent(dlg.m_pTabTree->m_hWnd);
        const CRect viewsPane = RectInParent(dlg.m_pTabViews->m_hWnd);
        // Each pane stands inside its group box, 5 in from the sides and the bottom and 8 from the
        // top.
        EXPECT_EQ(treePane, Sized(left.left + 5, left.top + 8, bar.left - 1 - 5, left.top + H - 15));
        EXPECT_EQ(viewsPane, Sized(bar.right + 1 + 5, left.top + 8, W + bar.Width() + g - 13, left.top + H - 15));

        // each pane's main control reaches the pane's bottom-right corner
        const CRect tree = RectInParent(dlg.m_pTabTree->m_treeFolders.m_hWnd);
        // The control's rectangle is in the pane's coordinates, so the pane's width and height are
        // the corner it has to reach.
        EXPECT_EQ(tree, Sized(tree.left, tree.top, treePane.Width(), treePane.Height()));
        const CRect list = RectInParent(dlg.m_pTabViews->m_listResults.m_hWnd);
        const CRect content = RectInParent(dlg.m_pTabViews->m_editContent.m_hWnd);
        EXPECT_EQ(list, Sized(list.left, list.top, viewsPane.Width(), viewsPane.Height()));
        // The result list and the text view share one place in the pane.
        EXPECT_EQ(content, list);
        EXPECT_EQ(dlg.m_pTabViews->m_listResults.GetHorizontalExtent(), viewsPane.Width() - list.left);
    }

    // A rectangle whose right or bottom edge is pulled up to the left or top one when it would lie
    // before it. Sized(205, 10, 150, 90) gives a width of 0 at 205, as a window given a negative
    // width has.
    static CRect Sized(int l, int t, int r, int b) { return CRect(l, t, std::max(l, r), std::max(t, b)); }

    CtarnelDlg dlg;
};

// Counts the moves and sizings that a window is asked for while the object exists; the layout
// asks each group box for one, the drag never.
class CMoveCounter
{
public:
    explicit CMoveCounter(HWND hWnd)
    {
        // A hook procedure gets no object pointer, so the watched window and the count are static
        // and only one counter may exist at a time. They are set before the hook goes in, so that
        // each counter starts at 0.
        s_hWatched = hWnd;
        s_nMoves = 0;
        // The hook sees messages sent to windows of this thread before their procedures do.
        // Limited to this thread, it needs no module handle.
        m_hHook = SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId());
    }
    ~CMoveCounter()
    {
        UnhookWindowsHookEx(m_hHook);
        s_hWatched = nullptr;
    }
    CMoveCounter(const CMoveCounter&) = delete;
    CMoveCounter& operator=(const CMoveCounter&) = delete;
    int Count() const { return s_nMoves; }

private:
    static LRESULT CALLBACK Watch(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // WM_WINDOWPOSCHANGING is sent for a request that changes nothing as well, so a layout is
        // counted even when it puts the window back where it was. The structure is read only for
        // HC_ACTION.
        if (nCode == HC_ACTION && p->hwnd == s_hWatched && p->message == WM_WINDOWPOSCHANGING)
            ++s_nMoves;
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static HWND s_hWatched;
    static int s_nMoves;
    HHOOK m_hHook;
};
HWND CMoveCounter::s_hWatched = nullptr;
int CMoveCounter::s_nMoves = 0;

// What one child control must look like. A style bit named in neither mask is not checked.
struct ControlRow
{
    int id;
    const wchar_t* cls;
    const wchar_t* text;
    DWORD styleSet;    // these style bits are on
    DWORD styleClear;  // and these off
};

// Compares the first count children of hDlg with the rows, in the order in which the windows
// follow each other. Children after the last row are ignored, which lets the main dialog have its
// panes behind the template's controls.
void ExpectControls(HWND hDlg, const ControlRow* rows, size_t count, const char* which)
{
    // the template's order is the tab order; scroll bars come and go with the content, so they are not checked here
    HWND h = GetWindow(hDlg, GW_CHILD);
    for (size_t i = 0; i < count; ++i, h = GetWindow(h, GW_HWNDNEXT))
    {
        const ControlRow& r = rows[i];
        SCOPED_TRACE(std::string(which) + " control " + std::to_string(r.id));
        // Too few children end the check here, before a null window is asked for its style.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetDlgCtrlID(h), r.id);
        EXPECT_EQ(_wcsicmp(ClassName(h).c_str(), r.cls), 0) << "class";
        EXPECT_EQ(WindowText(h), r.text);
        DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        // the dialog manager draws a bordered control with a sunken client edge instead
        if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
            style |= WS_BORDER;
        EXPECT_EQ(style & r.styleSet, r.styleSet) << std::hex << style;
        EXPECT_EQ(style & r.styleClear, 0u) << std::hex << style;
    }
}

} // namespace

TEST_F(MainDialog, TemplatesHoldTheirControlsInTabOrder)
{
    EXPECT_EQ(WindowText(dlg.m_hWnd), L"tarnel");
    DWORD style = static_cast<DWORD>(GetWindowLongW(dlg.m_hWnd, GWL_STYLE));
    for (DWORD bit : { DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME), DWORD(WS_MINIMIZEBOX), DWORD(WS_MAXIMIZEBOX) })
        EXPECT_TRUE(style & bit) << std::hex << bit;
    EXPECT_TRUE(GetWindowLongW(dlg.m_hWnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // SS_NOTIFY has to be off: a static control without it is transparent to the mouse, so presses
    // on the bar reach the dialog, which does the dragging.
    const ControlRow mainRows[] = {
        { IDC_TREE_GROUP, L"Button", L"", BS_GROUPBOX, 0 },
        { IDC_VIEWS_GROUP, L"Button", L"", BS_GROUPBOX, 0 },
        { IDC_SPLITTER, L"Static", L"", SS_GRAYRECT, SS_NOTIFY },
    };
    // the panes come after the template's own controls
    ExpectControls(dlg.m_hWnd, mainRows, 3, "main");

    const ControlRow treeRows[] = {
        { IDC_EDIT_KEYWORD, L"Edit", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_VISIBLE, WS_DISABLED },
        { IDC_TREE_FOLDERS, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 0 },
        { IDC_BTN_SEARCH, L"MfcMenuButton", L"搜索文件名", WS_TABSTOP | WS_VISIBLE, WS_DISABLED },
    };
    ExpectControls(dlg.m_pTabTree->m_hWnd, treeRows, 3, "folder pane");

    // The pane starts in list mode: the list is visible and the text view hidden, and the button
    // of the current mode is disabled. LBS_SORT must be off, or the list would reorder the lines
    // it is given.
    const ControlRow viewRows[] = {
        { IDC_BTN_LIST, L"Button", L"列表", WS_TABSTOP | WS_DISABLED, 0 },
        { IDC_BTN_CONTENT, L"Button", L"内容", WS_TABSTOP, WS_DISABLED },
        { IDC_EDIT_FIND, L"Edit", L"", WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 0 },
        { IDC_LIST_RESULTS, L"ListBox", L"", WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VISIBLE, LBS_SORT },
        { IDC_EDIT_CONTENT, L"Edit", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL,
          WS_VISIBLE | ES_READONLY },
        { IDC_BTN_OPTIONS, L"MfcMenuButton", L"选项", WS_TABSTOP | WS_DISABLED, 0 },
    };
    ExpectControls(dlg.m_pTabViews->m_hWnd, viewRows, 6, "results pane");

    // both panes are children of the main dialog, the folder pane first; their controls take part
    // in its Tab order, while Enter and Escape stay each pane's own (no DS_CONTROL)
    EXPECT_EQ(GetParent(dlg.m_pTabTree->m_hWnd), dlg.m_hWnd);
    EXPECT_EQ(GetParent(dlg.m_pTabViews->m_hWnd), dlg.m_hWnd);
    for (HWND hPane : { dlg.m_pTabTree->m_hWnd, dlg.m_pTabViews->m_hWnd })
    {
        const DWORD paneStyle = static_cast<DWORD>(GetWindowLongW(hPane, GWL_STYLE));
        const DWORD paneExStyle = static_cast<DWORD>(GetWindowLongW(hPane, GWL_EXSTYLE));
        // DS_CONTROL is in the mask but not in the expected value, so this also checks that it is
        // off.
        EXPECT_EQ(paneStyle & (WS_CHILD | WS_VISIBLE | WS_SYSMENU | DS_CONTROL), DWORD(WS_CHILD | WS_VISIBLE | WS_SYSMENU))
            << std::hex << paneStyle;
        EXPECT_EQ(paneExStyle & (WS_EX_APPWINDOW | WS_EX_CONTROLPARENT), DWORD(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT))
            << std::hex << paneExStyle;
    }
    // Tab order follows the order of the windows, so the folder pane must come straight after the
    // bar.
    EXPECT_EQ(GetWindow(dlg.m_stcSplitter.m_hWnd, GW_HWNDNEXT), dlg.m_pTabTree->m_hWnd);
    EXPECT_TRUE(dlg.m_pTabTree->IsWindowVisible());
    EXPECT_TRUE(dlg.m_pTabViews->IsWindowVisible());
}

TEST_F(MainDialog, SystemMenuEndsWithTheAboutItem)
{
    CMenu* pMenu = CMenu::FromHandle(GetSystemMenu(dlg.m_hWnd, FALSE));
    ASSERT_NE(pMenu, nullptr);
    int n = pMenu->GetMenuItemCount();
    // Keeps n - 2 from going below zero in the positions used next.
    ASSERT_GE(n, 2);
    EXPECT_TRUE(pMenu->GetMenuState(n - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(pMenu->GetMenuItemID(n - 1), static_cast<UINT>(IDM_ABOUTBOX));
    CString text;
    pMenu->GetMenuString(n - 1, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"关于 tarnel(&A)...");
}

TEST_F(MainDialog, AboutBoxOpensForCommandsSixteenToThirtyOne)
{
    // The system uses the low four bits of a system command itself, so a command is compared after
    // masking with 0xFFF0. 0x1F and 0x13 both become 0x10, and the list covers both ends of that
    // range and a value between.
    for (UINT nID : { 0x10u, 0x1Fu, 0x13u })
    {
        SCOPED_TRACE(nID);
        std::wstring version, button;
        bool parentDisabled = false;
        // The first function blocks inside SendMessage until the box is closed; the second runs
        // while the box is up. It therefore has to close the box itself, and it stores what it saw
        // for the checks after the loop.
        bool ran = WhileModal(
            [&] { dlg.SendMessage(WM_SYSCOMMAND, nID, 0); },
            [&] {
                HWND hAbout = FindThreadWindow(L"关于 tarnel");
                ASSERT_NE(hAbout, nullptr);
                // Looks the version up by its text among all children. When none matches, the
                // string stays empty and the comparison after the loop fails.
                for (HWND h = GetWindow(hAbout, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                    if (WindowText(h) == AboutVersionText())
                        version = WindowText(h);
                button = WindowText(GetDlgItem(hAbout, IDOK));
                parentDisabled = !IsWindowEnabled(dlg.m_hWnd);
                // Posted, not sent, so that the callback returns before the box begins to close.
                PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
            });
        EXPECT_TRUE(ran) << "the About box did not run";
        EXPECT_EQ(button, L"确定");
        EXPECT_EQ(version, AboutVersionText());
        EXPECT_TRUE(parentDisabled) << "the About box is modal";
        EXPECT_EQ(FindThreadWindow(L"关于 tarnel"), nullptr) << "closed again";
        EXPECT_TRUE(dlg.IsWindowEnabled());
    }
}

TEST_F(MainDialog, AFailureInsideTheAboutBoxClosesItAndReachesTheTest)
{
    // what a fatal assertion in the callback becomes (support/main.cpp): an exception
    struct CFailure
    {
    };
    // The flag tells a failure that came through from one that was swallowed on the way. The local
    // exception type keeps other exceptions from being taken for it.
    bool bReached = false;
    try
    {
        WhileModal([&] { dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }, [] { throw CFailure(); });
    }
    catch (const CFailure&)
    {
        bReached = true;
    }
    EXPECT_TRUE(bReached) << "the failure did not reach the test";
    EXPECT_EQ(FindThreadWindow(L"关于 tarnel"), nullptr) << "the About box stayed open";
    EXPECT_TRUE(dlg.IsWindowEnabled());
}

TEST_F(MainDialog, StandardSystemCommandsKeepTheirEffect)
{
    // an About box opened here would be closed again by the failure
    WhileModal([&] { dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); },
               [&] { ASSERT_EQ(FindThreadWindow(L"关于 tarnel"), nullptr) << "minimize opened the About box"; });
    // The commands are checked by their effect on the window, and each state is undone before the
    // next command, so that none builds on the one before.
    EXPECT_TRUE(dlg.IsIconic());
    dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(dlg.IsIconic());
    dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(dlg.m_hWnd));
    dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(dlg.m_hWnd));
    ExpectLayoutFollowsBar("after maximize and restore");
}

TEST_F(MainDialog, LayoutAfterCreationFollowsTheBar)
{
    EXPECT_FALSE(dlg.m_bSkipLayout) << "the first size notification clears the flag";
    ExpectLayoutFollowsBar("after creation");
}

TEST_F(MainDialog, HoverShowsTheResizeCursorOnlyOverTheBar)
{
    const HCURSOR sizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    // The move sets the flag that the dialog keeps for the bar, so it has to come before
    // WM_SETCURSOR.
    Mouse(WM_MOUSEMOVE, BarCentreInClient());
    EXPECT_TRUE(dlg.m_bOverSplitter);
    // Clears the cursor first, so that a resize cursor found afterwards was set by this message
    // and is no leftover.
    SetCursor(nullptr);
    EXPECT_TRUE(dlg.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), sizeWE);

    CRect bar = RectInParent(Bar());
    Mouse(WM_MOUSEMOVE, CPoint(bar.right + 3, bar.top + 5));
    EXPECT_FALSE(dlg.m_bOverSplitter);
    SetCursor(nullptr);
    dlg.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), sizeWE);

    // a press away from the bar starts nothing
    Mouse(WM_LBUTTONDOWN, CPoint(bar.right + 3, bar.top + 5), MK_LBUTTON);
    EXPECT_FALSE(dlg.m_bDragging);
    EXPECT_EQ(GetCapture(), nullptr);
    Mouse(WM_LBUTTONUP, CPoint(bar.right + 3, bar.top + 5));
}

TEST_F(MainDialog, DragMovesOnlyTheBarWithinItsLimitsAndReleaseLaysOut)
{
    // The limits of the drag are measured from the window's outer edges on the screen, hence
    // screen coordinates here and in the steps.
    const CRect wnd = ScreenRect(dlg.m_hWnd);
    const CRect leftBefore = RectInParent(dlg.m_stcTreeGroup.m_hWnd);
    const CRect treePaneBefore = RectInParent(dlg.m_pTabTree->m_hWnd);
    const CRect viewsPaneBefore = RectInParent(dlg.m_pTabViews->m_hWnd);

    Mouse(WM_MOUSEMOVE, BarCentreInClient());
    Mouse(WM_LBUTTONDOWN, BarCentreInClient(), MK_LBUTTON);
    ASSERT_TRUE(dlg.m_bDragging);
    EXPECT_EQ(GetCapture(), dlg.m_hWnd);

    struct Step
    {
        const char* what;
        int cursorScreenX;
        int barLeftScreen;
    };
    // The bar is 4 wide, so its left edge at wnd.right - 34 puts its right edge at wnd.right - 30,
    // the same distance as on the left. Inside the limits the cursor holds the middle: at wnd.left
    // + 150 the bar covers 148 to 152.
    const Step steps[] = {
        { "far left stops 30 from the outer left edge", wnd.left - 500, wnd.left + 30 },
        { "far right stops 34 from the outer right edge", wnd.right + 500, wnd.right - 34 },
        { "inside the limits the bar stands 2 left of the cursor", wnd.left + 150, wnd.left + 148 },
    };
    const int barTop = ScreenRect(Bar()).top;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        Mouse(WM_MOUSEMOVE, CPoint(ClientX(s.cursorScreenX), 40), MK_LBUTTON);
        CRect bar = ScreenRect(Bar());
        EXPECT_EQ(bar.left, s.barLeftScreen);
        EXPECT_EQ(bar.Width(), 4);
        EXPECT_EQ(bar.top, barTop);
        // nothing else moves until the release
        EXPECT_EQ(RectInParent(dlg.m_stcTreeGroup.m_hWnd), leftBefore);
        EXPECT_EQ(RectInParent(dlg.m_pTabTree->m_hWnd), treePaneBefore);
        EXPECT_EQ(RectInParent(dlg.m_pTabViews->m_hWnd), viewsPaneBefore);
    }

    // released beside the bar, as after a fast drag: the drag still ends
    CRect bar = RectInParent(Bar());
    // The dialog has the capture, so in real use it gets the release wherever the cursor is. The
    // end of the drag must not depend on the bar being under it.
    Mouse(WM_LBUTTONUP, CPoint(bar.right + 40, 40));
    EXPECT_FALSE(dlg.m_bDragging);
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectLayoutFollowsBar("after the release");
    EXPECT_EQ(ScreenRect(Bar()).left, wnd.left + 148);

    Mouse(WM_MOUSEMOVE, CPoint(ClientX(wnd.left + 300), 40));
    EXPECT_EQ(ScreenRect(Bar()).left, wnd.left + 148) << "moves after the drag leave the bar alone";
}

TEST_F(MainDialog, PressAndReleaseWithoutMoveKeepsTheBar)
{
    const CRect barBefore = RectInParent(Bar());
    Mouse(WM_MOUSEMOVE, BarCentreInClient());
    Mouse(WM_LBUTTONDOWN, BarCentreInClient(), MK_LBUTTON);
    // Created after the press, so that it counts the release alone. ReleaseCapture sends
    // WM_CAPTURECHANGED before it returns, so two messages announce the same end of the drag. The
    // rectangles cannot tell one layout from two, but the count can.
    CMoveCounter layouts(dlg.m_stcTreeGroup.m_hWnd);
    Mouse(WM_LBUTTONUP, BarCentreInClient());
    EXPECT_EQ(layouts.Count(), 1) << "one layout, though releasing the capture tells the dialog too";
    EXPECT_FALSE(dlg.m_bDragging);
    EXPECT_EQ(GetCapture(), nullptr);
    const CRect barAfter = RectInParent(Bar());
    EXPECT_EQ(barAfter.left, barBefore.left);
    EXPECT_EQ(barAfter.Width(), barBefore.Width());
    ExpectLayoutFollowsBar("after press and release");
}

TEST_F(MainDialog, LosingTheCaptureEndsTheDragWhereTheBarWasLeft)
{
    const CRect wnd = ScreenRect(dlg.m_hWnd);
    Mouse(WM_MOUSEMOVE, BarCentreInClient());
    Mouse(WM_LBUTTONDOWN, BarCentreInClient(), MK_LBUTTON);
    ASSERT_EQ(GetCapture(), dlg.m_hWnd);
    Mouse(WM_MOUSEMOVE, CPoint(ClientX(wnd.left + 150), 40), MK_LBUTTON);
    ASSERT_EQ(ScreenRect(Bar()).left, wnd.left + 148);

    // another window takes the mouse, as after Alt+Tab
    HWND hOther = CreateWindowExW(0, L"Static", L"other", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hOther, nullptr);
    CMoveCounter layouts(dlg.m_stcTreeGroup.m_hWnd);
    // Sends WM_CAPTURECHANGED to the dialog at once, so the drag is over when the call returns and
    // no pumping is needed.
    SetCapture(hOther);
    EXPECT_FALSE(dlg.m_bDragging);
    EXPECT_EQ(layouts.Count(), 1);
    ExpectLayoutFollowsBar("after the capture went");
    EXPECT_EQ(ScreenRect(Bar()).left, wnd.left + 148);

    // the button is up when the mouse comes back: the bar stays
    ReleaseCapture();
    DestroyWindow(hOther);
    // A drag still going on would take the bar to wnd.left + 298 here.
    Mouse(WM_MOUSEMOVE, CPoint(ClientX(wnd.left + 300), 40));
    EXPECT_EQ(ScreenRect(Bar()).left, wnd.left + 148);
    Mouse(WM_LBUTTONUP, CPoint(ClientX(wnd.left + 300), 40));
    EXPECT_EQ(layouts.Count(), 1) << "a release after the drag ended lays nothing out";
}

TEST_F(MainDialog, SizeBelowTheMinimumGrowsTheWindowToThreeHundred)
{
    struct SizeCase
    {
        int cx, cy;
        bool widthForced, heightForced;
    };
    // 299 and 300 stand on either side of the limit, and each direction is judged alone. The
    // message only claims these sizes while the window stays 640 x 480, so 299 x 400 must give a
    // width of 300 and leave the height at 480.
    const SizeCase cases[] = {
        { 299, 400, true, false },
        { 300, 400, false, false },
        { 400, 299, false, true },
        { 400, 300, false, false },
        { 10, 10, true, true },
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        // Undoes what the case before forced on the window.
        dlg.MoveWindow(50, 60, 640, 480);
        const CRect before = ScreenRect(dlg.m_hWnd);
        dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.cx, c.cy));
        const CRect after = ScreenRect(dlg.m_hWnd);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.Width(), c.widthForced ? 300 : before.Width());
        EXPECT_EQ(after.Height(), c.heightForced ? 300 : before.Height());
    }

    // a real resize below the minimum ends at an outer size of 300 x 300, with the
    // nested notification finding nothing more to do
    dlg.MoveWindow(70, 80, 120, 100);
    const CRect wnd = ScreenRect(dlg.m_hWnd);
    // The corner stays and the size becomes 300 x 300: 70 + 300 = 370 and 80 + 300 = 380. The
    // client area of such a window is narrower than 300, so the nested notification again reports
    // less than the minimum, and the window must not grow any further.
    EXPECT_EQ(wnd, CRect(70, 80, 370, 380));
    ExpectLayoutFollowsBar("after growing to the minimum");
}

TEST_F(MainDialog, OnlyTheFirstSizeNotificationSkipsTheLayout)
{
    // move a group box out of place: a layout puts it back, a skipped one does not
    const CRect placed = RectInParent(dlg.m_stcTreeGroup.m_hWnd);
    // Creation has already used the flag up, so it is set again by hand. The size sent next is
    // above the minimum, which keeps the growing of small windows out of the test.
    dlg.m_bSkipLayout = true;
    dlg.m_stcTreeGroup.MoveWindow(placed.left, placed.top, 20, 20);
    dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 400));
    EXPECT_FALSE(dlg.m_bSkipLayout);
    // Still the 20 given above, so no layout ran.
    EXPECT_EQ(RectInParent(dlg.m_stcTreeGroup.m_hWnd).Width(), 20);

    CRect client;
    dlg.GetClientRect(&client);
    // The second notification carries the true client size, so the layout must arrive at the
    // rectangle noted at the start.
    dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_EQ(RectInParent(dlg.m_stcTreeGroup.m_hWnd), placed);
}

TEST_F(MainDialog, MinimizeAndRestoreKeepTheLayout)
{
    dlg.MoveWindow(40, 40, 700, 500);
    const CRect wnd = ScreenRect(dlg.m_hWnd);
    const CRect treePane = RectInParent(dlg.m_pTabTree->m_hWnd);
    // Minimizing sends WM_SIZE with an empty client size. Treated like any other size it would
    // fall below the minimum and lead to a resize, so the rectangle after the restore must be
    // exactly the one before.
    dlg.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(dlg.IsIconic());
    dlg.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_EQ(ScreenRect(dlg.m_hWnd), wnd);
    EXPECT_EQ(RectInParent(dlg.m_pTabTree->m_hWnd), treePane);
    ExpectLayoutFollowsBar("after minimize and restore");
}

TEST(MainDialogModal, CloseEndsTheModalLoop)
{
    // Enter in a pane goes first: were it the dialog's OK, the loop would end with IDOK
    struct Case
    {
        const char* what;
        bool bAltF4;   // else the system menu's Close
    };
    for (const Case& c : { Case{ "the system menu's Close", false }, Case{ "Alt+F4 in the keyword box", true } })
    {
        SCOPED_TRACE(c.what);
        CtarnelDlg dlg;
        // 0 is neither IDOK nor IDCANCEL, so the result checked below has to come from DoModal.
        INT_PTR result = 0;
        bool ran = WhileModal([&] { result = dlg.DoModal(); },
                              [&] {
                                  const CWnd& keyword = dlg.m_pTabTree->m_editKeyword;
                                  // Posted messages are handled in order, so Enter is dealt with
                                  // before the close request. In the key-up message the two top
                                  // bits say that the key was down and is now released.
                                  keyword.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
                                  keyword.PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
                                  // KF_ALTDOWN moved into the high word is the bit that marks Alt
                                  // as held. The key goes to the keyword box, so the close has to
                                  // find its way from a control inside a pane to the main dialog.
                                  if (c.bAltF4)
                                      keyword.PostMessage(WM_SYSKEYDOWN, VK_F4, 1 | (LPARAM(KF_ALTDOWN) << 16));
                                  else
                                      dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                              });
        EXPECT_TRUE(ran);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST(ProgramStart, TheMainDialogRunsInASingleThreadedApartmentAndCOMEndsWithIt)
{
    // What the thread's COM answers to a request for the multithreaded apartment, undone at once.
    auto askForMultithreaded = [] {
        // On a thread in a single-threaded apartment this fails with RPC_E_CHANGED_MODE, and on
        // one without COM it gives S_OK. Only a successful call may be balanced by CoUninitialize;
        // after a failed one that would undo someone else's initialization.
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(hr))
            CoUninitialize();
        return hr;
    };
    // the program's own start, on a thread of its own, which no other test has given COM
    std::thread([&] {
        // Both start values differ from the expected ones, so neither check can pass unless the
        // callback and InitInstance really ran.
        HRESULT hrWhileShown = E_FAIL;
        BOOL bGoesOn = TRUE;
        const bool bShown = WhileModal([&] { bGoesOn = theApp.InitInstance(); },
                                       [&] {
                                           hrWhileShown = askForMultithreaded();
                                           // InitInstance returns only after its dialog has
                                           // closed, so the callback has to ask for that.
                                           theApp.m_pMainWnd->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                                       });
        EXPECT_TRUE(bShown);
        EXPECT_FALSE(bGoesOn) << "the program ends with its dialog";
        // the shell runs the handlers of a file on the caller's thread, some of them COM objects
        // that need a single-threaded apartment
        EXPECT_EQ(hrWhileShown, RPC_E_CHANGED_MODE);
        // S_OK, not merely success: S_FALSE would mean that the thread still had COM initialized.
        EXPECT_EQ(askForMultithreaded(), S_OK) << "COM ended with the program's start";
        // The dialog is gone by now, so a pointer left behind would lead to a window object that
        // has ended.
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    }).join();
}
