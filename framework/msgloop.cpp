/*
 * Each turn walks a message up the parent chain, dispatches it if unclaimed, then frees temporary
 * wrappers.
 */
#include "framework/msgloop.h"
#include "framework/exceptionbox.h"
#include "framework/menu.h"
#include "framework/wnd.h"

BOOL AfxPreTranslateMessage(MSG* pMsg, HWND hWndStop)
{
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Tested after the call, so hWndStop itself is still asked.
        if (h == hWndStop)
            break;
    }
    return FALSE;
}

void AfxPumpMessage(MSG* pMsg, HWND hWndStop)
{
    try
    {
        if (!AfxPreTranslateMessage(pMsg, hWndStop))
        {
            TranslateMessage(pMsg);
            DispatchMessageW(pMsg);
        }
    }
    catch (...)
    {
        AfxReportException();
    }
    // Outside the try, so it also runs after a caught exception.
    AfxDeleteTempWindows();
}

void AfxDeleteTempWindows()
{
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
}
