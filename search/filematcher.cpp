/*
 * Decides whether a file is a search hit, the cheapest test first. The keyword is lower-cased
 * once, at construction, and NameHolds folds the name unit by unit as it compares. MayHit rules a
 * file out by its name alone; IsHit asks NameHolds again and turns to the file's text through
 * m_content when the name does not hold the keyword.
 */
#include "search/filematcher.h"
#include "framework/textunit.h"
#include "search/filename.h"

#ifndef FILE_ATTRIBUTE_RECALL_ON_OPEN
#define FILE_ATTRIBUTE_RECALL_ON_OPEN 0x00040000
#endif
#ifndef FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS
#define FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS 0x00400000
#endif

static CString Lowered(CString str)
{
    return str.MakeLower();
}

// m_content is built from the member m_strKeyword, so that field must stay declared before it.
CFileMatcher::CFileMatcher(const CString& strKeyword, int nSearchMode)
    : m_strKeyword(Lowered(strKeyword)), m_nSearchMode(nSearchMode), m_content(m_strKeyword)
{
}

bool CFileMatcher::NameHolds(LPCWSTR pszName) const
{
    // the answer of MakeLower and Find, without copying the name
    const int n = static_cast<int>(wcslen(pszName));
    const int m = m_strKeyword.GetLength();
    // An empty keyword matches every name, and past this test key[0] is a real letter of the
    // keyword.
    if (m == 0)
        return true;
    LPCWSTR text = pszName;
    LPCWSTR key = m_strKeyword;
    // With n = 5 and m = 3 the starts are 0, 1 and 2; a name shorter than the keyword gets no
    // round.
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

bool CFileMatcher::MayHit(LPCWSTR pszName) const
{
    return NameHolds(pszName) || (m_nSearchMode == 1 && HasTxtExtension(pszName));
}

bool CFileMatcher::IsHit(const CString& strName, const CString& strFolder, DWORD dwAttributes)
{
    if (NameHolds(strName))
        return true;
    // The extension and the attributes are tested before the file is opened.
    if (m_nSearchMode != 1 || !HasTxtExtension(strName) || IsDataElsewhere(dwAttributes))
        return false;
    // opened under the name it has, which on a case-sensitive file system matters
    return m_content.FileHolds(strFolder + L'\\' + strName);
}

bool IsDataElsewhere(DWORD dwAttributes)
{
    return (dwAttributes &
            (FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_RECALL_ON_OPEN | FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS)) != 0;
}
