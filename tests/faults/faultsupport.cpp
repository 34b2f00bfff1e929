#include "tests/faults/faultsupport.h"
#include <psapi.h>

namespace {

CString Prefixed(LPCWSTR path)
{
    return CString(L"\\\\?\\") + path;
}

} // namespace

CHeldByOtherProcess::CHeldByOtherProcess(LPCWSTR path)
{
    // backup semantics open folders as well as files
    HANDLE h = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    // the holder is a command prompt that never runs: created suspended, ended by Release
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring exe = std::wstring(system) + L"\\cmd.exe";
    std::wstring cmd = L"cmd.exe /c exit";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &m_pi))
    {
        CloseHandle(h);
        return;
    }
    HANDLE hInHolder = nullptr;
    m_bHeld = DuplicateHandle(GetCurrentProcess(), h, m_pi.hProcess, &hInHolder, 0, FALSE,
                              DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE) != FALSE;
    if (!m_bHeld)
        Release();
}

void CHeldByOtherProcess::Release()
{
    if (!m_pi.hProcess)
        return;
    TerminateProcess(m_pi.hProcess, 0);
    WaitForSingleObject(m_pi.hProcess, 10000);
    CloseHandle(m_pi.hThread);
    CloseHandle(m_pi.hProcess);
    m_pi = PROCESS_INFORMATION();
    m_bHeld = false;
}

bool MakeDirLong(LPCWSTR path)
{
    return CreateDirectoryW(Prefixed(path), nullptr) != FALSE;
}

bool WriteFileLong(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = CreateFileW(Prefixed(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

void RemoveTreeLong(LPCWSTR path)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(Prefixed(path) + L"\\*", &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0)
                continue;
            CString child = CString(path) + L'\\' + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTreeLong(child);
            else
                DeleteFileW(Prefixed(child));
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(Prefixed(path));
}

namespace {

DWORD CountHandles()
{
    DWORD n = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0)
        return n;
    // Wine reports 0: count the handle values, all multiples of 4, that name an object
    n = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
    {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++n;
    }
    return n;
}

// Wine keeps no per-process count of GDI and USER objects, but it accepts a handle's low word
// alone as the object in that slot of its handle tables, so the slots can be probed one by one.
DWORD ProbeGdiObjects()
{
    DWORD n = 0;
    for (ULONG value = 1; value < 0x10000; ++value)
        if (GetObjectType(ULongToHandle(value)))
            ++n;
    return n;
}

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<DWORD*>(lParam);
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND hWnd, LPARAM lParam)
{
    CountWindow(hWnd, lParam);
    EnumChildWindows(hWnd, CountWindow, lParam);
    return TRUE;
}

DWORD ProbeUserObjects()
{
    // the windows of this thread, which runs every window of the program
    DWORD n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindowAndChildren, reinterpret_cast<LPARAM>(&n));
    // and the menus, whose slots start at 0x20 and go in steps of 2
    for (ULONG value = 0x20; value < 0x10000; value += 2)
        if (IsMenu(static_cast<HMENU>(ULongToHandle(value))))
            ++n;
    return n;
}

DWORD CountGuiObjects(DWORD which)
{
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetGuiResources(GetCurrentProcess(), which);
    if (n > 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
        return n;
    return which == GR_GDIOBJECTS ? ProbeGdiObjects() : ProbeUserObjects();
}

} // namespace

CHoldings MeasureHoldings()
{
    CHoldings h;
    h.nHandles = CountHandles();
    h.nGdiObjects = CountGuiObjects(GR_GDIOBJECTS);
    h.nUserObjects = CountGuiObjects(GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)))
        h.nPrivateBytes = pmc.PagefileUsage;
    h.nHeapBytes = HeapBytesInUse();
    return h;
}

void PrintTo(const CHoldings& h, std::ostream* os)
{
    *os << h.nHandles << " handles, " << h.nGdiObjects << " GDI and " << h.nUserObjects << " USER objects, "
        << h.nPrivateBytes << " private bytes, " << h.nHeapBytes << " heap bytes";
}

