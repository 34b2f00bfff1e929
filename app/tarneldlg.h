#pragma once
// The main window: the folder pane and the results pane side by side in their group boxes,
// with a bar between them that the user drags to share the width.
#include "framework/controls.h"
#include "framework/dialog.h"
#include "search/fileandpath.h"
#include <memory>

class CTabTree;
class CTabViews;

class CtarnelDlg : public CDialogEx
{
public:
    CtarnelDlg();
    ~CtarnelDlg() override;

    // Places the group boxes, the panes and the bar from the bar's position and the client size.
    void ArrangePanes();

    CFileAndPathArray m_arrFiles;
    HICON m_hIcon;
    bool m_bOverSplitter;
    bool m_bDragging;
    bool m_bSkipLayout;
    // the panes, owned by the dialog
    std::unique_ptr<CTabTree> m_pTabTree;
    std::unique_ptr<CTabViews> m_pTabViews;
    CStatic m_stcTreeGroup;
    CStatic m_stcSplitter;
    CStatic m_stcViewsGroup;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
