#include "bench/pagecache.h"
#include "bench/wholefile.h"
#include <cstdio>

namespace {

// Wine's own exports; absent on Windows.
typedef char*(CDECL* UnixFileNameFn)(LPCWSTR);
typedef WCHAR*(CDECL* DosFileNameFn)(LPCSTR);

FARPROC WineExport(const char* pszName)
{
    return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), pszName);
}

std::string UnixPathOf(const CString& strPath)
{
    auto pfn = reinterpret_cast<UnixFileNameFn>(reinterpret_cast<void*>(WineExport("wine_get_unix_file_name")));
    char* psz = pfn ? pfn(strPath) : nullptr;
    if (!psz)
        return std::string();
    std::string path(psz);
    HeapFree(GetProcessHeap(), 0, psz);
    return path;
}

// A string as one word of a shell command.
std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (char ch : text)
        word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return word + "'";
}

bool Exists(const CString& strPath)
{
    return GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES;
}

// The file's text without its closing line break.
std::string ReadText(const CString& strPath)
{
    std::string text = ReadSmallFile(strPath);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

bool DropPageCache(const CString& strScratch, std::string& strWhyNot)
{
    auto pfnDos = reinterpret_cast<DosFileNameFn>(reinterpret_cast<void*>(WineExport("wine_get_dos_file_name")));
    const CString strScript = strScratch + L"\\drop-cache.sh";
    const CString strResult = strScratch + L"\\drop-cache.result";
    const std::string unixResult = UnixPathOf(strResult);
    if (!pfnDos || unixResult.empty())
    {
        strWhyNot = "not under Wine: no Unix side to drop the host's page cache from";
        return false;
    }
    // The script says how it went in a file of its own and removes itself last, which tells
    // this side that it has finished: Wine gives no handle to wait on for a Unix program.
    DeleteFileW(strResult);
    const std::string script = "sync\n"
                               "why=$( { echo 3 >/proc/sys/vm/drop_caches; } 2>&1 ) && why=dropped\n"
                               "printf '%s\\n' \"$why\" >" + ShellWord(unixResult) + "\n"
                               "rm -f -- \"$0\"\n";
    if (!WriteWholeFile(strScript, script))
    {
        strWhyNot = "cannot write the script that drops the page cache";
        return false;
    }
    // sh is started by its Wine path and given the script by its Unix one
    const std::string unixScript = UnixPathOf(strScript);
    std::wstring cmd(MultiByteToWideChar(CP_UTF8, 0, unixScript.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixScript.c_str(), -1, &cmd[0], static_cast<int>(cmd.size()));
    cmd.pop_back();
    cmd = L"sh \"" + cmd + L"\"";
    WCHAR* pszShell = pfnDos("/bin/sh");
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    const BOOL bStarted = pszShell && CreateProcessW(pszShell, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (pszShell)
        HeapFree(GetProcessHeap(), 0, pszShell);
    if (!bStarted)
    {
        DeleteFileW(strScript);
        strWhyNot = "cannot start /bin/sh from inside Wine";
        return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // writing back what the corpora left dirty can take a while; a script that hangs cannot
    // hold the run for ever
    for (int i = 0; i < 12000 && Exists(strScript); ++i)
        Sleep(5);
    const std::string result = ReadText(strResult);
    DeleteFileW(strResult);
    if (Exists(strScript))
    {
        strWhyNot = "the script that drops the page cache did not finish within a minute";
        return false;
    }
    if (result != "dropped")
    {
        strWhyNot = "the host refused to drop its page cache (" + (result.empty() ? std::string("no answer") : result) + ")";
        return false;
    }
    return true;
}
