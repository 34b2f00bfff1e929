// The window under random use: drags of the bar, resizes, minimise, maximise and restore, in
// a seeded random order, never break the layout.
#include "tests/gui/panefixture.h"
#include "tests/support/guitest.h"
#include <random>
#include <sstream>

namespace {

// Feeds a live dialog synthetic mouse messages, moves and show commands, then measures its child
// windows against fixed geometric rules. One generator drives the whole run and the same window
// carries over from step to step, so the state after a step depends on all steps before it. Each
// step writes its seed, number and action to a log string, which the layout check attaches to its
// failures. Open() has to come first, since the helpers read the window handles of the dialog and
// its two panes.
class LayoutFuzz : public PaneTest
{
protected:
    HWND Bar() const { return dlg.m_stcSplitter.m_hWnd; }

    // Coordinates are client ones and may be negative: MAKELPARAM keeps the low 16 bits of each,
    // so -5 travels as 0xFFFB and reads back as -5 when taken as signed.
    void Mouse(UINT message, CPoint client, WPARAM keys = 0) { dlg.SendMessage(message, keys, MAKELPARAM(client.x, client.y)); }

    CPoint ClientPoint(int screenX, int screenY) const
    {
        POINT pt = { screenX, screenY };
        ::ScreenToClient(dlg.m_hWnd, &pt);
        return CPoint(pt.x, pt.y);
    }

