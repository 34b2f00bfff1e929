#pragma once
// The results pane: the result list with its context menu, and the content view of a
// text result with its find box.
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/menubutton.h"
#include "search/fileandpath.h"

class CtarnelDlg;

class CTabViews : public CDialog
{
    DECLARE_DYNAMIC(CTabViews)
public:
    CTabViews();
    ~CTabViews() override;

    // Rebuilds the list from the result store, one line per record.
    void RefreshList();
    // Empties the result store and the list; nothing in it can fail.
    void ClearResults();
    // Stretches the list and the content view to the pane's size.
    void FitControls();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CButton m_btnList;
    CButton m_btnContent;
    CEdit m_editFind;
    CListBox m_listResults;
    CEdit m_editContent;
    CtarnelDlg* m_pMainDlg;
    int m_nFindPos;
    CMFCMenuButton m_btnOptions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape in the pane's controls must not end the pane.
    void OnOK() override {}
    void OnCancel() override {}

    void OnClickedList();
    void OnClickedContent();
    void OnClickedOptions();
    void OnShowFile();
    void OnOpenWithNotepad();
    void OnOpenWithDefault();
    void OnOpenFolder();

    void SetContentMode();
    void FindKeyword();

private:
    // The line under a point of the list, or the nearest one; -1 for an empty list.
    int LineFromPoint(CPoint pt) const;
    // A copy of the record of the selected line; false when no line is selected.
    bool GetSelectedRecord(CFileAndPath& rec) const;

    CMenu m_menuOptions;

    DECLARE_MESSAGE_MAP()
};
