/*
 * Puts test subclasses of both panes into the main dialog, sends real window messages and pumps
 * the queue, so that a test meets the panes as a user does. A menu holds its caller in a loop of
 * its own, so its keys are queued in a CMenuScript before the click that opens it; the pane's
 * WindowProc then has OnIdle read the menu and post them. The recorders put a stub behind a global
 * function pointer and find the live object through a static pointer, until their destructors
 * restore the real function. Open() comes before any helper that touches a pane, because m_pTree
 * and m_pViews are null until then.
 */
#include "tests/gui/panefixture.h"
#include "framework/msgloop.h"
#include "panes/handoverpath.h"
#include "panes/shellexecute.h"
#include "res/resource.h"
#include "tests/support/guitest.h"
#include <algorithm>
#include <ostream>

// Only queues keys, replacing those left from an earlier call; they are typed when a menu opens.
// Choose(2) queues Down, Down, Down, Return.
void CMenuScript::Choose(int nPosition)
{
    if (nPosition < 0)
    {
        keys.assign(1, VK_ESCAPE);
        return;
    }
    // the first Down selects the first item
    keys.assign(nPosition + 1, VK_DOWN);
    keys.push_back(VK_RETURN);
}

// Runs inside the menu's modal loop, once each time that loop goes idle. nOpened equals the number
// of menus as long as the keys posted here close the menu before it idles again.
void CMenuScript::OnIdle(HWND hMenuWnd)
{
    ++nOpened;
    items.clear();
    ::GetWindowRect(hMenuWnd, &rcShown);
    // The menu window itself tells which menu it shows. With a null answer the loop below is
    // skipped and items stays empty, but the keys are still posted.
    HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageW(hMenuWnd, MN_GETHMENU, 0, 0));
    for (int i = 0; hMenu && i < ::GetMenuItemCount(hMenu); ++i)
    {
        // Zeroed for each item, so an item without text, such as a separator, adds an empty string
        // and the indexes stay equal to the positions.
        wchar_t text[128] = {};
        ::GetMenuStringW(hMenu, i, text, 128, MF_BYPOSITION);
        items.push_back(text);
    }
    std::vector<WPARAM> typed;
    // Taking the keys out makes the script good for one menu: a second one without a new Choose()
    // gets Escape.
    typed.swap(keys);
    // a menu that nobody expected must still close, or the test would hang
    if (typed.empty())
        typed.push_back(VK_ESCAPE);
    // Posted, not sent: the menu's loop takes them from the queue after this handler has returned.
    for (WPARAM key : typed)
        ::PostMessageW(hMenuWnd, WM_KEYDOWN, key, 1);
}

LRESULT CTestTabTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The owner of an open menu is sent WM_ENTERIDLE, with the menu's window in lParam. The
    // message still goes on to the base class.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU)
        m_menu.OnIdle(reinterpret_cast<HWND>(lParam));
    return CTabTree::WindowProc(message, wParam, lParam);
}

LRESULT CTestTabViews::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU)
        m_menu.OnIdle(reinterpret_cast<HWND>(lParam));
    return CTabViews::WindowProc(message, wParam, lParam);
}

void PrintTo(const Record& r, std::ostream* os)
{
    *os << testing::PrintToString(r.name) << " in " << testing::PrintToString(r.folder);
}

namespace {
// The stub's signature has no room for a context, so it finds its recorder here. One recorder may
// live at a time, since a second would take over the pointer.
CShellRecorder* s_pRecorder = nullptr;

// A std::wstring must not be built from a null pointer. An empty argument stays empty, so a test
// can tell it from null.
std::wstring TextOrNone(LPCWSTR psz)
{
    return psz ? psz : L"(none)";
}

HINSTANCE WINAPI RecordShellExecute(HWND hwnd, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                                    LPCWSTR directory, INT nShow, LPCWSTR cls)
{
    // An empty std::function would throw when called, hence the test. If the callback throws, the
    // call is not added to calls.
    if (s_pRecorder->onCall)
        s_pRecorder->onCall();
    // The strings are copied, so the record outlives the caller's buffers.
    ShellCall call = { hwnd,  TextOrNone(operation), TextOrNone(file), TextOrNone(parameters), TextOrNone(directory),
                       nShow, TextOrNone(cls) };
    s_pRecorder->calls.push_back(call);
    // above 32 means success
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
} // namespace

CShellRecorder::CShellRecorder()
{
    s_pRecorder = this;
    g_pfnShellExecute = RecordShellExecute;
}

CShellRecorder::~CShellRecorder()
{
    // The real function goes back before the pointer is cleared, so the stub is never reachable
    // without a recorder.
    g_pfnShellExecute = ShellStart;
    s_pRecorder = nullptr;
}

// WH_CALLWNDPROC shows messages that are sent, as WM_ENTERIDLE is, before the window gets them.
// The hook covers the current thread only, so the watcher must be made on the thread that owns the
// window.
CMenusOf::CMenusOf(HWND hOwner) : m_hOwner(hOwner)
{
    // one hook for all that watch at once, so that each menu is counted once
    if (s_watching.empty())
        s_hHook = SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId());
    s_watching.push_back(this);
}

