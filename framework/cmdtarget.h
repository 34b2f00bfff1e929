#pragma once
// CCmdTarget: an object with a message map that commands can be routed to.
#include "framework/msgmap.h"

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of a WM_COMMAND (nCode, nID) or WM_NOTIFY entry; false when the map has none.
    virtual BOOL OnCmdMsg(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry that matches, searching this class's table and then its bases'.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT nMessage, UINT nCode, UINT nID) const;
};
