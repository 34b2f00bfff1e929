#pragma once
// CDialog: a window built from a dialog template, run modally (DoModal) or created as a
// modeless child (Create). Controls are bound to members in DoDataExchange with DDX_Control.
#include "framework/wnd.h"

// Sent to a control, before the dialog's OnInitDialog, with the control's initialisation data
// from the dialog's RT_DLGINIT resource (lParam: the data).
#define WM_AFX_INITCTRL 0x037F
#define RT_DLGINIT MAKEINTRESOURCEW(240)

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Attaches the control nIDC of the dialog to rControl the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A child dialog whose controls the dialog that holds it takes into its own navigation
    // (WS_EX_CONTROLPARENT): Tab and Shift+Tab go through both as through one dialog.
    bool IsNestedDialog() const;

    UINT m_nIDHelp;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Commands the dialog does not handle go on to the application.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND CreateFromTemplate(HWND hWndParent);
    void ExecuteDlgInit();
    void RunModalLoop();

    bool m_bModal = false;
    bool m_bContinueModal = false;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};

// The dialog with the framework's visual style; it adds nothing that this program uses.
class CDialogEx : public CDialog
{
    DECLARE_DYNAMIC(CDialogEx)
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
