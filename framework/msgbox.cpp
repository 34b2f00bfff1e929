#include "framework/msgbox.h"
#include "framework/cstring.h"
#include "framework/extendedpath.h"

static AFX_MSGBOX_HOOK s_pfnHook = nullptr;

// Built on first use: the application object, a global of another file, sets the name from its
// constructor, which may run before this file's globals are built.
static CString& AppName()
{
    static CString s_strAppName;
    return s_strAppName;
}

LPCWSTR AfxGetAppName()
{
    CString& strAppName = AppName();
    if (strAppName.IsEmpty())
    {
        // however deep the program lies
        CString name = GetModulePath();
        name = name.Mid(name.ReverseFind(L'\\') + 1);
        int dot = name.ReverseFind(L'.');
        strAppName = dot > 0 ? name.Left(dot) : name;
    }
    return strAppName;
}

void AfxSetAppName(LPCWSTR pszName)
{
    AppName() = pszName;
}

AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook)
{
    AFX_MSGBOX_HOOK old = s_pfnHook;
    s_pfnHook = pfnHook;
    return old;
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    return AfxMessageBox(GetActiveWindow(), lpszText, nType);
}

int AfxMessageBox(HWND hOwner, LPCWSTR lpszText, UINT nType)
{
    if (!(nType & MB_ICONMASK))
    {
        UINT buttons = nType & MB_TYPEMASK;
        nType |= (buttons == MB_OK || buttons == MB_OKCANCEL) ? MB_ICONEXCLAMATION : MB_ICONQUESTION;
    }
    if (s_pfnHook)
        return s_pfnHook(hOwner, lpszText, AfxGetAppName(), nType);
    return MessageBoxW(hOwner, lpszText, AfxGetAppName(), nType | MB_TASKMODAL);
}
