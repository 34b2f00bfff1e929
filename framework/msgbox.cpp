#include "framework/msgbox.h"
#include "framework/cstring.h"

static AFX_MSGBOX_HOOK s_pfnHook = nullptr;
static CString s_strAppName;

LPCWSTR AfxGetAppName()
{
    if (s_strAppName.IsEmpty())
    {
        wchar_t path[MAX_PATH + 1] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        CString name(path);
        name = name.Mid(name.ReverseFind(L'\\') + 1);
        int dot = name.ReverseFind(L'.');
        s_strAppName = dot > 0 ? name.Left(dot) : name;
    }
    return s_strAppName;
}

void AfxSetAppName(LPCWSTR pszName)
{
    s_strAppName = pszName;
}

AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook)
{
    AFX_MSGBOX_HOOK old = s_pfnHook;
    s_pfnHook = pfnHook;
    return old;
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    if (!(nType & MB_ICONMASK))
    {
        UINT buttons = nType & MB_TYPEMASK;
        nType |= (buttons == MB_OK || buttons == MB_OKCANCEL) ? MB_ICONEXCLAMATION : MB_ICONQUESTION;
    }
    if (s_pfnHook)
        return s_pfnHook(lpszText, AfxGetAppName(), nType);
    return MessageBoxW(GetActiveWindow(), lpszText, AfxGetAppName(), nType | MB_TASKMODAL);
}
