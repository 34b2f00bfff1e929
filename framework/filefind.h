#pragma once
// CFileFind: enumerates the entries that match a pattern, in the file system's order.
// FindNextFile moves to the next entry and tells whether another one follows it.
#include "framework/cstring.h"

// How an enumeration starts: FindFirstFileExW, unless a test has put another in its place.
typedef HANDLE(WINAPI* FINDFIRSTFILEEXW_FN)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
extern FINDFIRSTFILEEXW_FN g_pfnFindFirstFileEx;

class CFileFind
{
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() { Close(); }

    // Fails for a missing or unreadable folder. A pattern of any length is enumerated, through
    // the \\?\ form, so every name is listed as the folder has it.
    BOOL FindFile(LPCWSTR pstrName = L"*.*");
    BOOL FindNextFile();
    void Close();

    BOOL IsDirectory() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    BOOL IsDots() const;
    CString GetFileName() const { return CString(m_found.cFileName); }
    // The same name where the entry holds it, until the next FindNextFile: a look without a copy.
    LPCWSTR PeekFileName() const { return m_found.cFileName; }
    DWORD GetAttributes() const { return m_found.dwFileAttributes; }

private:
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    bool m_bHaveNext = false;
    WIN32_FIND_DATAW m_next = {};
    WIN32_FIND_DATAW m_found = {};
};
