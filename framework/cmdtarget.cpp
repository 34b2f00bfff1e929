/*
 * Finds and runs the handler of a message by walking a chain of tables from the most derived class
 * to its bases, so a derived entry hides a base one. This class ends the chain: its table holds
 * just the terminator and names no base.
 */
#include "framework/cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, nullptr } };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    // All commands share one message number, as do notifications, so their entries must also match
    // code and id.
    bool keyed = nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == nMessage && (!keyed || (e->nCode == nCode && e->nID == nID)))
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* e = FindEntry(nMessage, nCode, nID);
    if (!e)
        return FALSE;
    LRESULT result = 0;
    e->pfn(this, wParam, lParam, &result);
    if (pResult)
        *pResult = result;
    return TRUE;
}
