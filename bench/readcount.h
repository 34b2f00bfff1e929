#pragma once
// What tarnel's own code read of each file it opened, counted through the program's seams for
// opening and reading files: the check that a search read every byte of every .txt file, which
// the system does not tell under Wine (its I/O counters of a process stay at zero).
#include "framework/cstring.h"
#include <string>
#include <unordered_map>
#include <vector>

class CReadCount
{
public:
    // Counts from now on, until destroyed; one at a time.
    CReadCount();
    ~CReadCount();
    CReadCount(const CReadCount&) = delete;
    CReadCount& operator=(const CReadCount&) = delete;

    // True when every .txt file below strFolder was opened once and read once to its end, each
    // byte once, and nothing else was read; else false, with what differs first.
    bool ReadEveryTxtOnce(const CString& strFolder, std::string& strWhyNot) const;

    // One per file opened, in order.
    struct Opened
    {
        std::wstring strPath;
        unsigned long long nBytes = 0;
    };

private:
    static HANDLE WINAPI Open(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    static BOOL WINAPI Read(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

    std::vector<Opened> m_opened;
    std::unordered_map<HANDLE, size_t> m_byHandle;  // the handle's last opening
};
