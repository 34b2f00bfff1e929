/*
 * Fills the folder tree lazily and turns a selected folder or a keyword search into the result
 * store's records. The tree is read one level ahead of what is open, so that a folder with
 * subfolders has its expand button before it is opened. Selecting and searching take the same
 * path: empty the main dialog's store, hold a guard, add records, then have the list rebuilt from
 * the store. Both need m_pMainDlg and its results pane to be set first.
 */
#include "panes/tabtree.h"
#include "app/layout.h"
#include "app/tarneldlg.h"
#include "framework/extendedpath.h"
#include "framework/redrawpause.h"
#include "panes/tabviews.h"
#include "res/resource.h"
#include "search/folderentries.h"

IMPLEMENT_DYNAMIC(CTabTree, CDialog)

BEGIN_MESSAGE_MAP(CTabTree, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDED, IDC_TREE_FOLDERS, &CTabTree::OnItemExpanded)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE_FOLDERS, &CTabTree::OnSelChanged)
    ON_BN_CLICKED(IDC_BTN_SEARCH, &CTabTree::OnClickedSearch)
END_MESSAGE_MAP()

CTabTree::CTabTree()
    : CDialog(IDD_TAB_TREE, nullptr), m_nSearchMode(0), m_pMainDlg(nullptr)
{
}

CTabTree::~CTabTree() = default;

void CTabTree::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE_FOLDERS, m_treeFolders);
    DDX_Control(pDX, IDC_EDIT_KEYWORD, m_editKeyword);
    DDX_Control(pDX, IDC_BTN_SEARCH, m_btnSearch);
}

CString CTabTree::GetStartFolder() const
{
    // however deep the program lies
    CString strPath = GetModulePath();
    int nSlash = strPath.ReverseFind(L'\\');
    // The backslash is left off, because GetItemPath puts one between steps: "C:\Tools\tarnel.exe"
    // gives "C:\Tools".
    return nSlash >= 0 ? strPath.Left(nSlash) : CString();
}

BOOL CTabTree::OnInitDialog()
{
    // The base call comes first: it runs DoDataExchange, which attaches the tree and the button
    // used below.
    CDialog::OnInitDialog();

    m_strRootPath = GetStartFolder();
    HTREEITEM hRoot = m_treeFolders.InsertItem(TVIF_TEXT, m_strRootPath, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    FillSubFolders(hRoot);

    if (!m_menuSearch.LoadMenu(IDR_MENU_SEARCH))
        return FALSE;
    // The button only borrows this handle. The popup belongs to m_menuSearch, which must stay
    // loaded as long as the button uses it.
    m_btnSearch.m_hMenu = m_menuSearch.GetSubMenu(0)->GetSafeHmenu();
    return TRUE;
}

CString CTabTree::GetItemPath(HTREEITEM hItem)
{
    if (!hItem)
        return CString();
    CString strPath = m_treeFolders.GetItemText(hItem);
    // Climbs to the root, whose text is a full path, putting each parent in front: "old" becomes
    // "data\old", then "C:\Tools\data\old".
    for (HTREEITEM h = m_treeFolders.GetParentItem(hItem); h; h = m_treeFolders.GetParentItem(h))
        strPath = m_treeFolders.GetItemText(h) + L'\\' + strPath;
    return strPath;
}

void CTabTree::FillSubFolders(HTREEITEM hItem)
{
    if (!m_treeFolders.ItemHasChildren(hItem))
        InsertSubFolders(hItem, GetItemPath(hItem));
}

void CTabTree::InsertSubFolders(HTREEITEM hItem, const CString& strFolder)
{
    for (CFolderEntries entries(strFolder); entries.Next();)
    {
        if (entries.Entry().IsDirectory())
            m_treeFolders.InsertItem(TVIF_TEXT, entries.Entry().GetFileName(), 0, 0, 0, 0, 0, hItem, TVI_LAST);
    }
}

// The children of the item are already there; this gives them theirs. Those that have some are
// skipped, which prevents duplicates, while a child without any is read from disk again each time.
void CTabTree::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMTREEVIEWW* pNMTreeView = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    // Each child that gets children of its own changes its button: one repaint at the end
    // instead of one per child.
    CRedrawPause pause(m_treeFolders);
    // a child's path is the item's and the child's name: the item's is looked up once
    const HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    const CString strFolder = GetItemPath(hItem) + L'\\';
    for (HTREEITEM hChild = m_treeFolders.GetChildItem(hItem); hChild; hChild = m_treeFolders.GetNextSiblingItem(hChild))
    {
        if (!m_treeFolders.ItemHasChildren(hChild))
            InsertSubFolders(hChild, strFolder + m_treeFolders.GetItemText(hChild));
    }
    *pResult = 0;
}

