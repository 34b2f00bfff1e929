#pragma once
// The line of a list under a point, worked out from the list's geometry. The list box's own
// answer (LB_ITEMFROMPOINT) has 16 bits only: past line 65,535 it names another line.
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
