#pragma once
// The line of a list under a point, worked out from the list's geometry. The list box's own
// answer (LB_ITEMFROMPOINT) has 16 bits only: past line 65,535 it names another line.
// And where a menu for a line opens when the keyboard asks for it.
#include <windows.h>
#include <algorithm>

// The line whose row holds the client y in a list of nCount lines, each nHeight pixels high,
// whose first shown line is nTop: below the last line the last line, and -1 for an empty list.
inline int NearestLine(int y, int nTop, int nHeight, int nCount)
{
    if (nCount <= 0)
        return -1;
    int nLine = nTop + (y > 0 && nHeight > 0 ? y / nHeight : 0);
    return std::min(std::max(nLine, 0), nCount - 1);
}

// Where the menu for a line opens, in the list's client coordinates: at the left of the line's
// row, just below it, and inside the list's client area when the row is scrolled out of sight.
inline POINT MenuPointForLine(const RECT& rcLine, const RECT& rcClient)
{
    POINT pt = { std::min(std::max(rcLine.left, rcClient.left), rcClient.right),
                 std::min(std::max(rcLine.bottom, rcClient.top), rcClient.bottom) };
    return pt;
}
