/*
 * Runs the program under test from another process, works it as a user would, and reads back what
 * it shows. CTarnel::Start launches it, finds its windows and brings it to the front, which has to
 * come first because injected keys go to the foreground window. State is then read with window
 * messages that time out, and CRemoteBuffer carries the structures of tree messages that the
 * system does not copy between processes. Stop, also called by the destructor, ends the child
 * processes and then the program. Helpers take screenshots, create many files at once and look up
 * other processes.
 */
#include "tests/e2e/driver.h"
#include "res/resource.h"
#include "tests/support/underwine.h"
#include <tlhelp32.h>
#include <winternl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

// Gives 0 both when the window answers 0 and when it does not answer within 20 seconds. A hung
// program therefore delays a test but cannot block it for good.
LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_NORMAL, 20000, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

// Tries the condition before looking at the clock, so it runs at least once even with a timeout of
// 0.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        if (cond())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(10);
    }
}

namespace input {
namespace {

void Inject(INPUT* inputs, UINT count)
{
    // the input queue takes a batch as one piece, so a double-click stays a double-click
    SendInput(count, inputs, sizeof(INPUT));
}

// The point counts only with MOUSEEVENTF_ABSOLUTE. Button events act wherever the cursor is, which
// is why the click functions call MoveTo first.
INPUT MouseInput(DWORD flags, POINT pt = POINT())
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE)
    {
        // absolute coordinates run from 0 to 65535 across the virtual screen
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        // Adding half the divisor rounds to the nearest unit. On a screen 1920 wide starting at 0,
        // x = 960 gives (960 * 65535 + 959) / 1919 = 32785, and the last pixel, 1919, gives
        // exactly 65535. The LL keeps the product in 64 bits.
        in.mi.dx = static_cast<LONG>(((pt.x - left) * 65535LL + (width - 1) / 2) / (width - 1));
        in.mi.dy = static_cast<LONG>(((pt.y - top) * 65535LL + (height - 1) / 2) / (height - 1));
        // Without this flag the same numbers would be spread over the primary monitor only.
        in.mi.dwFlags |= MOUSEEVENTF_VIRTUALDESK;
    }
    return in;
}

INPUT KeyInput(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // A key message carries the scan code as well as the virtual key, so both are filled in, as a
    // keyboard would.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

} // namespace

// Returns when the cursor has arrived, or after two seconds at most.
void MoveTo(POINT pt)
{
    INPUT in = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, pt);
    Inject(&in, 1);
    // the cursor position is the system's, updated as the input is taken
    WaitUntil([&] {
        POINT cur;
        return GetCursorPos(&cur) && cur.x == pt.x && cur.y == pt.y;
    }, 2000);
}

void Click(POINT pt)
{
    MoveTo(pt);
    INPUT in[] = { MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP) };
    Inject(in, 2);
}

void DoubleClick(POINT pt)
{
    MoveTo(pt);
    INPUT in[] = { MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
                   MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP) };
    Inject(in, 4);
}

void RightClick(POINT pt)
{
    MoveTo(pt);
    INPUT in[] = { MouseInput(MOUSEEVENTF_RIGHTDOWN), MouseInput(MOUSEEVENTF_RIGHTUP) };
    Inject(in, 2);
}

// Leaves the button down, so that MoveTo can drag. Each call needs a Release after it.
void Press(POINT pt)
{
    MoveTo(pt);
    INPUT in = MouseInput(MOUSEEVENTF_LEFTDOWN);
    Inject(&in, 1);
}

void Release()
{
    INPUT in = MouseInput(MOUSEEVENTF_LEFTUP);
    Inject(&in, 1);
}

void Key(WORD vk)
{
    INPUT in[] = { KeyInput(vk, false), KeyInput(vk, true) };
    Inject(in, 2);
}

void Chord(WORD modifier, WORD vk)
{
    // The modifier goes down first and comes up last, so it is held for both the press and the
    // release of the key.
    INPUT in[] = { KeyInput(modifier, false), KeyInput(vk, false), KeyInput(vk, true), KeyInput(modifier, true) };
    Inject(in, 4);
}

