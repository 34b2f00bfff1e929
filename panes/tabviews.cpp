#include "panes/tabviews.h"
#include "app/layout.h"
#include "app/tarneldlg.h"
#include "framework/extendedpath.h"
#include "framework/msgbox.h"
#include "framework/redrawpause.h"
#include "panes/commandline.h"
#include "panes/contenttext.h"
#include "panes/handoverpath.h"
#include "panes/listline.h"
#include "panes/shellexecute.h"
#include "panes/systemprogram.h"
#include "res/resource.h"
#include "search/filename.h"
#include "textio/stdiofileex.h"

GETSYSTEMWINDOWSDIRECTORYW_FN g_pfnGetSystemWindowsDirectory = ::GetSystemWindowsDirectoryW;

// A file deleted, or in a folder removed, since it was listed: the program started for it could
// only complain. Any other failure (no access, a name Windows cannot spell) is its to judge.
static bool IsGone(const CString& strPath)
{
    if (GetFileAttributesW(ToExtendedPath(strPath)) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
}

IMPLEMENT_DYNAMIC(CTabViews, CDialog)

BEGIN_MESSAGE_MAP(CTabViews, CDialog)
    ON_BN_CLICKED(IDC_BTN_LIST, &CTabViews::OnClickedList)
    ON_BN_CLICKED(IDC_BTN_CONTENT, &CTabViews::OnClickedContent)
    ON_BN_CLICKED(IDC_BTN_OPTIONS, &CTabViews::OnClickedOptions)
    ON_EN_CHANGE(IDC_EDIT_FIND, &CTabViews::OnChangeFindWord)
    ON_LBN_DBLCLK(IDC_LIST_RESULTS, &CTabViews::OnShowFile)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_SHOW_FILE, &CTabViews::OnShowFile)
    ON_COMMAND(ID_OPEN_NOTEPAD, &CTabViews::OnOpenWithNotepad)
    ON_COMMAND(ID_OPEN_DEFAULT, &CTabViews::OnOpenWithDefault)
    ON_COMMAND(ID_OPEN_FOLDER, &CTabViews::OnOpenFolder)
END_MESSAGE_MAP()

CTabViews::CTabViews()
    : CDialog(IDD_TAB_VIEWS, nullptr), m_pMainDlg(nullptr), m_nFindPos(0), m_bFrameClick(false)
{
}

CTabViews::~CTabViews() = default;

void CTabViews::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_LIST, m_btnList);
    DDX_Control(pDX, IDC_BTN_CONTENT, m_btnContent);
    DDX_Control(pDX, IDC_EDIT_FIND, m_editFind);
    DDX_Control(pDX, IDC_LIST_RESULTS, m_listResults);
    DDX_Control(pDX, IDC_EDIT_CONTENT, m_editContent);
    DDX_Control(pDX, IDC_BTN_OPTIONS, m_btnOptions);
}

BOOL CTabViews::OnInitDialog()
{
    CDialog::OnInitDialog();

    // the content view must take a whole file, not the 30,000 characters an edit allows by default
    m_editContent.SetLimitText(0);

    if (!m_menuOptions.LoadMenu(IDR_MENU_OPTIONS))
        return FALSE;
    m_btnOptions.m_hMenu = m_menuOptions.GetSubMenu(0)->GetSafeHmenu();
    return TRUE;
}

void CTabViews::RefreshList()
{
    const CFileAndPathArray& arrFiles = m_pMainDlg->m_arrFiles;
    // One repaint at the end instead of one per line. Only a shown list: behind the content
    // view the list must stay hidden.
    CRedrawPause pause(m_listResults);
    // the old lines go in one message rather than one each
    m_listResults.ResetContent();
    const INT_PTR nCount = arrFiles.GetSize();
    m_listResults.InitStorage(ListStorageItems(nCount), ListStorageBytes(nCount));
    // one buffer for every line, and no copy of the records
    std::wstring line;
    for (INT_PTR i = 0; i < nCount; ++i)
    {
        line.assign(arrFiles.PeekFileName(i));
        line += L" ==> ";
        line += arrFiles.PeekFilePath(i);
        m_listResults.AddString(line.c_str());
    }
}

void CTabViews::ClearResults()
{
    m_pMainDlg->m_arrFiles.RemoveAll();
    // an empty store builds no line
    RefreshList();
}

