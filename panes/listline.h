#pragma once
// The arithmetic of the result list's lines. The line under a point is worked out from the
// list's geometry: the list box's own answer (LB_ITEMFROMPOINT) has 16 bits only, and past line
// 65,535 it names another line. And where a menu for a line opens when the keyboard asks for it,
// and how much room the list is asked to set aside.
#include <windows.h>
#include <algorithm>
#include <climits>

// The line whose row holds the client y in a list of nCount lines, each nHeight pixels high,
// whose first shown line is nTop: below the last line the last line, and -1 for an empty list.
inline int NearestLine(int y, int nTop, int nHeight, int nCount)
{
    if (nCount <= 0)
        return -1;
    int nLine = nTop + (y > 0 && nHeight > 0 ? y / nHeight : 0);
    return std::min(std::max(nLine, 0), nCount - 1);
}

// What a list of nCount lines is asked to set aside before they are added: room for the lines,
// and for about 64 characters each. Worked out in a width that cannot wrap, and never more than
// the message takes.
inline int ListStorageItems(INT_PTR nCount)
{
    return static_cast<int>(std::min<long long>(std::max<long long>(nCount, 0), INT_MAX));
}

inline UINT ListStorageBytes(INT_PTR nCount)
{
    const unsigned long long nBytes = static_cast<unsigned long long>(ListStorageItems(nCount)) * 64 * sizeof(wchar_t);
    return static_cast<UINT>(std::min<unsigned long long>(nBytes, UINT_MAX));
}

// Where the menu for a line opens, in the list's client coordinates: at the left of the line's
// row, just below it, and inside the list's client area when the row is scrolled out of sight.
inline POINT MenuPointForLine(const RECT& rcLine, const RECT& rcClient)
{
    POINT pt = { std::min(std::max(rcLine.left, rcClient.left), rcClient.right),
                 std::min(std::max(rcLine.bottom, rcClient.top), rcClient.bottom) };
    return pt;
}
