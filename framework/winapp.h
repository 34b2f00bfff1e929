#pragma once
// CWinApp: the one application object. The framework's entry point runs its InitInstance;
// a dialog program runs its main dialog there and returns FALSE, and the program ends.
#include "framework/wnd.h"

#define ID_HELP 0xE146  // 57670: the framework's Help command
#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop of a program whose InitInstance returned TRUE.
    virtual int Run();

    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    HICON LoadIcon(UINT nIDResource) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;

    // No help file ships with the program, so Help has nothing to show.
    void OnHelp() {}

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// Starts the program: limits where libraries are loaded from, then runs the application
// object's InitInstance and, if it asks for one, its message loop. An exception that gets this
// far is reported as everywhere else, and the program ends with -1.
int AfxWinMain(HINSTANCE hInstance);
