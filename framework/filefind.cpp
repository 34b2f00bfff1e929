#include "framework/filefind.h"
#include "framework/extendedpath.h"
#include <cwchar>

FINDFIRSTFILEEXW_FN g_pfnFindFirstFileEx = ::FindFirstFileExW;

BOOL CFileFind::FindFile(LPCWSTR pstrName)
{
    Close();
    if (!pstrName)
        pstrName = L"*.*";
    const CString strSystemPattern = ToExtendedPath(pstrName);
    // Basic info skips the 8.3 name, and large fetches cut the round trips for big folders.
    // Windows before 7 knows neither and refuses them: there the plain enumeration serves.
    m_hFind = g_pfnFindFirstFileEx(strSystemPattern, FindExInfoBasic, &m_next, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (m_hFind == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        m_hFind = g_pfnFindFirstFileEx(strSystemPattern, FindExInfoStandard, &m_next, FindExSearchNameMatch, nullptr, 0);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHaveNext = true;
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
