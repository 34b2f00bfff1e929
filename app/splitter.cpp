// The main dialog's splitter bar and the layout of its panes.
#include "app/layout.h"
#include "app/tarneldlg.h"
#include "panes/tabtree.h"
#include "panes/tabviews.h"

void CtarnelDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rcBar, rcWnd;
    m_stcSplitter.GetWindowRect(&rcBar);
    GetWindowRect(&rcWnd);
    ClientToScreen(&point);
    m_bOverSplitter = rcBar.PtInRect(point) != FALSE;

    if (m_bDragging)
    {
        // only the bar follows the cursor; the panes catch up when the button is released
        CRect rcNew = layout::DraggedBar(rcBar, point.x, rcWnd);
        ScreenToClient(&rcNew);
        m_stcSplitter.MoveWindow(rcNew.left, rcNew.top, layout::kBarWidth, rcNew.Height(), TRUE);
    }
    CDialogEx::OnMouseMove(nFlags, point);
}

void CtarnelDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bOverSplitter)
    {
        m_bDragging = true;
        SetCapture();
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CtarnelDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        m_bDragging = false;
        ReleaseCapture();
        ArrangePanes();
    }
    CDialogEx::OnLButtonUp(nFlags, point);
}

// Another window took the mouse (Alt+Tab, a window of another program): the drag ends where
// the bar was left, for the button may be up when the mouse comes back. The release's own
// ReleaseCapture arrives here too, after it has ended the drag.
void CtarnelDlg::OnCaptureChanged(CWnd* pWnd)
{
    if (m_bDragging)
    {
        m_bDragging = false;
        ArrangePanes();
    }
    CDialogEx::OnCaptureChanged(pWnd);
}

BOOL CtarnelDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bOverSplitter)
    {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return CDialogEx::OnSetCursor(pWnd, nHitTest, message);
}

void CtarnelDlg::OnSize(UINT nType, int cx, int cy)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    bool bTooSmall = layout::EnforceMinimumSize(rcWnd, cx, cy);

    CDialogEx::OnSize(nType, cx, cy);

    // keeps the top-left corner; a change of size comes back here as a nested notification
    if (bTooSmall)
        MoveWindow(rcWnd.left, rcWnd.top, rcWnd.Width(), rcWnd.Height(), TRUE);

    if (m_bSkipLayout)
        m_bSkipLayout = false;
    else
        ArrangePanes();
}

void CtarnelDlg::ArrangePanes()
{
    CRect rcClient, rcBar, rcTreeGroup, rcViewsGroup;
    GetClientRect(&rcClient);
    m_stcSplitter.GetWindowRect(&rcBar);
    // a window made narrower than the bar's place would push the results pane out of sight;
    // a minimised one has no width to judge by
    if (!IsIconic())
    {
        CRect rcWnd;
        GetWindowRect(&rcWnd);
        rcBar = layout::BarWithinLimits(rcBar, rcWnd);
    }
    m_stcTreeGroup.GetWindowRect(&rcTreeGroup);
    m_stcViewsGroup.GetWindowRect(&rcViewsGroup);
    ScreenToClient(&rcBar);
    ScreenToClient(&rcTreeGroup);
    ScreenToClient(&rcViewsGroup);

    layout::Arrangement a = layout::Arrange(rcClient.Width(), rcClient.Height(), rcBar, rcTreeGroup, rcViewsGroup);
    m_stcTreeGroup.MoveWindow(&a.treeGroup);
    m_pTabTree->MoveWindow(&a.treePane);
    m_pTabTree->FitControls();
    m_stcViewsGroup.MoveWindow(&a.viewsGroup);
    m_pTabViews->MoveWindow(&a.viewsPane);
    m_pTabViews->FitControls();
    m_stcSplitter.MoveWindow(&a.bar);
}
