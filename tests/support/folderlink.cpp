#include "folderlink.h"
#include "underwine.h"
#include <string>

namespace {

// Wine's own exports; absent on Windows.
typedef char*(CDECL* UnixFileNameFn)(LPCWSTR);
typedef WCHAR*(CDECL* DosFileNameFn)(LPCSTR);

std::wstring UnixPath(LPCWSTR path)
{
    auto pfn = reinterpret_cast<UnixFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = pfn ? pfn(path) : nullptr;
    if (!unix)
        return std::wstring();
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, unix, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unix, -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(wide.size() - 1);
    HeapFree(GetProcessHeap(), 0, unix);
    return wide;
}

bool IsLink(LPCWSTR path)
{
    DWORD attr = GetFileAttributesW(path);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsGone(LPCWSTR path)
{
    return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES;
}

// Runs a Unix program with two path arguments and waits until done() holds. Wine starts an
// ELF file as a plain Unix process and gives no handle to wait on, so the effect is watched.
bool RunUnix(const char* program, const std::wstring& args, bool (*done)(LPCWSTR), LPCWSTR watched)
{
    auto pfnDos = reinterpret_cast<DosFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    WCHAR* exe = pfnDos ? pfnDos(program) : nullptr;
    if (!exe)
        return false;
    std::wstring cmd = args;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessW(exe, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    HeapFree(GetProcessHeap(), 0, exe);
    if (!started)
        return false;
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    // a bound, so that a program that never acts cannot hang the run
    for (int i = 0; i < 3000; ++i)
    {
        if (done(watched))
            return true;
        Sleep(10);
    }
    return done(watched);
}

} // namespace

CFolderLink::CFolderLink(LPCWSTR link, LPCWSTR target) : m_strLink(link)
{
    if (!UnderWine())
    {
        // unprivileged creation needs developer mode; without it the link is simply not made
        const DWORD kAllowUnprivileged = 0x2;
        m_bMade = CreateSymbolicLinkW(link, target, SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) && IsLink(link);
        return;
    }
    std::wstring unixLink = UnixPath(link), unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty())
        return;
    m_strUnixLink = unixLink;
    m_bMade = RunUnix("/bin/ln", L"ln -s \"" + unixTarget + L"\" \"" + unixLink + L"\"", IsLink, link);
}

CFolderLink::~CFolderLink()
{
    if (!m_bMade)
        return;
    if (!UnderWine())
    {
        RemoveDirectoryW(m_strLink);
        return;
    }
    // Wine's RemoveDirectoryW follows the link and refuses a target that holds anything
    RunUnix("/bin/rm", L"rm -f \"" + m_strUnixLink.Str() + L"\"", IsGone, m_strLink);
}
