#pragma once
// tarnel's own windows, created hidden in this process: the real main dialog and panes, with
// the folder tree rooted at a corpus instead of the program's folder.
#include "app/tarneldlg.h"
#include "panes/tabtree.h"
#include "panes/tabviews.h"

class CBenchTree : public CTabTree
{
public:
    explicit CBenchTree(const CString& strStart) : m_strStart(strStart) {}

protected:
    CString GetStartFolder() const override { return m_strStart; }

private:
    CString m_strStart;
};

class CBenchWindows
{
public:
    explicit CBenchWindows(const CString& strRoot);
    ~CBenchWindows();
    CBenchWindows(const CBenchWindows&) = delete;
    CBenchWindows& operator=(const CBenchWindows&) = delete;

    bool IsOpen() const { return m_dlg.m_hWnd != nullptr; }
    CTabTree& Tree() { return *m_dlg.m_pTabTree; }
    CTabViews& Views() { return *m_dlg.m_pTabViews; }
    CtarnelDlg& Dialog() { return m_dlg; }

    void SetKeyword(LPCWSTR pszKeyword) { Tree().m_editKeyword.SetWindowText(pszKeyword); }
    // What the search button's click does once it has checked the keyword and the folder.
    void Search(const CString& strFolder, int nMode);
    // The tree's root, or its child of that name; null when there is none.
    HTREEITEM FolderItem(LPCWSTR pszChild = nullptr);
    // Selects the item, or nothing for null; the pane lists the folder.
    bool Select(HTREEITEM hItem) { return Tree().m_treeFolders.SelectItem(hItem); }
    // Shows the file of the list's first line in the content view, as "显示文件" does.
    void ShowFirstFile();
    // Back to the list, with an empty content view: what the next load starts from.
    void ResetContent();
    int ListCount() { return Views().m_listResults.GetCount(); }
    int ContentLength() { return Views().m_editContent.GetWindowTextLength(); }

private:
    CtarnelDlg m_dlg;
};
