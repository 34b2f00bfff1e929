#include "framework/filefind.h"
#include <cwchar>

BOOL CFileFind::FindFile(LPCWSTR pstrName)
{
    Close();
    if (!pstrName)
        pstrName = L"*.*";
    if (wcslen(pstrName) >= MAX_PATH)
    {
        SetLastError(ERROR_BAD_PATHNAME);
        return FALSE;
    }
    // Basic info skips the 8.3 name, and large fetches cut the round trips for big folders.
    m_hFind = FindFirstFileExW(pstrName, FindExInfoBasic, &m_next, FindExSearchNameMatch,
                               nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHaveNext = true;

    CString pattern(pstrName);
    int slash = pattern.ReverseFind(L'\\');
    m_strRoot = slash >= 0 ? pattern.Left(slash) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_hFind == INVALID_HANDLE_VALUE || !m_bHaveNext)
        return FALSE;
    m_found = m_next;
    m_bHaveNext = ::FindNextFileW(m_hFind, &m_next) != FALSE;
    return m_bHaveNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHaveNext = false;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (wcscmp(m_found.cFileName, L".") == 0 || wcscmp(m_found.cFileName, L"..") == 0);
}

CString CFileFind::GetFilePath() const
{
    return m_strRoot.IsEmpty() ? GetFileName() : m_strRoot + L'\\' + GetFileName();
}