CMenusOf::~CMenusOf()
{
    s_watching.erase(std::find(s_watching.begin(), s_watching.end(), this));
    // The last watcher to go removes the hook; the next constructor finds the list empty and sets
    // a new one.
    if (s_watching.empty())
        UnhookWindowsHookEx(s_hHook);
}

LRESULT CALLBACK CMenusOf::Watch(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && p->message == WM_ENTERIDLE && p->wParam == MSGF_MENU)
    {
        for (CMenusOf* pWatch : s_watching)
        {
            if (p->hwnd != pWatch->m_hOwner)
                continue;
            ++pWatch->m_nCount;
            // Posted to the menu's window, so that its loop closes the menu once the hook has
            // returned.
            PostMessageW(reinterpret_cast<HWND>(p->lParam), WM_KEYDOWN, VK_ESCAPE, 1);
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The hook is set while this list has entries.
std::vector<CMenusOf*> CMenusOf::s_watching;
HHOOK CMenusOf::s_hHook = nullptr;

namespace {
CLongNamesOnly* s_pLongNames = nullptr;

DWORD WINAPI LongNameAsShort(LPCWSTR pszLong, LPWSTR pszShort, DWORD cchShort)
{
    ++s_pLongNames->nCalls;
    // The length without the null. For a path of 5 characters, a buffer of 5 gets the answer 6 and
    // is left untouched; a buffer of 6 is filled and the answer is 5.
    const DWORD n = lstrlenW(pszLong);
    // to a buffer too small the answer is the size needed, the terminating null included
    if (cchShort <= n)
        return n + 1;
    CopyMemory(pszShort, pszLong, (n + 1) * sizeof(wchar_t));
    return n;
}
} // namespace

CLongNamesOnly::CLongNamesOnly()
{
    s_pLongNames = this;
    g_pfnGetShortPathName = LongNameAsShort;
}

CLongNamesOnly::~CLongNamesOnly()
{
    g_pfnGetShortPathName = ::GetShortPathNameW;
    s_pLongNames = nullptr;
}

std::wstring NotepadPath()
{
    wchar_t szFolder[MAX_PATH] = {};
    GetSystemDirectoryW(szFolder, MAX_PATH);
    return std::wstring(szFolder) + L"\\notepad.exe";
}

std::wstring ExplorerPath()
{
    wchar_t szFolder[MAX_PATH] = {};
    // Unlike GetWindowsDirectoryW, this gives the shared Windows folder even where each terminal
    // server user has a private one.
    GetSystemWindowsDirectoryW(szFolder, MAX_PATH);
    return std::wstring(szFolder) + L"\\explorer.exe";
}

std::vector<std::wstring> Enumerate(const CString& folder, EntryKind kind)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    // A folder that can't be read gives an empty list, the same as an empty folder.
    HANDLE h = FindFirstFileW(folder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        bool bFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In a do loop, continue goes to the condition, so FindNextFileW still moves on to the
        // next entry.
        if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0)
            continue;
        // For a file bFolder is false, which equals (kind == kFoldersOnly) only when files are
        // wanted; for a folder it is the reverse.
        if (kind == kAllEntries || bFolder == (kind == kFoldersOnly))
            names.push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

const char* EncodingName(TextFileEncoding enc)
{
    // Indexed by the enum's value, so the order must follow TextFileEncoding.
    static const char* const kNames[] = { "Ansi936", "Utf8", "Utf16LE", "Utf16BE" };
    return kNames[enc];
}

std::string EncodeText(const std::wstring& text, TextFileEncoding enc)
{
    switch (enc)
    {
    // This encoding has no byte-order mark, so the text's bytes stand alone.
    case kAnsi936: return ToCodePage(text, 936);
    case kUtf8Bom: return "\xEF\xBB\xBF" + ToUtf8(text);
    case kUtf16LEBom: return "\xFF\xFE" + ToUtf16(text, false);
    case kUtf16BEBom: return "\xFE\xFF" + ToUtf16(text, true);
    }
    return std::string();
}

void PaneTest::Open()
{
    // the panes are created in the dialog's constructor; ours take their place before the windows exist
    dlg.m_pTabTree.reset(m_pTree = new CTestTabTree);
    // The dialog owns both panes; m_pTree and m_pViews only borrow them and must not be deleted.
    dlg.m_pTabViews.reset(m_pViews = new CTestTabViews);
    m_pTree->m_pMainDlg = &dlg;
    m_pViews->m_pMainDlg = &dlg;
    // Set before Create(), so that GetStartFolder() already answers with the fixture folder while
    // the windows are being made.
    m_pTree->m_strStart = dir.Path();
    // A failed ASSERT leaves Open() only; the test body goes on unless it checks for the failure
    // itself.
    ASSERT_TRUE(dlg.Create(IDD_TARNEL_DIALOG, nullptr));
    Pump();
}

void PaneTest::TearDown()
{
    // A test that never opened the dialog has no window to destroy.
    if (dlg.m_hWnd)
        dlg.DestroyWindow();
    Pump();
}

void PaneTest::Pump()
{
    MSG msg;
    // PeekMessageW returns at once when the queue is empty, so Pump() ends where a GetMessageW
    // loop would wait. Messages posted by the handlers meanwhile are run too.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (!AfxPreTranslateMessage(&msg, dlg.m_hWnd))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        AfxDeleteTempWindows();
    }
}

void PaneTest::Deliver(MSG msg)
{
    if (!AfxPreTranslateMessage(&msg, dlg.m_hWnd))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Pump();
}

// Walks down one name at a time: "a\\b" looks for "a" below the root, then "b" below that. A name
// that is missing, or not yet filled into the tree, makes hItem null and ends the walk with null.
HTREEITEM PaneTest::Item(LPCWSTR rel)
{
    HTREEITEM hItem = Root();
    std::wstring rest = rel;
    while (hItem && !rest.empty())
    {
        size_t slash = rest.find(L'\\');
        std::wstring name = rest.substr(0, slash);
        rest = slash == std::wstring::npos ? std::wstring() : rest.substr(slash + 1);
        HTREEITEM hChild = Tree().GetChildItem(hItem);
        while (hChild && Tree().GetItemText(hChild) != name.c_str())
            hChild = Tree().GetNextSiblingItem(hChild);
        hItem = hChild;
    }
    return hItem;
}

std::vector<std::wstring> PaneTest::ChildNames(HTREEITEM hItem)
{
    std::vector<std::wstring> names;
    for (HTREEITEM h = Tree().GetChildItem(hItem); h; h = Tree().GetNextSiblingItem(h))
        names.push_back(Tree().GetItemText(h).Str());
    return names;
}

bool PaneTest::IsExpanded(HTREEITEM hItem)
{
    // Masked once more, because the answer may carry state bits that were not asked for.
    return (Tree().SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

int PaneTest::VisibleCount()
{
    int n = 0;
    // Next visible means that all parents are expanded, whether or not the item is scrolled into
    // view. An expanded root with three collapsed children counts 4.
    for (HTREEITEM h = Tree().GetNextItem(nullptr, TVGN_ROOT); h; h = Tree().GetNextItem(h, TVGN_NEXTVISIBLE))
        ++n;
    return n;
}

void PaneTest::ExpandByKey(HTREEITEM hItem)
{
    // The tree applies the plus and minus keys to the selected item, so the selection has to come
    // first.
    Select(hItem);
    Tree().SendMessage(WM_KEYDOWN, VK_ADD, 1);
}

void PaneTest::CollapseByKey(HTREEITEM hItem)
{
    Select(hItem);
    Tree().SendMessage(WM_KEYDOWN, VK_SUBTRACT, 1);
}

void PaneTest::SelectFolder(LPCWSTR rel)
{
    HTREEITEM hItem = Item(rel);
    // Stops here for a missing item, since selecting null would clear the tree's selection.
    ASSERT_NE(hItem, nullptr) << "no tree item for " << testing::PrintToString(std::wstring(rel));
    Select(hItem);
}

namespace {
// A click in the middle of a menu button's arrow zone, which opens its menu.
void ClickArrow(CMFCMenuButton& btn)
{
    CRect rc;
    btn.GetClientRect(rc);
    // The arrow zone lies at the right edge: in a button 100 wide with a zone of 16, the click
    // lands at x = 92.
    LPARAM lParam = MAKELPARAM(rc.right - CMFCMenuButton::GetArrowZoneWidth() / 2, rc.Height() / 2);
    btn.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    btn.SendMessage(WM_LBUTTONUP, 0, lParam);
}
} // namespace

void PaneTest::ChooseSearchMenu(int nPosition)
{
    // Queued before the click, as the menu may open and close before ClickArrow() returns.
    m_pTree->m_menu.Choose(nPosition);
    ClickArrow(m_pTree->m_btnSearch);
    Pump();
}

void PaneTest::Search(LPCWSTR rel, LPCWSTR keyword, int nMode)
{
    // the tree reaches a folder only once its parent has been filled: open the way down
    Tree().Expand(Root(), TVE_EXPAND);
    std::wstring path = rel;
    // Expands the parents only: for "a\\b\\c" it opens "a", then "a\\b", while "c" is merely
    // selected.
    for (size_t slash = path.find(L'\\'); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
        Tree().Expand(Item(path.substr(0, slash).c_str()), TVE_EXPAND);
    SelectFolder(rel);
    SetKeyword(keyword);
    // The mode doubles as the menu position. When it is already set, the menu stays closed and its
    // script is not used.
    if (nMode != m_pTree->m_nSearchMode)
        ChooseSearchMenu(nMode);
    ClickSearch();
}

std::vector<Record> PaneTest::Store() const
{
    std::vector<Record> records;
    for (INT_PTR i = 0; i < dlg.m_arrFiles.GetSize(); ++i)
        records.push_back({ dlg.m_arrFiles.GetAt(i).m_strFileName.Str(), dlg.m_arrFiles.GetAt(i).m_strFilePath.Str() });
    return records;
}

std::vector<std::wstring> PaneTest::ListLines()
{
    std::vector<std::wstring> lines;
    CListBox& list = m_pViews->m_listResults;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CString line;
        list.GetText(i, line);
        lines.push_back(line.Str());
    }
    return lines;
}

void PaneTest::Fill(const std::vector<Record>& records)
{
    dlg.m_arrFiles.RemoveAll();
    for (const Record& r : records)
    {
        CFileAndPath rec(r.name.c_str(), r.folder.c_str());
        dlg.m_arrFiles.Add(rec);
    }
    // The store is changed directly, so the list has to be told to read it again.
    m_pViews->RefreshList();
}

void PaneTest::RightClickList(CPoint client)
{
    CListBox& list = m_pViews->m_listResults;
    MSG msg = {};
    msg.hwnd = list.m_hWnd;
    msg.message = WM_RBUTTONUP;
    msg.lParam = MAKELPARAM(client.x, client.y);
    msg.time = GetTickCount();
    msg.pt = client;
    // As in a queued message, pt is in screen coordinates while lParam keeps the client point.
    list.ClientToScreen(&msg.pt);
    Deliver(msg);
}

int PaneTest::LineOf(const std::wstring& name)
{
    std::vector<std::wstring> lines = ListLines();
    // The 5 is the length of " ==> ". For "a.txt" the first 10 characters are compared, so
    // "a.txt.bak" does not match. Of several lines with the same name the first is taken.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, name.size() + 5, name + L" ==> ") == 0)
            return static_cast<int>(i);
    ADD_FAILURE() << "no line for " << testing::PrintToString(name);
    return -1;
}

CPoint PaneTest::LinePoint(int nLine)
{
    // Stays zero if the list has no such line, which gives the point (5,0). A line from 32 to 48
    // gives y = 40.
    RECT rc = {};
    m_pViews->m_listResults.SendMessage(LB_GETITEMRECT, nLine, reinterpret_cast<LPARAM>(&rc));
    return CPoint(rc.left + 5, (rc.top + rc.bottom) / 2);
}

void PaneTest::ChooseFromContextMenu(int nLine, int nPosition)
{
    m_pViews->m_menu.Choose(nPosition);
    RightClickList(LinePoint(nLine));
}

void PaneTest::DoubleClickLine(int nLine)
{
    CListBox& list = m_pViews->m_listResults;
    CPoint pt = LinePoint(nLine);
    LPARAM lParam = MAKELPARAM(pt.x, pt.y);
    // the mouse messages of a double click, as the system sends them
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    list.SendMessage(WM_LBUTTONUP, 0, lParam);
    // Windows sends this in place of the second WM_LBUTTONDOWN.
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
    list.SendMessage(WM_LBUTTONUP, 0, lParam);
    Pump();
}

void PaneTest::ChooseOptionsMenu(int nPosition)
{
    m_pViews->m_menu.Choose(nPosition);
    ClickArrow(m_pViews->m_btnOptions);
    Pump();
}

std::wstring PaneTest::ContentText() const
{
    return WindowText(m_pViews->m_editContent.m_hWnd);
}

bool PaneTest::InContentMode()
{
    // IsWindowVisible also looks at the parents, so this is false while the dialog itself is
    // hidden.
    return m_pViews->m_editContent.IsWindowVisible() != FALSE;
}
