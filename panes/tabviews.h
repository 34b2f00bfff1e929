#pragma once
// The results pane: the result list with its context menu, and the content view of a
// text result with its find box; and the guard that the producers of its lines hold.
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/menubutton.h"
#include "panes/contenttext.h"
#include "search/fileandpath.h"
#include <exception>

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

    // The keyboard's request for the list's menu (Shift+F10, the Menu key); the right-click
    // opens the menu itself.
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnClickedList();
    void OnClickedContent();
    void OnClickedOptions();
    void OnChangeFindWord();
    void OnShowFile();
    void OnOpenWithNotepad();
    void OnOpenWithDefault();
    void OnOpenFolder();

    void SetContentMode();
    // Disables a button that a switch leaves no use for, and its look with it.
    void DisableButton(CButton& btn);
    void FindKeyword();
    // After a switch of mode: the focus, if the switch took it from hHadFocus, goes to shown.
    void KeepFocus(HWND hHadFocus, CWnd& shown);

private:
    // Opens the list's menu at a point of the screen; its command acts on the selected line.
    void ShowListMenu(CPoint ptScreen);
    // Where the keyboard opens the list's menu: at the selected line, else at the list's corner.
    CPoint KeyboardMenuPoint() const;
    // The line under a point of the list, or the nearest one; -1 for an empty list.
    int LineFromPoint(CPoint pt) const;
    // A copy of the record of the selected line; false when no line is selected.
    bool GetSelectedRecord(CFileAndPath& rec) const;
    // The text the view shows for a file; false when the file cannot be opened.
    static bool ReadContentText(const CString& strPath, CContentText& text);
    // The path by which another program reaches the record's file; for the shell (pstrClass given),
    // with the class by which it is to choose the program where the path's extension is not the
    // file's own (else empty). False when the file is gone, or when no path that such a program
    // takes reaches it; then the user is told why.
    bool GetPathToHandOver(const CFileAndPath& rec, CString& strHanded, CString* pstrClass = nullptr) const;
    // The window that owns what the pane shows or starts: the main dialog.
    HWND GetMainWindow() const;

    CMenu m_menuOptions;
    // A release of the right button on the list's frame is being handled.
    bool m_bFrameClick;

    DECLARE_MESSAGE_MAP()
};

// Held by a producer of the result store (a folder listing, a search) from the moment it empties
// the store until it has had the list rebuilt. If an exception cuts the producer short, the
// store and the list are both emptied: part of a result would show as if it were the whole, and
// a list left as it was would no longer match the store line by line, so that a command could
// act on another file than its line shows. Emptying frees memory and cannot fail, where
// rebuilding the list might, out of memory.
class CRefillGuard
{
public:
    explicit CRefillGuard(CTabViews* pViews) : m_pViews(pViews), m_nUncaught(std::uncaught_exceptions()) {}
    ~CRefillGuard()
    {
        if (std::uncaught_exceptions() > m_nUncaught)
            m_pViews->ClearResults();
    }
    CRefillGuard(const CRefillGuard&) = delete;
    CRefillGuard& operator=(const CRefillGuard&) = delete;

private:
    CTabViews* m_pViews;
    int m_nUncaught;
};
