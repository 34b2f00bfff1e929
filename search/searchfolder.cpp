// The search: a depth-first walk of a folder and a test of each file met, kept apart from the
// rest of the folder pane.
#include "app/tarneldlg.h"
#include "framework/filefind.h"
#include "panes/tabtree.h"
#include "search/filename.h"
#include "search/folderidentity.h"
#include "textio/stdiofileex.h"

void CTabTree::SearchFolder(CString strFolder, int nSearchMode)
{
    CFileFind finder;
    if (!finder.FindFile(strFolder + L"\\*.*"))
        return;
    BOOL bMore = TRUE;
    while (bMore)
    {
        bMore = finder.FindNextFile();
        if (!finder.IsDirectory())
        {
            MatchFile(finder.GetFileName(), strFolder, nSearchMode);
            continue;
        }
        if (finder.IsDots())
            continue;
        // a link back up the tree would list the same files again and again
        if ((finder.GetAttributes() & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkToAncestor(strFolder, finder.GetFileName()))
            continue;
        SearchFolder(strFolder + L'\\' + finder.GetFileName(), nSearchMode);
    }
    finder.Close();
}

void CTabTree::MatchFile(CString strFileName, CString strFolder, int nSearchMode)
{
    CString strKeyword;
    m_editKeyword.GetWindowText(strKeyword);
    strKeyword.MakeLower();

    // the file is opened under the name it has, which on a case-sensitive file system matters
    const CString strFullPath = strFolder + L'\\' + strFileName;
    strFileName.MakeLower();
    if (strFileName.Find(strKeyword) >= 0)
    {
        CFileAndPath rec(strFileName, strFolder);
        m_pMainDlg->m_arrFiles.Add(rec);
        return;
    }
    if (nSearchMode != 1 || !HasTxtExtension(strFileName))
        return;

    CStdioFileEx file;
    if (!file.Open(strFullPath, CFile::modeRead | CFile::typeText))
        return;
    CString strLine;
    while (file.ReadString(strLine))
    {
        // a word is found whatever the case of its letters A to Z in the file
        strLine.MakeLower();
        if (strLine.Find(strKeyword) >= 0)
        {
            CFileAndPath rec(strFileName, strFolder);
            m_pMainDlg->m_arrFiles.Add(rec);
            break;
        }
    }
    file.Close();
}
