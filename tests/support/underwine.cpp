#include "underwine.h"

namespace {

// Wine's own exports; absent on Windows.
typedef char*(CDECL* UnixFileNameFn)(LPCWSTR);
typedef WCHAR*(CDECL* DosFileNameFn)(LPCSTR);

template <class Fn>
Fn WineExport(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::wstring Utf8ToUtf16(const std::string& text)
{
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(wide.size() - 1);
    return wide;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteScript(const std::wstring& path, const std::string& text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool bWritten = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                          written == text.size();
    CloseHandle(h);
    return bWritten;
}

} // namespace

bool UnderWine()
{
    return WineExport<UnixFileNameFn>("wine_get_unix_file_name") != nullptr;
}

std::string UnixPath(LPCWSTR path)
{
    auto pfn = WineExport<UnixFileNameFn>("wine_get_unix_file_name");
    char* unix = pfn ? pfn(path) : nullptr;
    if (!unix)
        return std::string();
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (char ch : text)
        word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return word + "'";
}

bool RunUnixScript(LPCWSTR folder, const std::string& script)
{
    auto pfnDos = WineExport<DosFileNameFn>("wine_get_dos_file_name");
    const std::string unixFolder = UnixPath(folder);
    if (!pfnDos || unixFolder.empty())
        return false;
    // The script travels as a file, so that no name in it passes through a command line; it
    // removes itself last, which tells this side that it has finished (Wine gives no handle
    // to wait on for a Unix program).
    const std::wstring scriptPath = std::wstring(folder) + L"\\unix-step.sh";
    if (!WriteScript(scriptPath, "cd " + ShellWord(unixFolder) + " || exit 1\n" + script + "\nrm -f -- \"$0\"\n"))
        return false;
    WCHAR* sh = pfnDos("/bin/sh");
    if (!sh)
        return false;
    std::wstring cmd = L"sh \"" + Utf8ToUtf16(UnixPath(scriptPath.c_str())) + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessW(sh, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    HeapFree(GetProcessHeap(), 0, sh);
    if (!started)
        return false;
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
    // a bound, so that a script that never ends cannot hang the run
    for (int i = 0; i < 6000 && Exists(scriptPath); ++i)
        Sleep(10);
    return !Exists(scriptPath);
}
