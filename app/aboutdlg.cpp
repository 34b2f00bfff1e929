/*
 * Ties the dialog to its template; its message map adds no handlers.
 */
#include "app/aboutdlg.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg()
    : CDialogEx(IDD_ABOUTBOX)
{
}
