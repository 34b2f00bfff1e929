/*
 * Drives the program's real dialog and panes without showing them, so that searches and views can
 * be timed. The constructor hangs the tree pane on the dialog before creating it; the other
 * methods then fill controls directly or send the commands a click would.
 */
#include "bench/benchwindows.h"
#include "res/resource.h"

CBenchWindows::CBenchWindows(const CString& strRoot)
{
    // the pane must be ours before the dialog creates its window
    m_dlg.m_pTabTree.reset(new CBenchTree(strRoot));
    m_dlg.m_pTabTree->m_pMainDlg = &m_dlg;
    if (m_dlg.Create(IDD_TARNEL_DIALOG, nullptr))
        m_dlg.ShowWindow(SW_HIDE);
}

CBenchWindows::~CBenchWindows()
{
    if (m_dlg.m_hWnd)
        m_dlg.DestroyWindow();
}

void CBenchWindows::Search(const CString& strFolder, int nMode)
{
    m_dlg.m_arrFiles.RemoveAll();
    Tree().SearchFolder(strFolder, nMode);
    Views().RefreshList();
}

HTREEITEM CBenchWindows::FolderItem(LPCWSTR pszChild)
{
    CTreeCtrl& tree = Tree().m_treeFolders;
    HTREEITEM hItem = tree.GetRootItem();
    if (pszChild)
    {
        // Running off the last sibling leaves hItem null, which is the answer when no child
        // matches.
        for (hItem = tree.GetChildItem(hItem); hItem; hItem = tree.GetNextSiblingItem(hItem))
            if (tree.GetItemText(hItem) == pszChild)
                break;
    }
    return hItem;
}

void CBenchWindows::ShowFirstFile()
{
    Views().m_listResults.SetCurSel(0);
    // SendMessage returns only once the command has been handled.
    Views().SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_FILE, 0), 0);
}

void CBenchWindows::ResetContent()
{
    Views().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_LIST, BN_CLICKED), reinterpret_cast<LPARAM>(Views().m_btnList.m_hWnd));
    Views().m_editContent.SetWindowText(L"");
}
