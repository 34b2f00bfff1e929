/*
 * Puts wrappers in the program's three file function pointers for the lifetime of one
 * CFileApiHooks object. Each wrapper calls the system function directly and reports to that
 * object's callbacks through s_pHooks. The saved pointers are static too, so objects must not
 * overlap.
 */
#include "tests/support/fileapihooks.h"
#include "framework/file.h"
#include "framework/filefind.h"

namespace {

CFileApiHooks* s_pHooks = nullptr;
FINDFIRSTFILEEXW_FN s_pfnOldFind = nullptr;
FINDNEXTFILEW_FN s_pfnOldNext = nullptr;
CREATEFILEW_FN s_pfnOldCreate = nullptr;

void SeePath(LPCWSTR path)
{
    // A callback left unset is skipped, as calling an empty std::function throws.
    if (s_pHooks && s_pHooks->onPath)
        s_pHooks->onPath(path);
}

void SeeEntry(LPVOID data)
{
    // Passed by reference to the caller's own buffer, so what a test changes is what the caller
    // reads.
    if (s_pHooks && s_pHooks->onEntry)
        s_pHooks->onEntry(*static_cast<WIN32_FIND_DATAW*>(data));
}

HANDLE WINAPI Find(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS op, LPVOID filter, DWORD flags)
{
    // Reported before the call, so a path that fails is seen too.
    SeePath(pattern);
    HANDLE h = ::FindFirstFileExW(pattern, level, data, op, filter, flags);
    // The first entry arrives with the handle, later ones through Next; on failure there is no
    // entry to show.
    if (h != INVALID_HANDLE_VALUE)
        SeeEntry(data);
    return h;
}

BOOL WINAPI Next(HANDLE h, LPWIN32_FIND_DATAW data)
{
    const BOOL bFound = ::FindNextFileW(h, data);
    if (bFound)
        SeeEntry(data);
    return bFound;
}

HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition, DWORD flags,
                     HANDLE hTemplate)
{
    SeePath(path);
    return ::CreateFileW(path, access, share, sa, disposition, flags, hTemplate);
}

} // namespace

CFileApiHooks::CFileApiHooks()
{
    s_pHooks = this;
    s_pfnOldFind = g_pfnFindFirstFileEx;
    s_pfnOldNext = g_pfnFindNextFile;
    s_pfnOldCreate = g_pfnCreateFile;
    g_pfnFindFirstFileEx = Find;
    g_pfnFindNextFile = Next;
    g_pfnCreateFile = Create;
}

CFileApiHooks::~CFileApiHooks()
{
    g_pfnFindFirstFileEx = s_pfnOldFind;
    g_pfnFindNextFile = s_pfnOldNext;
    g_pfnCreateFile = s_pfnOldCreate;
    s_pHooks = nullptr;
}
