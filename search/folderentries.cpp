/*
 * Walks a folder's entries, with m_bMore telling whether another one follows the current one.
 */
#include "search/folderentries.h"

CFolderEntries::CFolderEntries(const CString& strFolder)
    : m_strFolder(strFolder), m_bMore(m_finder.FindFile(strFolder + L"\\*.*"))
{
}

bool CFolderEntries::Next()
{
    while (m_bMore)
    {
        // FALSE here still leaves a last entry to return, so m_bMore is tested only on the next
        // round.
        m_bMore = m_finder.FindNextFile();
        if (!m_finder.IsDots())
            return true;
    }
    m_finder.Close();
    return false;
}
