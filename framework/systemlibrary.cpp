#include "framework/systemlibrary.h"
#include <string>

void LimitDllSearchToSystem()
{
    // looked up, not imported: the call came with Windows 8 and an update to 7
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
    auto pfn = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (pfn && pfn(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(LPCWSTR pszName)
{
    wchar_t szSystem[MAX_PATH];
    const UINT n = GetSystemDirectoryW(szSystem, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(szSystem) + L'\\' + pszName;
    // the library's own imports are looked for beside it, in the system folder, first
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
