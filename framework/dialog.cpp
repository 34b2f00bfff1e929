#include "framework/dialog.h"
#include "framework/exceptionbox.h"
#include "framework/msgloop.h"
#include "framework/winapp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (!rControl.m_hWnd)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

// Every message goes through the subclassed window procedure first; the dialog procedure
// only starts the dialog's own initialisation.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = static_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    if (!pDlg)
        return TRUE;
    try
    {
        pDlg->ExecuteDlgInit();
        return pDlg->OnInitDialog();
    }
    catch (...)
    {
        // a dialog that could not initialise is not created, as a window whose WM_CREATE fails
        ::DestroyWindow(hWnd);
        AfxReportException();
        return FALSE;
    }
}

HWND CDialog::CreateFromTemplate(HWND hWndParent)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = FindResourceW(hInst, MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
    HGLOBAL hGlobal = hRes ? LoadResource(hInst, hRes) : nullptr;
    auto pTemplate = static_cast<LPCDLGTEMPLATEW>(hGlobal ? LockResource(hGlobal) : nullptr);
    if (!pTemplate)
        return nullptr;
    AfxHookWindowCreate(this);
    HWND hWnd = CreateDialogIndirectParamW(AfxGetInstanceHandle(), pTemplate, hWndParent, AfxDlgProc,
                                           reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    // destroyed while it initialised: not created, though Wine hands back the dead handle
    if (hWnd && !::IsWindow(hWnd))
        hWnd = nullptr;
    if (!hWnd && m_hWnd)
        Detach();
    return hWnd;
}

void CDialog::ExecuteDlgInit()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = FindResourceW(hInst, MAKEINTRESOURCEW(m_nIDTemplate), RT_DLGINIT);
    HGLOBAL hGlobal = hRes ? LoadResource(hInst, hRes) : nullptr;
    auto p = static_cast<const BYTE*>(hGlobal ? LockResource(hGlobal) : nullptr);
    if (!p)
        return;
    const BYTE* end = p + SizeofResource(hInst, hRes);
    // entries of: WORD control id, WORD message, DWORD length, data; a zero id ends them
    while (p + 8 <= end)
    {
        WORD nID = *reinterpret_cast<const WORD*>(p);
        if (nID == 0)
            break;
        WORD nMsg = *reinterpret_cast<const WORD*>(p + 2);
        DWORD nLen = *reinterpret_cast<const UNALIGNED DWORD*>(p + 4);
        p += 8;
        if (p + nLen > end)
            break;
        SendDlgItemMessageW(m_hWnd, nID, nMsg, 0, reinterpret_cast<LPARAM>(p));
        p += nLen;
    }
}

INT_PTR CDialog::DoModal()
{
    CWinApp* pApp = AfxGetApp();
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hWndParent && pApp && pApp->m_pMainWnd && pApp->m_pMainWnd != this)
        hWndParent = pApp->m_pMainWnd->m_hWnd;
    // without a main window the owner is the active window, as for a message box
    if (!hWndParent && !(pApp && pApp->m_pMainWnd == this))
        hWndParent = ::GetActiveWindow();
    bool bEnableParent = hWndParent && ::IsWindowEnabled(hWndParent);
    if (bEnableParent)
        ::EnableWindow(hWndParent, FALSE);

    m_bModal = true;
    m_bContinueModal = true;
    m_nModalResult = -1;
    if (CreateFromTemplate(hWndParent))
        RunModalLoop();

    // give the activation back before the dialog goes
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

void CDialog::RunModalLoop()
{
    if (m_bContinueModal && m_hWnd && !::IsWindowVisible(m_hWnd))
        ShowWindow(SW_SHOWNORMAL);
    MSG msg;
    while (m_bContinueModal && m_hWnd)
    {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
        {
            // WM_QUIT ends the loop and stays in the queue for the loop outside
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        AfxPumpMessage(&msg, m_hWnd);
    }
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    m_bModal = false;
    return CreateFromTemplate(pParentWnd ? pParentWnd->m_hWnd : nullptr) != nullptr;
}

void CDialog::EndDialog(int nResult)
{
    if (m_bModal)
    {
        m_nModalResult = nResult;
        m_bContinueModal = false;
        PostMessage(WM_NULL);
    }
    else if (m_hWnd)
    {
        ::EndDialog(m_hWnd, nResult);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Tab is left to the dialog that holds a nested one. The other dialog keys stay its own: the
    // outer dialog would take Enter and Escape for its own OK and Cancel, and end.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && IsNestedDialog())
        return FALSE;
    // the dialog keys: Tab, arrows, Enter, Escape and mnemonics
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

bool CDialog::IsNestedDialog() const
{
    return (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) && (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnCommand(wParam, lParam, pResult))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, pResult);
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
