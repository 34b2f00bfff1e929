#pragma once
// The folder pane: the folder tree below the program's folder, the keyword box and the
// search button with its mode menu.
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/menubutton.h"
#include "search/filematcher.h"

class CtarnelDlg;

class CTabTree : public CDialog
{
    DECLARE_DYNAMIC(CTabTree)
public:
    CTabTree();
    ~CTabTree() override;

    // The full path of the folder an item stands for; empty for no item.
    CString GetItemPath(HTREEITEM hItem);
    // Inserts the item's subfolders as its children, unless it has children already.
    void FillSubFolders(HTREEITEM hItem);
    // Walks the folder and every folder below it, testing each file it meets.
    void SearchFolder(CString strFolder, int nSearchMode);
    // Appends a record for the file when its name, or in content mode its text, holds the
    // keyword: the walk's test of each file it meets, with the keyword as the walk began.
    void MatchFile(CString strFileName, CString strFolder, int nSearchMode);
    // Stretches the tree to the pane's size.
    void FitControls();

    CString m_strRootPath;
    int m_nSearchMode;
    CtarnelDlg* m_pMainDlg;
    CTreeCtrl m_treeFolders;
    CEdit m_editKeyword;
    CMFCMenuButton m_btnSearch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The folder that holds the running program: the root of the tree.
    virtual CString GetStartFolder() const;
    // Enter and Escape in the pane's controls must not end the pane.
    void OnOK() override {}
    void OnCancel() override {}

    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClickedSearch();

private:
    // Inserts the subfolders of strFolder, the item's folder, as the item's children.
    void InsertSubFolders(HTREEITEM hItem, const CString& strFolder);
    // Checks the menu item of the mode, makes its text the button's caption and takes the mode.
    void SelectSearchMode(int nMode);
    // The search under way: its test of each file, made with the keyword as the search began,
    // and the attributes of the file the walk is at.
    struct CSearchWalk;
    CSearchWalk* m_pWalk = nullptr;

    CMenu m_menuSearch;

    DECLARE_MESSAGE_MAP()
};
