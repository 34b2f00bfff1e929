/*
 * Puts counting functions in place of the program's global pointers for opening and reading files,
 * then compares what they counted with a listing of the folder. Each call still goes to the
 * function that was there before; an open adds an entry and a read adds its bytes to the entry of
 * its handle. The replacements are static and get no object, so they reach the live counter's
 * containers through the pointers below. Nothing here takes a lock, so counted calls must come one
 * at a time.
 */
#include "bench/readcount.h"
#include "bench/report.h"
#include "framework/extendedpath.h"
#include "framework/file.h"
#include "search/filename.h"
#include <map>

namespace {

CREATEFILEW_FN s_pfnOldOpen = nullptr;
READFILE_FN s_pfnOldRead = nullptr;
std::vector<CReadCount::Opened>* s_pOpened = nullptr;
std::unordered_map<HANDLE, size_t>* s_pByHandle = nullptr;

// A path as the program opens it (\\?\ and all) in the ordinary form, for comparing.
std::wstring Plain(LPCWSTR pszPath)
{
    // Lower case, because the paths become map keys compared exactly, while Windows file names
    // ignore case.
    CString str(FromExtendedPath(pszPath));
    return str.MakeLower().Str();
}

// Goes down into subfolders but not through reparse points, which could lead out of the folder or
// round in a circle. A folder that cannot be listed adds nothing.
void ListTxt(const CString& strFolder, std::map<std::wstring, unsigned long long>& sizes)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const CString strPath = strFolder + L'\\' + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (wcscmp(fd.cFileName, L".") != 0 && wcscmp(fd.cFileName, L"..") != 0 &&
                !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                ListTxt(strPath, sizes);
        }
        else if (HasTxtExtension(fd.cFileName))
            sizes[Plain(strPath)] = (static_cast<unsigned long long>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

} // namespace

// The containers are set before the hooks that use them. A second counter alive at once would save
// Open as the old function, and Open would then call itself without end.
CReadCount::CReadCount()
{
    s_pOpened = &m_opened;
    s_pByHandle = &m_byHandle;
    s_pfnOldOpen = g_pfnCreateFile;
    s_pfnOldRead = g_pfnReadFile;
    g_pfnCreateFile = Open;
    g_pfnReadFile = Read;
}

CReadCount::~CReadCount()
{
    g_pfnCreateFile = s_pfnOldOpen;
    g_pfnReadFile = s_pfnOldRead;
    s_pOpened = nullptr;
    s_pByHandle = nullptr;
}

HANDLE WINAPI CReadCount::Open(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                               DWORD flags, HANDLE hTemplate)
{
    const HANDLE h = s_pfnOldOpen(path, access, share, sa, disposition, flags, hTemplate);
    // a handle opened without read access (the walk's look at a link, say) reads nothing
    if (h != INVALID_HANDLE_VALUE && (access & (GENERIC_READ | FILE_READ_DATA)))
    {
        // The entry's index is the size before the push. An index stays good when the vector
        // grows, and a handle value used again after closing moves on to its new entry while the
        // old one keeps its count.
        Opened opened;
        opened.strPath = Plain(path);
        (*s_pByHandle)[h] = s_pOpened->size();
        s_pOpened->push_back(opened);
    }
    return h;
}

BOOL WINAPI CReadCount::Read(HANDLE h, LPVOID buf, DWORD n, LPDWORD pRead, LPOVERLAPPED pOverlapped)
{
    const BOOL ok = s_pfnOldRead(h, buf, n, pRead, pOverlapped);
    auto it = s_pByHandle->find(h);
    if (ok && pRead && it != s_pByHandle->end())
        (*s_pOpened)[it->second].nBytes += *pRead;
    return ok;
}

bool CReadCount::ReadEveryTxtOnce(const CString& strFolder, std::string& strWhyNot) const
{
    std::map<std::wstring, unsigned long long> sizes;
    ListTxt(strFolder, sizes);
    std::map<std::wstring, int> seen;
    for (const Opened& opened : m_opened)
    {
        auto it = sizes.find(opened.strPath);
        if (it == sizes.end())
        {
            strWhyNot = "it opened " + Narrow(opened.strPath.c_str()) + ", no .txt file of the folder";
            return false;
        }
        if (++seen[opened.strPath] > 1)
        {
            strWhyNot = "it opened " + Narrow(opened.strPath.c_str()) + " more than once";
            return false;
        }
        // Catches short and repeated reading alike: a file of 10 bytes read twice through one
        // handle counts 20.
        if (opened.nBytes != it->second)
        {
            strWhyNot = "it read " + Thousands(opened.nBytes) + " bytes of " + Narrow(opened.strPath.c_str()) +
                        ", which holds " + Thousands(it->second);
            return false;
        }
    }
    // Each path in seen is also in sizes, so equal counts mean that no file was left out.
    if (seen.size() != sizes.size())
    {
        strWhyNot = "it opened " + Thousands(seen.size()) + " of the " + Thousands(sizes.size()) + " .txt files";
        return false;
    }
    return true;
}
