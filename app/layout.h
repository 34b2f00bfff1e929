#pragma once
// The arithmetic of the main window's layout, apart from the windows it moves.
#include "framework/types.h"

namespace layout {

const int kMinWindowSize = 300;      // smallest outer width and height of the main window
const int kBarWidth = 4;             // the bar's width from the first drag move on
const int kBarCursorOffset = 2;      // the bar's left edge stands this far left of the cursor
const int kBarMinFromLeft = 30;      // from the window's outer left edge to the bar's left edge
const int kBarMinFromRight = 34;     // from the bar's left edge to the window's outer right edge
const int kGroupGap = 1;             // between each group box and the bar
const int kGroupBottomMargin = 10;   // the group boxes are this much shorter than the client area
const int kBarBottomMargin = 17;     // and the bar this much
const int kPaneInsetLeft = 5, kPaneInsetTop = 8, kPaneInsetRight = 5, kPaneInsetBottom = 5;

// The nearest screen x for the bar's left edge that keeps it inside the window. The right
// limit is applied last, so it wins when the window is too narrow for both.
inline int BarLeftWithinLimits(int left, const CRect& window)
{
    if (left < window.left + kBarMinFromLeft)
        left = window.left + kBarMinFromLeft;
    if (left > window.right - kBarMinFromRight)
        left = window.right - kBarMinFromRight;
    return left;
}

// The bar's new screen rectangle while it follows the cursor: 4 wide, kept inside the window.
inline CRect DraggedBar(const CRect& bar, int cursorX, const CRect& window)
{
    int v = BarLeftWithinLimits(cursorX - kBarCursorOffset, window);
    return CRect(v, bar.top, v + kBarWidth, bar.bottom);
}

// The bar, its width kept, moved back inside the limits of a drag when the window has become
// too narrow for where it stood.
inline CRect BarWithinLimits(const CRect& bar, const CRect& window)
{
    int v = BarLeftWithinLimits(bar.left, window);
    return CRect(v, bar.top, v + bar.Width(), bar.bottom);
}

// The outer rectangle the window must have for a client size of cx by cy; true when it changes.
inline bool EnforceMinimumSize(CRect& window, int cx, int cy)
{
    bool changed = false;
    if (cx < kMinWindowSize)
    {
        window.right = window.left + kMinWindowSize;
        changed = true;
    }
    if (cy < kMinWindowSize)
    {
        window.bottom = window.top + kMinWindowSize;
        changed = true;
    }
    return changed;
}

// Where everything goes, in the main dialog's client coordinates.
struct Arrangement
{
    CRect treeGroup;
    CRect treePane;
    CRect viewsGroup;
    CRect viewsPane;
    CRect bar;
};

// From the client size, the bar and the tops and left edge that the template fixed.
inline Arrangement Arrange(int clientWidth, int clientHeight, const CRect& bar,
                           const CRect& treeGroup, const CRect& viewsGroup)
{
    const int W = clientWidth, H = clientHeight;
    Arrangement a;
    const int L = bar.left - kGroupGap - treeGroup.left;
    a.treeGroup = CRect(treeGroup.left, treeGroup.top, treeGroup.left + L, treeGroup.top + H - kGroupBottomMargin);
    a.treePane = CRect(a.treeGroup.left + kPaneInsetLeft, a.treeGroup.top + kPaneInsetTop,
                       a.treeGroup.right - kPaneInsetRight, a.treeGroup.bottom - kPaneInsetBottom);
    // the right group's width follows from the left group's, not from its own edges
    const int rightWidth = W - L - 10;
    const int left = bar.right + kGroupGap;
    a.viewsGroup = CRect(left, viewsGroup.top, left + rightWidth, viewsGroup.top + H - kGroupBottomMargin);
    a.viewsPane = CRect(a.viewsGroup.left + kPaneInsetLeft, a.viewsGroup.top + kPaneInsetTop,
                        a.viewsGroup.right - kPaneInsetRight, a.viewsGroup.bottom - kPaneInsetBottom);
    a.bar = CRect(bar.left, bar.top, bar.right, bar.top + H - kBarBottomMargin);
    return a;
}

// A control stretched so that its bottom-right corner meets the pane's; its top-left stays.
inline CRect StretchToPane(const CRect& control, const CRect& paneClient)
{
    return CRect(control.left, control.top, paneClient.right, paneClient.bottom);
}

} // namespace layout
