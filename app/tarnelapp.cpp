#include "app/tarnelapp.h"
#include "app/tarneldlg.h"
#include "framework/comapartment.h"
#include "framework/shellmanager.h"
#include "framework/visualmanager.h"
#include <commctrl.h>

BEGIN_MESSAGE_MAP(CtarnelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CtarnelApp theApp;

CtarnelApp::CtarnelApp()
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL CtarnelApp::InitInstance()
{
    // the results pane starts programs through the shell, which needs COM on this thread
    CComApartment com;

    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);

    CWinApp::InitInstance();

    CShellManager* pShellManager = new CShellManager;
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
    SetRegistryKey(L"应用程序向导生成的本地应用程序");

    {
        CtarnelDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        delete pShellManager;
        m_pMainWnd = nullptr;
    }

    // the dialog has ended: leave instead of entering a message loop
    return FALSE;
}