BOOL CTabViews::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONUP && pMsg->hwnd == m_listResults.m_hWnd)
    {
        CPoint pt(pMsg->pt);
        m_listResults.ScreenToClient(&pt);
        // the nearest line: a click below the last line takes the last line
        int nLine = LineFromPoint(pt);
        if (nLine >= 0)
            m_listResults.SetCurSel(nLine);
        ShowListMenu(pMsg->pt);
        // The release goes no further: the list would ask for its menu once more, with the
        // click's point, which on a screen left of and above the main one can be (-1, -1),
        // the keyboard's.
        return TRUE;
    }
    // A release on the list's frame (its scroll bars) has the system ask for a menu at the
    // click's point, which on a screen left of and above the main one can be (-1, -1), the
    // keyboard's: a request made while it is handled is the mouse's, and the control's own.
    if (pMsg->message == WM_NCRBUTTONUP && pMsg->hwnd == m_listResults.m_hWnd)
    {
        // no exception unwinds out of a window's procedure: the flag is always put back
        m_bFrameClick = true;
        ::DispatchMessageW(pMsg);
        m_bFrameClick = false;
        return TRUE;
    }
    // The Menu key asks for the menu as Shift+F10 does. Windows turns it into WM_CONTEXTMENU,
    // Wine does not: the list asks for it here, and the key goes no further, so that the menu
    // opens once on either.
    if (pMsg->hwnd == m_listResults.m_hWnd && pMsg->wParam == VK_APPS &&
        (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP))
    {
        if (pMsg->message == WM_KEYUP)
            m_listResults.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_listResults.m_hWnd), MAKELPARAM(-1, -1));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CTabViews::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // The keyboard's request has no point. The right-click has opened its menu already, and
    // asks for no other; the content view, the find box and the list's scroll bars keep their
    // own menus.
    if (pWnd && pWnd->m_hWnd == m_listResults.m_hWnd && pos == CPoint(-1, -1) && !m_bFrameClick)
    {
        ShowListMenu(KeyboardMenuPoint());
        return;
    }
    Default();
}

void CTabViews::ShowListMenu(CPoint ptScreen)
{
    CMenu menu;
    if (menu.LoadMenu(IDR_MENU_LIST))
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
}

CPoint CTabViews::KeyboardMenuPoint() const
{
    CRect rcClient, rcLine;
    m_listResults.GetClientRect(rcClient);
    CPoint pt(rcClient.left, rcClient.top);
    // a line out of sight has its row all the same, above or below the client area
    const int nSel = m_listResults.GetCurSel();
    if (nSel >= 0 && m_listResults.GetItemRect(nSel, rcLine) != LB_ERR)
        pt = MenuPointForLine(rcLine, rcClient);
    m_listResults.ClientToScreen(&pt);
    return pt;
}

int CTabViews::LineFromPoint(CPoint pt) const
{
    const int nCount = m_listResults.GetCount();
    int nLine = NearestLine(pt.y, m_listResults.GetTopIndex(), m_listResults.GetItemHeight(0), nCount);
    // the row that the list box gives for the line must hold the point
    CRect rc;
    while (nLine > 0 && m_listResults.GetItemRect(nLine, rc) != LB_ERR && pt.y < rc.top)
        --nLine;
    while (nLine + 1 < nCount && m_listResults.GetItemRect(nLine, rc) != LB_ERR && pt.y >= rc.bottom)
        ++nLine;
    return nLine;
}

bool CTabViews::GetSelectedRecord(CFileAndPath& rec) const
{
    int nSel = m_listResults.GetCurSel();
    if (nSel < 0)
        return false;
    rec = m_pMainDlg->m_arrFiles.GetAt(nSel);
    return true;
}