void CTabTree::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMTREEVIEWW* pNMTreeView = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    // Worked out before the store is emptied, so that a failure here leaves the old list and store
    // matching.
    CString strFolder = GetItemPath(pNMTreeView->itemNew.hItem);
    m_pMainDlg->m_arrFiles.RemoveAll();
    CRefillGuard guard(m_pMainDlg->m_pTabViews.get());

    // no item means no folder, not the current drive's root folder
    if (!strFolder.IsEmpty())
    {
        for (CFolderEntries entries(strFolder); entries.Next();)
        {
            if (!entries.Entry().IsDirectory())
            {
                CFileAndPath rec(entries.Entry().GetFileName(), strFolder);
                m_pMainDlg->m_arrFiles.Add(rec);
            }
        }
    }

    // Rebuilt while the guard is still held, so an exception in here also ends with both emptied.
    m_pMainDlg->m_pTabViews->RefreshList();
    *pResult = 0;
}

// nMode is both the search mode and the item's position in the menu, so the menu's order must stay
// name, then content.
void CTabTree::SelectSearchMode(int nMode)
{
    CMenu* pMenu = CMenu::FromHandle(m_btnSearch.m_hMenu);
    if (!pMenu)
        return;
    // check marks by position, the first item first; the caption is the chosen item's text
    pMenu->CheckMenuItem(0, MF_BYPOSITION | (nMode == 0 ? MF_CHECKED : MF_UNCHECKED));
    pMenu->CheckMenuItem(1, MF_BYPOSITION | (nMode == 1 ? MF_CHECKED : MF_UNCHECKED));
    CString strCaption;
    pMenu->GetMenuString(nMode, strCaption, MF_BYPOSITION);
    m_btnSearch.SetWindowText(strCaption);
    m_nSearchMode = nMode;
}

void CTabTree::OnClickedSearch()
{
    // Picking a mode from the menu only switches the mode; a search starts on any other result.
    switch (m_btnSearch.m_nMenuResult)
    {
    case ID_SEARCH_NAME:
        SelectSearchMode(0);
        return;
    case ID_SEARCH_CONTENT:
        SelectSearchMode(1);
        return;
    }

    if (m_nSearchMode != 0 && m_nSearchMode != 1)
        return;
    CString strKeyword;
    m_editKeyword.GetWindowText(strKeyword);
    if (strKeyword.IsEmpty())
        return;
    // Keyword and folder are checked before the store is touched: a click that cannot search keeps
    // the results on show.
    CString strFolder = GetItemPath(m_treeFolders.GetSelectedItem());
    if (strFolder.IsEmpty())
        return;

    m_pMainDlg->m_arrFiles.RemoveAll();
    CRefillGuard guard(m_pMainDlg->m_pTabViews.get());
    SearchFolder(strFolder, m_nSearchMode);
    m_pMainDlg->m_pTabViews->RefreshList();
}

void CTabTree::FitControls()
{
    // MoveWindow takes coordinates of the pane's client area, GetWindowRect gives screen ones, so
    // both rectangles are converted before the new size is worked out.
    CRect rcPane, rcTree;
    GetWindowRect(&rcPane);
    ScreenToClient(&rcPane);
    m_treeFolders.GetWindowRect(&rcTree);
    ScreenToClient(&rcTree);
    CRect rcNew = layout::StretchToPane(rcTree, rcPane);
    m_treeFolders.MoveWindow(&rcNew);
}
