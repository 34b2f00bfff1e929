/*
 * Holds the wrappers that take more than a plain send: text is fetched into a CString's own
 * buffer, then cut to its real length, and a new tree item is packed into the structure its
 * message takes.
 */
#include "framework/controls.h"

int CListBox::GetText(int nIndex, CString& rString) const
{
    int n = static_cast<int>(SendMessage(LB_GETTEXTLEN, nIndex));
    if (n == LB_ERR)
    {
        rString.Empty();
        return LB_ERR;
    }
    // One more than the length, for the terminating NUL.
    int got = static_cast<int>(SendMessage(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(rString.GetBuffer(n + 1))));
    // LB_ERR is -1, which ReleaseBuffer would take as a request to measure the text.
    rString.ReleaseBuffer(got == LB_ERR ? 0 : got);
    return got;
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = const_cast<LPWSTR>(lpszItem);
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tvis)));
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // folder names fit in MAX_PATH; the root holds a whole path, which may be longer
    for (int size = MAX_PATH + 1;; size *= 4)
    {
        CString text;
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        if (!SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
            return CString();
        text.ReleaseBuffer();
        // Text that fills the buffer may have been cut, so it is read again with four times the
        // room: 261, 1044, 4176, 16704, then 66816 characters, whose result is returned as it is.
        if (text.GetLength() < size - 1 || size > 32768)
            return text;
    }
}
