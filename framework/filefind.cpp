/*
 * Enumerates a folder while reading one entry ahead of the caller. FindFile fetches the first
 * match but makes no entry current, so FindNextFile must run before the accessors are used. When
 * FindNextFile reaches the last match it returns FALSE, yet that entry is current and still to be
 * handled.
 */
#include "framework/filefind.h"
#include "framework/extendedpath.h"
#include <cwchar>

FINDFIRSTFILEEXW_FN g_pfnFindFirstFileEx = ::FindFirstFileExW;
FINDNEXTFILEW_FN g_pfnFindNextFile = ::FindNextFileW;

BOOL CFileFind::FindFile(LPCWSTR pstrName)
{
    Close();
    if (!pstrName)
        pstrName = L"*.*";
    const CString strSystemPattern = ToExtendedPath(pstrName);
    // Basic info skips the 8.3 name, and large fetches cut the round trips for big folders.
    // Windows before 7 knows neither and refuses them: there the plain enumeration serves.
    m_nFound = 1;
    WIN32_FIND_DATAW* pNext = &m_entries[0];
    m_hFind = g_pfnFindFirstFileEx(strSystemPattern, FindExInfoBasic, pNext, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (m_hFind == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        m_hFind = g_pfnFindFirstFileEx(strSystemPattern, FindExInfoStandard, pNext, FindExSearchNameMatch, nullptr, 0);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHaveNext = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_hFind == INVALID_HANDLE_VALUE || !m_bHaveNext)
        return FALSE;
    // After FindFile m_nFound goes from 1 to 0: the first match becomes current and the second is
    // fetched into m_entries[1].
    m_nFound ^= 1;
    m_bHaveNext = g_pfnFindNextFile(m_hFind, &m_entries[m_nFound ^ 1]) != FALSE;
    return m_bHaveNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        FindClose(m_hFind);
    // With the handle reset, a repeated Close, such as the destructor's, does not call FindClose
    // twice.
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHaveNext = false;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (wcscmp(Found().cFileName, L".") == 0 || wcscmp(Found().cFileName, L"..") == 0);
}
