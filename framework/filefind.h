#pragma once
// CFileFind: enumerates the entries that match a pattern, in the file system's order.
// FindNextFile moves to the next entry and tells whether another one follows it.
#include "framework/cstring.h"

// How an enumeration starts and goes on: FindFirstFileExW and FindNextFileW, unless a test has
// put others in their place.
typedef HANDLE(WINAPI* FINDFIRSTFILEEXW_FN)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
typedef BOOL(WINAPI* FINDNEXTFILEW_FN)(HANDLE, LPWIN32_FIND_DATAW);
extern FINDFIRSTFILEEXW_FN g_pfnFindFirstFileEx;
extern FINDNEXTFILEW_FN g_pfnFindNextFile;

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

    BOOL IsDirectory() const { return (Found().dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    BOOL IsDots() const;
    CString GetFileName() const { return CString(Found().cFileName); }
    // The same name where the entry holds it, until the next FindNextFile: a look without a copy.
    LPCWSTR PeekFileName() const { return Found().cFileName; }
    DWORD GetAttributes() const { return Found().dwFileAttributes; }

private:
    const WIN32_FIND_DATAW& Found() const { return m_entries[m_nFound]; }

    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    bool m_bHaveNext = false;
    // the entry moved to, and the one after it, which the system has already given: they take
    // turns, so that no entry is copied
    WIN32_FIND_DATAW m_entries[2] = {};
    int m_nFound = 1;
};
