// Stands in for Notepad in the end-to-end tests: appends the command line it was started with
// to the file named by TARNEL_E2E_NOTEPAD_LOG, one UTF-16 line per start, and exits.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t szLog[MAX_PATH + 1] = {};
    DWORD n = GetEnvironmentVariableW(L"TARNEL_E2E_NOTEPAD_LOG", szLog, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        return 1;
    // one write per start, so starts that overlap cannot mix their lines
    HANDLE h = CreateFileW(szLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 2;
    LPCWSTR pszCommandLine = GetCommandLineW();
    int nLength = lstrlenW(pszCommandLine);
    wchar_t* pszLine = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (nLength + 1) * sizeof(wchar_t)));
    if (!pszLine)
        return 3;
    CopyMemory(pszLine, pszCommandLine, nLength * sizeof(wchar_t));
    pszLine[nLength] = L'\n';
    DWORD written = 0;
    WriteFile(h, pszLine, (nLength + 1) * sizeof(wchar_t), &written, nullptr);
    CloseHandle(h);
    return 0;
}
