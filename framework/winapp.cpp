#include "framework/winapp.h"
#include "framework/exceptionbox.h"
#include "framework/msgloop.h"
#include "framework/msgbox.h"
#include "framework/systemlibrary.h"

// constant-initialized before any constructor runs, so the application object's may set it
static CWinApp* s_pApp = nullptr;

CWinApp* AfxGetApp()
{
    return s_pApp;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR lpszAppName)
{
    s_pApp = this;
    if (lpszAppName)
        AfxSetAppName(lpszAppName);
    m_pszAppName = AfxGetAppName();
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    m_hInstance = GetModuleHandleW(nullptr);
    // Ask the system to start the program again after a crash or an update restart.
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        RegisterApplicationRestart(nullptr, 0);
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        AfxPumpMessage(&msg, nullptr);
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey)
{
    // kept for the framework; the program itself stores no settings
    m_pszRegistryKey = lpszRegistryKey;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nIDResource));
}

int AfxWinMain(HINSTANCE hInstance)
{
    // first, before anything the program or the system does loads a library by name
    LimitDllSearchToSystem();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    pApp->m_hInstance = hInstance;
    try
    {
        if (!pApp->InitInstance())
            return pApp->ExitInstance();
        return pApp->Run();
    }
    catch (...)
    {
        // out of memory as the program starts, say: a word instead of a silent end
        AfxReportException();
        return -1;
    }
}