// Characters found on a plain or shifted key of the keyboard layout are typed as real keys; the
// others are sent as Unicode input.
void Type(const std::wstring& text)
{
    for (wchar_t ch : text)
    {
        // The low byte is the key and the high byte the modifiers; 0x0600 masks Ctrl and Alt. On a
        // US layout 'A' gives 0x0141, Shift with key 0x41. The test for -1 is separate because
        // that value means no key at all.
        SHORT scan = ch < 0x80 ? VkKeyScanW(ch) : -1;
        if (scan != -1 && !(scan & 0x0600))
        {
            WORD vk = LOBYTE(scan);
            if (scan & 0x0100)
                Chord(VK_SHIFT, vk);
            else
                Key(vk);
            continue;
        }
        INPUT in[2] = {};
        // One press and one release for each wchar_t. A character outside the basic plane goes out
        // as its two surrogates, one after the other.
        for (int i = 0; i < 2; ++i)
        {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = ch;
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        Inject(in, 2);
    }
}

} // namespace input

POINT Centre(const RECT& rc)
{
    return POINT{ (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

RECT WindowRect(HWND hWnd)
{
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    return rc;
}

RECT RectInParent(HWND hChild)
{
    // A RECT has the layout of two POINTs, which is how MapWindowPoints converts both corners in
    // one call.
    RECT rc = WindowRect(hChild);
    MapWindowPoints(nullptr, GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::wstring Text(HWND hWnd)
{
    LRESULT n = Send(hWnd, WM_GETTEXTLENGTH, 0, 0);
    // The size given to WM_GETTEXT includes the terminator but its answer does not, hence the
    // extra character. The string is cut to the second answer, as the text may have become shorter
    // since its length was asked.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = Send(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::vector<std::wstring> ListLines(HWND hList)
{
    std::vector<std::wstring> lines;
    // LB_GETTEXT has no size: the line may have changed since LB_GETTEXTLEN, so the buffer is
    // larger than any line the program can show (two paths and the arrow)
    const size_t kChars = 4 * 32768;
    std::wstring line(kChars, L'\0');
    LRESULT count = Send(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        LRESULT n = Send(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
        // A failed line becomes an empty string instead of being left out, so that an index in the
        // result stays the index in the list box.
        if (n > 0 && static_cast<size_t>(n) < kChars)
            lines.push_back(line.substr(0, static_cast<size_t>(n)));
        else
            lines.push_back(std::wstring());
    }
    return lines;
}

// The start is in the low word and the end in the high word: characters 3 to 8 give 0x00080003.
// Each half has only 16 bits, so this suits short texts.
DWORD EditSelection(HWND hEdit)
{
    return static_cast<DWORD>(Send(hEdit, EM_GETSEL, 0, 0));
}

namespace {

// Gives null when ntdll has no such export; callers test for that before calling.
template <class Fn>
Fn NtFunction(const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// A block of memory shared with the program, for messages whose parameters are pointers: the
// program reaches it at Address(), this process through a view of its own. Shared rather than
// copied with Read/WriteProcessMemory, which the 32-bit Wine refuses under emulation (qemu-user
// does not let its server reach another process's memory).
class CRemoteBuffer
{
public:
    // Any step that fails leaves m_pRemote null. Write and Read test for that, so callers need
    // only check those two.
    CRemoteBuffer(HANDLE hProcess, size_t size)
        : m_hProcess(hProcess), m_size(size),
          m_hSection(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr))
    {
        typedef NTSTATUS(NTAPI * MapFn)(HANDLE, HANDLE, PVOID*, ULONG_PTR, SIZE_T, PLARGE_INTEGER, PSIZE_T, DWORD, ULONG, ULONG);
        const DWORD kViewUnmap = 2;   // the view is not inherited by the program's children
        auto pfnMap = NtFunction<MapFn>("NtMapViewOfSection");
        if (!m_hSection || !pfnMap)
            return;
        m_pLocal = MapViewOfFile(m_hSection, FILE_MAP_ALL_ACCESS, 0, 0, size);
        SIZE_T viewSize = 0;
        // A null base lets the system pick the address and a view size of 0 maps the whole
        // section. The two processes generally see the block at different addresses. A negative
        // status means failure.
        if (m_pLocal && pfnMap(m_hSection, hProcess, &m_pRemote, 0, 0, nullptr, &viewSize, kViewUnmap, 0, PAGE_READWRITE) < 0)
            m_pRemote = nullptr;
    }
    ~CRemoteBuffer()
    {
        typedef NTSTATUS(NTAPI * UnmapFn)(HANDLE, PVOID);
        auto pfnUnmap = NtFunction<UnmapFn>("NtUnmapViewOfSection");
        if (m_pRemote && pfnUnmap)
            pfnUnmap(m_hProcess, m_pRemote);
        if (m_pLocal)
            UnmapViewOfFile(m_pLocal);
        if (m_hSection)
            CloseHandle(m_hSection);
    }
    // A copy would unmap the views and close the section a second time.
    CRemoteBuffer(const CRemoteBuffer&) = delete;
    CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;

    // Valid in the program only and never to be dereferenced here. It means nothing if the mapping
    // failed, so Write has to succeed before the address is sent.
    char* Address(size_t offset = 0) const { return static_cast<char*>(m_pRemote) + offset; }
    bool Write(size_t offset, const void* data, size_t n) const
    {
        if (!m_pRemote || offset + n > m_size)
            return false;
        memcpy(static_cast<char*>(m_pLocal) + offset, data, n);
        return true;
    }
    bool Read(size_t offset, void* data, size_t n) const
    {
        if (!m_pRemote || offset + n > m_size)
            return false;
        memcpy(data, static_cast<const char*>(m_pLocal) + offset, n);
        return true;
    }

private:
    // Borrowed from the caller and not closed here. It must stay open until the destructor has
    // unmapped the remote view.
    HANDLE m_hProcess;
    size_t m_size;
    HANDLE m_hSection;
    void* m_pLocal = nullptr;
    void* m_pRemote = nullptr;
};

// A null class or caption matches any window; hFound stays null when nothing matches.
struct CWindowSearch
{
    DWORD pid;
    LPCWSTR pszClass;
    LPCWSTR pszCaption;
    HWND hFound;
};

// TRUE continues the enumeration and FALSE ends it at the first match. The caption comes last
// because reading it sends messages to the window, which can take until the timeout.
BOOL CALLBACK MatchTopLevel(HWND hWnd, LPARAM lParam)
{
    CWindowSearch* p = reinterpret_cast<CWindowSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid != p->pid || !IsWindowVisible(hWnd))
        return TRUE;
    wchar_t szClass[64] = {};
    GetClassNameW(hWnd, szClass, 64);
    if (p->pszClass && wcscmp(szClass, p->pszClass) != 0)
        return TRUE;
    if (p->pszCaption && Text(hWnd) != p->pszCaption)
        return TRUE;
    p->hFound = hWnd;
    return FALSE;
}

HWND FindProcessWindow(DWORD pid, LPCWSTR pszClass, LPCWSTR pszCaption)
{
    CWindowSearch search = { pid, pszClass, pszCaption, nullptr };
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

struct CPaneSearch
{
    int nId;
    int nSiblingId;   // the pane is the dialog that holds this control too
    HWND hFound;
};

BOOL CALLBACK MatchPane(HWND hWnd, LPARAM lParam)
{
    CPaneSearch* p = reinterpret_cast<CPaneSearch*>(lParam);
    if (GetDlgItem(hWnd, p->nId) && GetDlgItem(hWnd, p->nSiblingId))
    {
        p->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows visits descendants at every depth, while GetDlgItem looks only at direct
// children. The result is therefore the window that holds both controls itself, not one further
// up.
HWND FindPane(HWND hMain, int nId, int nSiblingId)
{
    CPaneSearch search = { nId, nSiblingId, nullptr };
    EnumChildWindows(hMain, MatchPane, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// Builds the environment for CreateProcessW: this process's own entries, with those in extra
// replacing entries of the same name whatever their case. Each extra must have the form
// NAME=value, since the name is taken up to the equals sign.
std::wstring EnvironmentBlock(const std::vector<std::wstring>& extra)
{
    std::vector<std::wstring> entries;
    LPWCH pEnv = GetEnvironmentStringsW();
    for (LPCWSTR p = pEnv; *p; p += wcslen(p) + 1)
        entries.push_back(p);
    FreeEnvironmentStringsW(pEnv);
    for (const std::wstring& e : extra)
    {
        // The equals sign is kept in the name, so that "PATH=" does not also remove "PATHEXT=...".
        std::wstring name = e.substr(0, e.find(L'=') + 1);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& x) { return _wcsnicmp(x.c_str(), name.c_str(), name.size()) == 0; }),
                      entries.end());
        entries.push_back(e);
    }
    std::wstring block;
    for (const std::wstring& e : entries)
        block += e + L'\0';
    // An empty string ends the block, the same mark the loop above stops at.
    block += L'\0';
    return block;
}

// Joins the two halves into one number of 100 ns units, so that times can be compared directly.
ULONGLONG Ticks(const FILETIME& ft)
{
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

} // namespace

CTarnel::~CTarnel()
{
    Stop();
}

// The path must be a full one, as its folder becomes the program's current directory. False means
// that the process did not start, its windows did not appear in time, or it did not come to the
// front. In the last two cases the process is still held, and Stop ends it.
bool CTarnel::Start(const std::wstring& exe, const std::vector<std::wstring>& env)
{
    // under Wine a crash would wait for a click on an invisible dialog: print the backtrace and end
    HKEY hKey;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineDbg", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                        nullptr) == ERROR_SUCCESS)
    {
        DWORD dwShow = 0;
        RegSetValueExW(hKey, L"ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwShow), sizeof(dwShow));
        RegCloseKey(hKey);
    }

    std::wstring folder = exe.substr(0, exe.rfind(L'\\'));
    // Quoted so that a path with blanks stays one argument. CreateProcessW may write into this
    // buffer, so it has to be a modifiable string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    std::wstring block = EnvironmentBlock(env);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        &block[0], folder.c_str(), &si, &m_pi))
    {
        fprintf(stderr, "cannot start %ls: error %lu\n", exe.c_str(), GetLastError());
        return false;
    }
    FILETIME ftExit, ftKernel, ftUser;
    // The creation time is kept for Children, which uses it to tell the program's children from
    // older processes.
    GetProcessTimes(m_pi.hProcess, &m_ftStart, &ftExit, &ftKernel, &ftUser);
    // let the program bring its own window forward, as a program started from Explorer does
    AllowSetForegroundWindow(m_pi.dwProcessId);

    if (!WaitUntil([&] { return (m_hMain = FindTopLevel(L"tarnel")) != nullptr; }))
        return false;
    if (!WaitUntil([&] { return FindWindows(); }))
        return false;
    return Activate();
}

// Start calls this again and again while the program builds its windows. Each call looks
// everything up afresh, and it gives true only once no handle is missing.
bool CTarnel::FindWindows()
{
    m_hTreePane = FindPane(m_hMain, IDC_TREE_FOLDERS, IDC_EDIT_KEYWORD);
    m_hViewsPane = FindPane(m_hMain, IDC_LIST_RESULTS, IDC_EDIT_CONTENT);
    if (!m_hTreePane || !m_hViewsPane)
        return false;
    m_hTree = GetDlgItem(m_hTreePane, IDC_TREE_FOLDERS);
    m_hKeyword = GetDlgItem(m_hTreePane, IDC_EDIT_KEYWORD);
    m_hSearch = GetDlgItem(m_hTreePane, IDC_BTN_SEARCH);
    m_hList = GetDlgItem(m_hViewsPane, IDC_LIST_RESULTS);
    m_hContent = GetDlgItem(m_hViewsPane, IDC_EDIT_CONTENT);
    m_hFind = GetDlgItem(m_hViewsPane, IDC_EDIT_FIND);
    m_hOptions = GetDlgItem(m_hViewsPane, IDC_BTN_OPTIONS);
    m_hBtnList = GetDlgItem(m_hViewsPane, IDC_BTN_LIST);
    m_hBtnContent = GetDlgItem(m_hViewsPane, IDC_BTN_CONTENT);
    m_hSplitter = GetDlgItem(m_hMain, IDC_SPLITTER);
    m_hTreeGroup = GetDlgItem(m_hMain, IDC_TREE_GROUP);
    m_hViewsGroup = GetDlgItem(m_hMain, IDC_VIEWS_GROUP);
    // the tree's root is inserted while the pane starts: the program is ready once it is there
    return m_hTree && m_hKeyword && m_hSearch && m_hList && m_hContent && m_hFind && m_hOptions && m_hBtnList &&
           m_hBtnContent && m_hSplitter && m_hTreeGroup && m_hViewsGroup &&
           Send(m_hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0) != 0;
}

// Windows can refuse or delay a change of foreground window, so the request is repeated for up to
// ten seconds and the result is read back.
bool CTarnel::Activate()
{
    return WaitUntil([&] {
        if (GetForegroundWindow() == m_hMain)
            return true;
        SetForegroundWindow(m_hMain);
        Sleep(20);
        return false;
    }, 10000);
}

// WM_NULL does nothing, but its answer shows that the window's thread is handling messages again.
// Sent messages overtake posted ones, so input may still be waiting in the queue afterwards.
void CTarnel::Sync() const
{
    DWORD_PTR result;
    SendMessageTimeoutW(m_hMain, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result);
}

// A wait of zero only asks for the state: a timeout means the process has not ended.
bool CTarnel::Running() const
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

// Also true when no process is held.
bool CTarnel::WaitForExit(DWORD timeoutMs)
{
    return !m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

// Lists direct children only, not the processes they started in turn.
std::vector<DWORD> CTarnel::Children() const
{
    std::vector<DWORD> pids;
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return pids;
    PROCESSENTRY32W pe = {};
    pe.dwSize = sizeof(pe);
    for (BOOL ok = Process32FirstW(hSnap, &pe); ok; ok = Process32NextW(hSnap, &pe))
    {
        if (pe.th32ParentProcessID != m_pi.dwProcessId || pe.th32ProcessID == m_pi.dwProcessId)
            continue;
        // a process id can be used again: only processes younger than the program are its children
        HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pe.th32ProcessID);
        if (!h)
            continue;
        FILETIME ftCreate, ftExit, ftKernel, ftUser;
        if (GetProcessTimes(h, &ftCreate, &ftExit, &ftKernel, &ftUser) && Ticks(ftCreate) >= Ticks(m_ftStart))
            pids.push_back(pe.th32ProcessID);
        CloseHandle(h);
    }
    CloseHandle(hSnap);
    return pids;
}

// Children are ended first, while m_pi still holds the id they are found by. A second call returns
// at once because m_pi is cleared at the end.
void CTarnel::Stop()
{
    if (!m_pi.hProcess)
        return;
    for (DWORD pid : Children())
    {
        if (HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid))
        {
            TerminateProcess(h, 1);
            WaitForSingleObject(h, 5000);
            CloseHandle(h);
        }
    }
    if (Running() && m_hMain && IsWindow(m_hMain))
    {
        // the way a user ends it first; a program that does not end in time is killed
        PostMessageW(m_hMain, WM_CLOSE, 0, 0);
        // WM_CLOSE was posted, not sent, so a question the program asks on closing cannot hold up
        // the caller for longer than this wait.
        WaitForExit(5000);
    }
    if (Running())
    {
        TerminateProcess(m_pi.hProcess, 1);
        WaitForSingleObject(m_pi.hProcess, 5000);
    }
    CloseHandle(m_pi.hThread);
    CloseHandle(m_pi.hProcess);
    m_pi = PROCESS_INFORMATION();
    m_hMain = nullptr;
}

// "#32768" is the system's window class for menus. The result is null when no menu is open.
HWND CTarnel::FindPopupMenu() const
{
    return FindProcessWindow(m_pi.dwProcessId, L"#32768", nullptr);
}

HWND CTarnel::FindTopLevel(LPCWSTR caption) const
{
    return FindProcessWindow(m_pi.dwProcessId, nullptr, caption);
}

std::wstring CTarnel::ItemText(HTREEITEM hItem) const
{
    const size_t kChars = 1024;
    // The structure lies at the start of the block and the text right behind it. It has this
    // process's layout, so the driver and the program must have the same pointer size.
    CRemoteBuffer buf(m_pi.hProcess, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
    TVITEMW item = {};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = hItem;
    // The tree writes through this pointer, so it has to be an address in the program, not in the
    // driver.
    item.pszText = reinterpret_cast<LPWSTR>(buf.Address(sizeof(TVITEMW)));
    item.cchTextMax = kChars;
    std::wstring text(kChars, L'\0');
    if (!buf.Write(0, &item, sizeof(item)) ||
        !Send(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buf.Address())) ||
        !buf.Read(sizeof(TVITEMW), &text[0], kChars * sizeof(wchar_t)))
        return std::wstring();
    text.resize(wcsnlen(text.c_str(), kChars));
    return text;
}

// The item handle travels as a plain number, so no shared memory is needed.
HTREEITEM CTarnel::NextItem(HTREEITEM hItem, UINT code) const
{
    return reinterpret_cast<HTREEITEM>(Send(m_hTree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(hItem)));
}

// Lists what the tree holds at this moment; children inserted later need another call.
std::vector<HTREEITEM> CTarnel::ChildItems(HTREEITEM hItem) const
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM h = NextItem(hItem, TVGN_CHILD); h; h = NextItem(h, TVGN_NEXT))
        items.push_back(h);
    return items;
}

// The text must match exactly, including case. The first match wins, and null means there is none.
HTREEITEM CTarnel::FindChild(HTREEITEM hParent, const std::wstring& text) const
{
    for (HTREEITEM h : ChildItems(hParent))
        if (ItemText(h) == text)
            return h;
    return nullptr;
}

RECT CTarnel::ItemTextRect(HTREEITEM hItem) const
{
    // TVM_GETITEMRECT takes the item in the rectangle it fills
    CRemoteBuffer buf(m_pi.hProcess, sizeof(RECT));
    RECT rc = {};
    // TRUE asks for the text alone instead of the whole row. An item under a collapsed parent has
    // no rectangle, and the result is then empty.
    if (!buf.Write(0, &hItem, sizeof(hItem)) || !Send(m_hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buf.Address())) ||
        !buf.Read(0, &rc, sizeof(rc)))
        return RECT();
    MapWindowPoints(m_hTree, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Steps left from the text at mid-height and gives the middle of the button in screen coordinates.
// If points 40 down to 32 are on the button, last is 40, first is 32 and the answer is 36. Without
// a button, pt stays as it was.
bool CTarnel::ItemButton(HTREEITEM hItem, POINT& pt) const
{
    // the tree knows where it draws the button: ask it point by point left of the text
    RECT rc = ItemTextRect(hItem);
    POINT hit = { rc.left, (rc.top + rc.bottom) / 2 };
    ScreenToClient(m_hTree, &hit);
    CRemoteBuffer buf(m_pi.hProcess, sizeof(TVHITTESTINFO));
    int first = -1, last = -1;
    for (int x = hit.x; x >= 0; --x)
    {
        TVHITTESTINFO info = {};
        info.pt = POINT{ x, hit.y };
        if (!buf.Write(0, &info, sizeof(info)))
            return false;
        Send(m_hTree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(buf.Address()));
        buf.Read(0, &info, sizeof(info));
        bool onButton = info.hItem == hItem && (info.flags & TVHT_ONITEMBUTTON);
        if (onButton && last < 0)
            last = x;
        if (onButton)
            first = x;
        // The first point past the button ends the walk, saving a message for each point further
        // left.
        if (!onButton && last >= 0)
            break;
    }
    if (last < 0)
        return false;
    pt = POINT{ (first + last) / 2, hit.y };
    ClientToScreen(m_hTree, &pt);
    return true;
}

RECT CTarnel::LineRect(int nLine) const
{
    // the system copies the rectangle of this list-box message between the processes itself
    RECT rc = {};
    if (Send(m_hList, LB_GETITEMRECT, nLine, reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return RECT();
    MapWindowPoints(m_hList, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool CTarnel::FindHitTest(LRESULT code, POINT& pt) const
{
    // the caption's buttons lie in its top band, the sizing corner at the bottom right: only
    // those bands are asked, one message per point
    RECT rc = WindowRect(m_hMain);
    const int band = GetSystemMetrics(SM_CYCAPTION) + 4 * GetSystemMetrics(SM_CYFRAME) + 8;
    auto hit = [&](int x, int y) { return Send(m_hMain, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code; };
    for (int y = rc.top; y < rc.bottom; y += 2)
    {
        // Skips the middle of the window. With top 0, bottom 600 and a band of 50, rows 0 to 48
        // are asked, then y jumps from 50 to 550.
        if (y >= rc.top + band && y < rc.bottom - band)
            y = rc.bottom - band;
        for (int x = rc.right - 1; x >= std::max(rc.left, rc.right - 8 * band); x -= 2)
        {
            if (!hit(x, y))
                continue;
            // the middle of the run of points that answer the same
            int x2 = x;
            // The scan moves two pixels at a time from the right, so this point is at or next to
            // the run's right edge. From here single steps find the left and lower ends.
            while (x2 > rc.left && hit(x2 - 1, y))
                --x2;
            int y2 = y;
            while (y2 + 1 < rc.bottom && hit(x, y2 + 1))
                ++y2;
            pt = POINT{ (x + x2) / 2, (y + y2) / 2 };
            return true;
        }
    }
    return false;
}

namespace {

struct CUnionSearch
{
    DWORD pid;
    RECT rc;
};

// UnionRect ignores an empty rectangle, so the first window found sets the area and later ones
// widen it. Minimised windows are left out, as their position lies far off the screen.
BOOL CALLBACK AddVisibleWindow(HWND hWnd, LPARAM lParam)
{
    CUnionSearch* p = reinterpret_cast<CUnionSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid == p->pid && IsWindowVisible(hWnd) && !IsIconic(hWnd))
    {
        RECT rc = WindowRect(hWnd);
        UnionRect(&p->rc, &p->rc, &rc);
    }
    return TRUE;
}

bool WriteBitmap(const std::wstring& path, HDC hDC, HBITMAP hBitmap, int width, int height)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16.
    const DWORD stride = (width * 3 + 3) & ~3u;
    bih.biSizeImage = stride * height;
    std::vector<BYTE> pixels(bih.biSizeImage);
    // A bare header is enough here because 24-bit pixels have no colour table for GetDIBits to
    // fill in.
    if (!GetDIBits(hDC, hBitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS))
        return false;
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + bih.biSizeImage;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written;
    bool ok = WriteFile(h, &bfh, sizeof(bfh), &written, nullptr) && WriteFile(h, &bih, sizeof(bih), &written, nullptr) &&
              WriteFile(h, pixels.data(), bih.biSizeImage, &written, nullptr);
    CloseHandle(h);
    return ok;
}

} // namespace

// Does nothing unless TARNEL_E2E_SHOTS names a folder, so tests can call it at any point.
void CTarnel::Shot(const char* name) const
{
    wchar_t szFolder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"TARNEL_E2E_SHOTS", szFolder, MAX_PATH))
        return;
    static int s_nShot = 0;
    // an X server paints what it was told last: have every window paint itself anew first
    // twice, each followed by a pause: the program paints when its queue is empty, and the
    // display shows its windows' pictures a moment later
    for (int i = 0; i < 2; ++i)
    {
        RedrawWindow(m_hMain, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // An open menu is a top-level window of its own, which the redraw of the main window's
        // children does not reach.
        if (HWND hMenu = FindPopupMenu())
            RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        Sync();
        Sleep(300);
    }

    CUnionSearch search = { m_pi.dwProcessId, RECT() };
    EnumWindows(AddVisibleWindow, reinterpret_cast<LPARAM>(&search));
    RECT screen = { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    RECT rc;
    // With no visible window to show, the whole primary screen is taken instead.
    if (IsRectEmpty(&search.rc) || !IntersectRect(&rc, &search.rc, &screen))
        rc = screen;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;

    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    // CAPTUREBLT also takes in layered windows lying over the others.
    BitBlt(hMem, 0, 0, width, height, hScreen, rc.left, rc.top, SRCCOPY | CAPTUREBLT);
    // GetDIBits requires a bitmap that is not selected into a device context, so it is taken out
    // before WriteBitmap.
    SelectObject(hMem, hOld);

    // numbered in the order taken, so a folder listing reads as the journeys went
    wchar_t szNumber[16];
    wsprintfW(szNumber, L"%02d-", ++s_nShot);
    std::wstring path = std::wstring(szFolder) + L"\\" + szNumber;
    // Widened byte by byte, so names must be ASCII. "menu" as the third shot gives 03-menu.bmp.
    for (const char* p = name; *p; ++p)
        path += static_cast<wchar_t>(*p);
    path += L".bmp";
    WriteBitmap(path, hMem, hBitmap, width, height);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
}

// The pattern must format a floating-point number, as seq -f does: "f%04.0f.txt" gives f0000.txt,
// f0001.txt and so on up to count - 1. Both branches follow that numbering.
bool MakeEmptyFiles(const std::wstring& folder, const char* pattern, int count)
{
    if (UnderWine())
        return RunUnixScript(folder.c_str(), "seq -f " + ShellWord(pattern) + " 0 " + std::to_string(count - 1) +
                                                 " | xargs touch");
    for (int i = 0; i < count; ++i)
    {
        char szName[MAX_PATH];
        snprintf(szName, sizeof(szName), pattern, static_cast<double>(i));
        std::wstring path = folder + L"\\" + std::wstring(szName, szName + strlen(szName));
        // CREATE_NEW fails on a file that already exists, which ends the loop with false.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(h);
    }
    return true;
}

std::wstring ProcessCommandLine(DWORD pid)
{
    typedef NTSTATUS(NTAPI * QueryFn)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto pfnQuery = NtFunction<QueryFn>("NtQueryInformationProcess");
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!h || !pfnQuery)
        return std::wstring();
    std::wstring text;
    // the process's block, its parameters, and in them the command line it was given
    PROCESS_BASIC_INFORMATION pbi = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS params = {};
    // Each read supplies the address for the next one, so the chain stops at the first failure and
    // the text stays empty.
    if (pfnQuery(h, ProcessBasicInformation, &pbi, sizeof(pbi), nullptr) >= 0 &&
        ReadProcessMemory(h, pbi.PebBaseAddress, &peb, sizeof(peb), nullptr) &&
        ReadProcessMemory(h, peb.ProcessParameters, &params, sizeof(params), nullptr))
    {
        // Length counts bytes without a terminator: 24 bytes are 12 characters.
        text.resize(params.CommandLine.Length / sizeof(wchar_t));
        if (!ReadProcessMemory(h, params.CommandLine.Buffer, &text[0], params.CommandLine.Length, nullptr))
            text.clear();
    }
    CloseHandle(h);
    return text;
}

// Gives the file name without its folder, or an empty string when the process is no longer listed.
std::wstring ProcessImageName(DWORD pid)
{
    std::wstring name;
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return name;
    PROCESSENTRY32W pe = {};
    pe.dwSize = sizeof(pe);
    for (BOOL ok = Process32FirstW(hSnap, &pe); ok; ok = Process32NextW(hSnap, &pe))
        if (pe.th32ProcessID == pid)
            name = pe.szExeFile;
    CloseHandle(hSnap);
    return name;
}

// Drops the program's name and the blanks after it: "C:\a b\x.exe" in quotes followed by /n f
// leaves /n f. The rest is returned unchanged, with its own quotes.
std::wstring ArgumentsOf(const std::wstring& commandLine)
{
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"')
    {
        i = commandLine.find(L'"', 1);
        // With no closing quote the whole line counts as the program's name, and no arguments are
        // left.
        i = i == std::wstring::npos ? commandLine.size() : i + 1;
    }
    else
    {
        while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t')
            ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t'))
        ++i;
    return commandLine.substr(i);
}