bool CTabViews::GetPathToHandOver(const CFileAndPath& rec, CString& strHanded, CString* pstrClass) const
{
    const CString strFullPath = rec.GetFullPath();
    if (IsGone(strFullPath))
        return false;
    if (pstrClass ? GetShellHandover(strFullPath, strHanded, *pstrClass) : GetHandoverPath(strFullPath, strHanded))
        return true;
    CString strText;
    if (strText.LoadString(IDS_CANNOT_HAND_OVER))
    {
        strText.Format(CString(strText), static_cast<LPCWSTR>(strFullPath));
        AfxMessageBox(GetMainWindow(), strText, MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

HWND CTabViews::GetMainWindow() const
{
    return ::GetAncestor(m_hWnd, GA_ROOT);
}

void CTabViews::OnOpenWithNotepad()
{
    CFileAndPath rec;
    CString strHanded, strArgument;
    if (!GetSelectedRecord(rec) || !HasTxtExtension(rec.m_strFileName) || !GetPathToHandOver(rec, strHanded) ||
        !QuotePath(strHanded, strArgument))
        return;
    const CString strNotepad = SystemFolderProgram(L"notepad.exe");
    if (!strNotepad.IsEmpty())
        g_pfnShellExecute(GetMainWindow(), L"open", strNotepad, strArgument, nullptr, SW_SHOW, nullptr);
}

void CTabViews::OnOpenWithDefault()
{
    CFileAndPath rec;
    CString strHanded, strClass;
    if (!GetSelectedRecord(rec) || !GetPathToHandOver(rec, strHanded, &strClass))
        return;
    // the path is the file to open, not part of a command line: no quotes
    g_pfnShellExecute(GetMainWindow(), L"open", strHanded, nullptr, nullptr, SW_SHOW,
                      strClass.IsEmpty() ? nullptr : static_cast<LPCWSTR>(strClass));
}

void CTabViews::OnOpenFolder()
{
    CFileAndPath rec;
    CString strHanded, strQuoted;
    if (!GetSelectedRecord(rec) || !GetPathToHandOver(rec, strHanded) || !QuotePath(strHanded, strQuoted))
        return;
    const CString strExplorer = WindowsFolderProgram(L"explorer.exe");
    if (!strExplorer.IsEmpty())
        g_pfnShellExecute(GetMainWindow(), L"open", strExplorer, L"/select," + strQuoted, nullptr, SW_SHOW, nullptr);
}

void CTabViews::OnClickedList()
{
    const HWND hFocus = ::GetFocus();
    DisableButton(m_btnList);
    m_btnContent.EnableWindow(TRUE);
    m_listResults.ShowWindow(SW_SHOWNORMAL);
    m_editContent.ShowWindow(SW_HIDE);
    m_editFind.EnableWindow(FALSE);
    m_btnOptions.EnableWindow(FALSE);
    KeepFocus(hFocus, m_listResults);
}

void CTabViews::SetContentMode()
{
    const HWND hFocus = ::GetFocus();
    m_btnList.EnableWindow(TRUE);
    DisableButton(m_btnContent);
    m_listResults.ShowWindow(SW_HIDE);
    m_editContent.ShowWindow(SW_SHOWNORMAL);
    m_editFind.EnableWindow(TRUE);
    m_btnOptions.EnableWindow(TRUE);
    KeepFocus(hFocus, m_editContent);
}

void CTabViews::DisableButton(CButton& btn)
{
    btn.EnableWindow(FALSE);
    // Tab gives a button the default button's look, and a click that takes the focus elsewhere
    // (to the list, say) leaves it: disabled, it would still look as Enter would press it
    if (btn.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON)
        btn.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void CTabViews::KeepFocus(HWND hHadFocus, CWnd& shown)
{
    // A control that a switch hides or disables has lost the focus, and Tab would find no place
    // to go on from: the focus goes to what the user switched to.
    const LONG style = hHadFocus && ::IsChild(m_hWnd, hHadFocus) ? ::GetWindowLongW(hHadFocus, GWL_STYLE) : WS_VISIBLE;
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
        shown.SetFocus();
}

void CTabViews::OnClickedContent()
{
    OnShowFile();
}

void CTabViews::OnShowFile()
{
    CFileAndPath rec;
    if (!GetSelectedRecord(rec) || !HasTxtExtension(rec.m_strFileName))
        return;
    CContentText text;
    if (!ReadContentText(rec.GetFullPath(), text))
        return;
    CString strCutNote;
    if (text.IsCut() && strCutNote.LoadString(IDS_CONTENT_CUT))
        strCutNote.Format(CString(strCutNote), static_cast<unsigned>(text.GetMaxChars()));
    text.Finish(strCutNote);
    // the reader and its buffers are gone: the edit control's copy is the only other one
    m_editContent.SetWindowText(text.GetText().c_str());
    SetContentMode();
    // the new text is searched from its start
    m_nFindPos = 0;
}

bool CTabViews::ReadContentText(const CString& strPath, CContentText& text)
{
    CStdioFileEx file;
    if (!file.Open(strPath, CFile::modeRead))
        return false;
    const bool bUtf16 = file.m_nEncoding == encodingUtf16LE || file.m_nEncoding == encodingUtf16BE;
    try
    {
        text.ReserveForFile(file.GetLength(), bUtf16);
    }
    catch (const CFileException&)
    {
        // the size is only a hint
    }
    // a line goes through in pieces of a shown line: no line of the file is ever held whole
    CString strPiece;
    bool bGoesOn = false;
    while (file.ReadStringPiece(strPiece, CContentText::kMaxShownLine, bGoesOn) && text.AddLine(strPiece, bGoesOn))
    {
    }
    file.Close();
    return true;
}

void CTabViews::FindKeyword()
{
    CString strWord, strText;
    m_editFind.GetWindowText(strWord);
    if (strWord.IsEmpty())
        return;
    m_editContent.GetWindowText(strText);

    int nPos = -1;
    if (m_nFindPos >= 0 && m_nFindPos <= strText.GetLength())
        nPos = strText.Find(strWord, m_nFindPos);
    if (nPos < 0)
    {
        // after the last occurrence the next find starts over
        m_nFindPos = 0;
        return;
    }
    m_editContent.SetFocus();
    m_editContent.SetSel(nPos, nPos + strWord.GetLength());
    m_nFindPos = nPos + strWord.GetLength();
}

void CTabViews::OnChangeFindWord()
{
    // another word is looked for from the start of the text
    m_nFindPos = 0;
}

void CTabViews::OnClickedOptions()
{
    if (m_btnOptions.m_nMenuResult == ID_FIND_FIRST)
        m_nFindPos = 0;
    FindKeyword();
}

void CTabViews::FitControls()
{
    CRect rcPane, rcList;
    GetWindowRect(&rcPane);
    ScreenToClient(&rcPane);
    m_listResults.GetWindowRect(&rcList);
    ScreenToClient(&rcList);
    CRect rcNew = layout::StretchToPane(rcList, rcPane);
    m_listResults.MoveWindow(&rcNew);
    m_editContent.MoveWindow(&rcNew);
    m_listResults.SetHorizontalExtent(rcPane.right - rcList.left);
}