    // A drag from the bar's middle through a few cursor positions, some far outside the
    // window, released wherever the last one ended.
    void Drag(std::mt19937& rng, std::ostream& log)
    {
        const CRect bar = ScreenRect(Bar());
        const CRect wnd = ScreenRect(dlg.m_hWnd);
        const CPoint centre((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
        // These ranges are screen coordinates reaching past the window's edges, so a drag can ask
        // for bar positions beyond both limits.
        std::uniform_int_distribution<int> x(wnd.left - 300, wnd.right + 300), y(wnd.top - 100, wnd.bottom + 100);
        std::uniform_int_distribution<int> moves(0, 4);
        Mouse(WM_MOUSEMOVE, ClientPoint(centre.x, centre.y));
        Mouse(WM_LBUTTONDOWN, ClientPoint(centre.x, centre.y), MK_LBUTTON);
        CPoint at = centre;
        // With zero moves the button is released where it was pressed, which covers a plain click
        // on the bar.
        for (int n = moves(rng); n > 0; --n)
        {
            at = CPoint(x(rng), y(rng));
            Mouse(WM_MOUSEMOVE, ClientPoint(at.x, at.y), MK_LBUTTON);
        }
        Mouse(WM_LBUTTONUP, ClientPoint(at.x, at.y));
        log << "drag to " << at.x;
    }

    // Every rule of the layout that holds whatever the bar's position and the window's size.
    void ExpectLayoutHolds(const std::string& when)
    {
        SCOPED_TRACE(when);
        const CRect wnd = ScreenRect(dlg.m_hWnd);
        // The random resizes ask for as little as 100 by 100, so this holds only if the window
        // enforces its own minimum.
        EXPECT_GE(wnd.Width(), 300);
        EXPECT_GE(wnd.Height(), 300);

        const CRect bar = ScreenRect(Bar());
        EXPECT_GE(bar.left, wnd.left + 30) << "the bar inside its limits";
        EXPECT_LE(bar.left, wnd.right - 34) << "the bar inside its limits";

        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(RectInParent(Bar()).Height(), client.Height() - 17);

        const CRect list = RectInParent(m_pViews->m_listResults.m_hWnd);
        EXPECT_EQ(RectInParent(m_pViews->m_editContent.m_hWnd), list) << "list and content view share one rectangle";
        CRect viewsPane, treePane;
        m_pViews->GetClientRect(&viewsPane);
        m_pTree->GetClientRect(&treePane);
        EXPECT_TRUE(list.right == viewsPane.right && list.bottom == viewsPane.bottom) << "the list reaches the pane's corner";
        const CRect tree = RectInParent(m_pTree->m_treeFolders.m_hWnd);
        EXPECT_TRUE(tree.right == treePane.right && tree.bottom == treePane.bottom) << "the tree reaches the pane's corner";
        EXPECT_EQ(m_pViews->m_listResults.GetHorizontalExtent(), list.Width());

        struct Pane
        {
            const char* what;
            HWND hPane, hGroup;
        };
        const Pane panes[] = { { "folder pane", m_pTree->m_hWnd, dlg.m_stcTreeGroup.m_hWnd },
                               { "results pane", m_pViews->m_hWnd, dlg.m_stcViewsGroup.m_hWnd } };
        for (const Pane& p : panes)
        {
            const CRect pane = RectInParent(p.hPane), group = RectInParent(p.hGroup);
            // Checked apart from containment, because an empty rectangle could lie inside the
            // group box and pass the next check.
            EXPECT_TRUE(pane.Width() > 0 && pane.Height() > 0) << p.what << " shows";
            EXPECT_TRUE(pane.left >= group.left && pane.top >= group.top && pane.right <= group.right &&
                        pane.bottom <= group.bottom)
                << p.what << " outside its group box";
            EXPECT_TRUE(group.left >= client.left && group.right <= client.right) << p.what << "'s group box outside the window";
        }
        EXPECT_LT(RectInParent(dlg.m_stcTreeGroup.m_hWnd).right, RectInParent(Bar()).left);
        // A rectangle's right edge is exclusive, so this group may touch the bar, while the tree's
        // must stop short of it: for a bar from 200 to 204, the tree group's right is at most 199
        // and this left at least 204.
        EXPECT_GT(RectInParent(dlg.m_stcViewsGroup.m_hWnd).left, RectInParent(Bar()).right - 1);
    }

    // Where everything stands, to compare before a minimise and after the restore.
    std::vector<CRect> Placement()
    {
        std::vector<CRect> rects = { ScreenRect(dlg.m_hWnd) };
        for (HWND h : { Bar(), dlg.m_stcTreeGroup.m_hWnd, dlg.m_stcViewsGroup.m_hWnd, m_pTree->m_hWnd, m_pViews->m_hWnd,
                        m_pTree->m_treeFolders.m_hWnd, m_pViews->m_listResults.m_hWnd })
            rects.push_back(RectInParent(h));
        return rects;
    }
};

} // namespace

TEST_F(LayoutFuzz, RandomDragsResizesMinimiseAndRestoreKeepTheLayout)
{
    Open();
    dlg.MoveWindow(30, 30, 700, 500);
    ExpectLayoutHolds("at the start");
    const unsigned kSeed = 1234567;
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> action(0, 99), width(100, 1100), height(100, 800), place(0, 200);
    for (int step = 0; step < 300; ++step)
    {
        std::ostringstream log;
        log << "seed " << kSeed << ", step " << step << ": ";
        // Out of 100 values, 0-44 drag, 45-79 resize, 80-91 minimise and 92-99 maximise.
        const int a = action(rng);
        if (a < 45)
            Drag(rng, log);
        else if (a < 80)
        {
            const int cx = width(rng), cy = height(rng);
            dlg.MoveWindow(place(rng), place(rng), cx, cy);
            log << "resize to " << cx << "x" << cy;
        }
        else if (a < 92)
        {
            const std::vector<CRect> before = Placement();
            dlg.ShowWindow(SW_MINIMIZE);
            ASSERT_TRUE(dlg.IsIconic());
            dlg.ShowWindow(SW_RESTORE);
            EXPECT_EQ(Placement(), before) << log.str() << "minimise and restore";
            log << "minimise and restore";
        }
        else
        {
            dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            // Checked here as well, since the check at the end of the step sees only the restored
            // window.
            ExpectLayoutHolds(log.str() + "maximised");
            dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            log << "maximise and restore";
        }
        Pump();
        ExpectLayoutHolds(log.str());
        // Later steps start from the layout this one left, so going on would bury the first
        // failure under its consequences.
        if (HasFailure())
            break;
    }
}
