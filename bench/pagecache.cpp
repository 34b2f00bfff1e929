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

// Runs a shell script on the Unix side of Wine and waits for it, at most nWaitMs: its body
// writes what it has to say to the file "$result". False, with the reason, when it could not
// start or did not finish in time.
bool RunHostScript(const CString& strScratch, const wchar_t* pszName, const std::string& strBody, DWORD nWaitMs,
                   std::string& strResult, std::string& strWhyNot)
{
    auto pfnDos = reinterpret_cast<DosFileNameFn>(reinterpret_cast<void*>(WineExport("wine_get_dos_file_name")));
    const CString strScript = strScratch + L'\\' + pszName + L".sh";
    const CString strResultFile = strScratch + L'\\' + pszName + L".result";
    const std::string unixResult = UnixPathOf(strResultFile);
    if (!pfnDos || unixResult.empty())
    {
        strWhyNot = "not under Wine: no Unix side to run it on";
        return false;
    }
    // The script says how it went in a file of its own and removes itself last, which tells
    // this side that it has finished: Wine gives no handle to wait on for a Unix program.
    DeleteFileW(strResultFile);
    const std::string script = "result=" + ShellWord(unixResult) + "\n" + strBody + "rm -f -- \"$0\"\n";
    if (!WriteWholeFile(strScript, script))
    {
        strWhyNot = "cannot write its script";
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
    for (DWORD waited = 0; waited < nWaitMs && Exists(strScript); waited += 5)
        Sleep(5);
    strResult = ReadText(strResultFile);
    DeleteFileW(strResultFile);
    if (Exists(strScript))
    {
        strWhyNot = "its script did not finish within " + std::to_string(nWaitMs / 1000) + " s";
        return false;
    }
    return true;
}

} // namespace

bool DropPageCache(const CString& strScratch, std::string& strWhyNot)
{
    // writing back what the corpora left dirty can take a while; a script that hangs cannot
    // hold the run for ever
    std::string result;
    if (!RunHostScript(strScratch, L"drop-cache",
                       "sync\n"
                       "why=$( { echo 3 >/proc/sys/vm/drop_caches; } 2>&1 ) && why=dropped\n"
                       "printf '%s\\n' \"$why\" >\"$result\"\n",
                       60000, result, strWhyNot))
    {
        strWhyNot = "cannot drop the host's page cache: " + strWhyNot;
        return false;
    }
    if (result != "dropped")
    {
        strWhyNot = "the host refused to drop its page cache (" + (result.empty() ? std::string("no answer") : result) + ")";
        return false;
    }
    return true;
}

bool SettleWrites(const CString& strScratch, SettledWrites& settled, std::string& strWhyNot)
{
    // What waits to be written, in MB, before and after: the system's own count. sync returns
    // once all of it is on the disk; what other programs write meanwhile is waited for a little.
    const ULONGLONG nStart = GetTickCount64();
    std::string result;
    if (!RunHostScript(strScratch, L"settle",
                       "pending() { awk '/^(Dirty|Writeback):/ { kb += $2 } END { print int(kb / 1024) }' /proc/meminfo; }\n"
                       "before=$(pending)\n"
                       "sync\n"
                       "i=0\n"
                       "while [ \"$(pending)\" -gt 32 ] && [ $i -lt 30 ]; do sleep 1; i=$((i + 1)); done\n"
                       "echo \"$before $(pending)\" >\"$result\"\n",
                       120000, result, strWhyNot))
        return false;
    if (sscanf(result.c_str(), "%llu %llu", &settled.nPendingMB, &settled.nLeftMB) != 2)
    {
        strWhyNot = "the host did not say what was left to write (" + result + ")";
        return false;
    }
    settled.dSeconds = static_cast<double>(GetTickCount64() - nStart) / 1000;
    return true;
}
