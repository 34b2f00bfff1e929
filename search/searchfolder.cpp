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
    // read once for the whole walk: the only window that can show meanwhile, the reader's
    // error box, is task-modal, so nobody can change the keyword before the walk ends
    CString strKeyword;
    m_editKeyword.GetWindowText(strKeyword);
    WalkFolder(strFolder, nSearchMode, strKeyword.MakeLower());
}

void CTabTree::WalkFolder(const CString& strFolder, int nSearchMode, const CString& strKeyword)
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
            TestFile(finder.GetFileName(), strFolder, nSearchMode, strKeyword);
            continue;
        }
        if (finder.IsDots())
            continue;
        // a link back up the tree would list the same files again and again
        if ((finder.GetAttributes() & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkToAncestor(strFolder, finder.GetFileName()))
            continue;
        WalkFolder(strFolder + L'\\' + finder.GetFileName(), nSearchMode, strKeyword);
    }
    finder.Close();
}

void CTabTree::MatchFile(CString strFileName, CString strFolder, int nSearchMode)
{
    CString strKeyword;
    m_editKeyword.GetWindowText(strKeyword);
    TestFile(strFileName, strFolder, nSearchMode, strKeyword.MakeLower());
}

static wchar_t LowerAToZ(wchar_t ch)
{
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + (L'a' - L'A')) : ch;
}

// Whether the text, its letters A to Z lower-cased, holds the keyword: the answer of MakeLower
// and Find, without rewriting or copying the text.
static bool LowerCasedHolds(const CString& strText, const CString& strKeyword)
{
    const int n = strText.GetLength();
    const int m = strKeyword.GetLength();
    if (m == 0)
        return true;
    LPCWSTR text = strText;
    LPCWSTR key = strKeyword;
    for (int i = 0; i + m <= n; ++i)
    {
        if (LowerAToZ(text[i]) != key[0])
            continue;
        int j = 1;
        while (j < m && LowerAToZ(text[i + j]) == key[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

void CTabTree::TestFile(const CString& strName, const CString& strFolder, int nSearchMode, const CString& strKeyword)
{
    // most names are no hit, and are not copied
    const bool bHit = LowerCasedHolds(strName, strKeyword);
    if (!bHit && nSearchMode != 1)
        return;
    CString strFileName(strName);
    strFileName.MakeLower();
    if (bHit)
    {
        CFileAndPath rec(strFileName, strFolder, strName);
        m_pMainDlg->m_arrFiles.Add(rec);
        return;
    }
    if (!HasTxtExtension(strFileName))
        return;

    // the file is opened under the name it has, which on a case-sensitive file system matters
    CStdioFileEx file;
    if (!file.Open(strFolder + L'\\' + strName, CFile::modeRead | CFile::typeText))
        return;
    CString strLine;
    while (file.ReadString(strLine))
    {
        // a word is found whatever the case of its letters A to Z in the file
        if (LowerCasedHolds(strLine, strKeyword))
        {
            CFileAndPath rec(strFileName, strFolder, strName);
            m_pMainDlg->m_arrFiles.Add(rec);
            break;
        }
    }
    file.Close();
}
