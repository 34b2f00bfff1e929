// The search: a depth-first walk of a folder and a test of each file met, kept apart from the
// rest of the folder pane.
#include "app/tarneldlg.h"
#include "panes/tabtree.h"
#include "search/folderentries.h"
#include "search/folderidentity.h"
#include <memory>
#include <vector>

// The pane's search under way for as long as it lives.
struct CTabTree::CSearchWalk
{
    CSearchWalk(CSearchWalk*& pCurrent, const CString& strKeyword, int nSearchMode)
        : matcher(strKeyword, nSearchMode), m_pCurrent(pCurrent)
    {
        m_pCurrent = this;
    }
    ~CSearchWalk() { m_pCurrent = nullptr; }
    CSearchWalk(const CSearchWalk&) = delete;
    CSearchWalk& operator=(const CSearchWalk&) = delete;

    CFileMatcher matcher;
    DWORD dwAttributes = 0;

private:
    CSearchWalk*& m_pCurrent;
};

static CString KeywordOf(const CEdit& edit)
{
    CString strKeyword;
    edit.GetWindowText(strKeyword);
    return strKeyword;
}

void CTabTree::SearchFolder(CString strFolder, int nSearchMode)
{
    // The keyword is read once, as the walk begins: the only window that can show meanwhile,
    // the reader's error box, is task-modal, so nobody can change it.
    CSearchWalk walk(m_pWalk, KeywordOf(m_editKeyword), nSearchMode);
    // Depth first, each folder's entries at once in their order, a subfolder's before the entries
    // that follow it. The folders under way are kept on the heap: a tree may go deeper than a
    // thread's stack could follow.
    std::vector<std::unique_ptr<CFolderEntries>> levels;
    levels.push_back(std::make_unique<CFolderEntries>(strFolder));
    while (!levels.empty())
    {
        CFolderEntries& level = *levels.back();
        if (!level.Next())
        {
            levels.pop_back();
            continue;
        }
        const CFileFind& entry = level.Entry();
        if (!entry.IsDirectory())
        {
            // most files are told no hit by their names alone, without a copy of name or folder
            if (walk.matcher.MayHit(entry.PeekFileName()))
            {
                walk.dwAttributes = entry.GetAttributes();
                MatchFile(entry.GetFileName(), level.Folder(), nSearchMode);
            }
        }
        // a link back up the tree would list the same files again and again
        else if (!(entry.GetAttributes() & FILE_ATTRIBUTE_REPARSE_POINT) ||
                 !IsLinkToAncestor(level.Folder(), entry.GetFileName()))
        {
            levels.push_back(std::make_unique<CFolderEntries>(level.Folder() + L'\\' + entry.GetFileName()));
        }
    }
}

void CTabTree::MatchFile(CString strFileName, CString strFolder, int)
{
    // a file is tested within a walk, with the walk's keyword and mode and the file's attributes
    if (!m_pWalk || !m_pWalk->matcher.IsHit(strFileName, strFolder, m_pWalk->dwAttributes))
        return;
    // the list shows the name lower-cased; the record keeps the name the file has, when it differs
    CString strLower(strFileName);
    strLower.MakeLower();
    m_pMainDlg->m_arrFiles.Add(CFileAndPath(strLower, strFolder, strLower == strFileName ? CString() : strFileName));
}
