// The result list: its lines, the right-click that selects a line and opens the context
// menu, and the programs its commands start.
#include "tests/gui/panefixture.h"
#include "panes/systemprogram.h"
#include "res/resource.h"
#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

const int kShowFile = 0;
const int kNotepad = 1;
const int kDefault = 2;
const int kExplorer = 3;

using ResultList = PaneTest;

} // namespace

TEST_F(ResultList, LinesShowNameArrowFolderAndNoLineIsSelectedAfterARefresh)
{
    Folder(L"my docs");
    File(L"my docs\\Alpha.txt");
    File(L"my docs\\Photo 1.JPG");
    File(L"b.log");
    Open();
    EXPECT_TRUE(ListLines().empty()) << "nothing listed at start";

    SelectFolder(L"my docs");
    const std::wstring folder = PathOf(L"my docs").Str();
    std::vector<std::wstring> lines = ListLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{ L"Alpha.txt ==> " + folder, L"Photo 1.JPG ==> " + folder }));

    // each of them rebuilds the list
    const char* const refreshes[] = { "another folder selected", "a search", "the same search again" };
    for (const char* what : refreshes)
    {
        SCOPED_TRACE(what);
        ASSERT_FALSE(ListLines().empty());
        m_pViews->m_listResults.SetCurSel(static_cast<int>(ListLines().size()) - 1);
        ASSERT_GE(ListSelection(), 0);
        if (what == refreshes[0])
            SelectFolder(L"");
        else
        {
            SetKeyword(L"txt");
            ClickSearch();
        }
        EXPECT_EQ(ListSelection(), -1);
    }
    EXPECT_EQ(ListLines(), std::vector<std::wstring>{ L"alpha.txt ==> " + folder }) << "the search's hit, lower-cased";
}

TEST_F(ResultList, RightClickSelectsTheLineUnderTheCursorAndOpensTheMenu)
{
    for (LPCWSTR name : { L"one.txt", L"two.txt", L"three.txt" })
        File(name);
    Open();
    SelectFolder(L"");
    ASSERT_EQ(ListLines().size(), 3u);
    const int nHeight = static_cast<int>(m_pViews->m_listResults.SendMessage(LB_GETITEMHEIGHT, 0));

    struct Case
    {
        const char* what;
        int nLine;      // the line whose middle is clicked
        int yBelow;     // added to the point, in lines
        int nSelected;
    };
    const Case cases[] = {
        { "the middle line", 1, 0, 1 },
        { "the first line", 0, 0, 0 },
        { "the last line", 2, 0, 2 },
        { "below the last line", 2, 3, 2 },
    };
    CShellRecorder shell;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_pViews->m_listResults.SetCurSel(c.nSelected == 0 ? 2 : 0);
        const int nOpened = m_pViews->m_menu.nOpened;
        CPoint pt = LinePoint(c.nLine);
        pt.y += c.yBelow * nHeight;
        RightClickList(pt);
        EXPECT_EQ(ListSelection(), c.nSelected);
        EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1) << "the menu opened and was dismissed";
        CPoint ptScreen = pt;
        m_pViews->m_listResults.ClientToScreen(&ptScreen);
        EXPECT_EQ(CPoint(m_pViews->m_menu.rcShown.left, m_pViews->m_menu.rcShown.top), ptScreen)
            << "at the pointer, not at the selected line";
        EXPECT_EQ(m_pViews->m_menu.items, (std::vector<std::wstring>{ L"显示文件", L"记事本打开", L"默认程序打开", L"打开文件夹" }));
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(InContentMode());
}

TEST_F(ResultList, CommandsWithoutASelectedLineDoNothing)
{
    File(L"a.txt", "text");
    Open();
    CShellRecorder shell;
    // an empty list: the menu still opens, its commands find no line
    for (int nPosition : { kShowFile, kNotepad, kDefault, kExplorer })
    {
        const int nOpened = m_pViews->m_menu.nOpened;
        m_pViews->m_menu.Choose(nPosition);
        RightClickList(CPoint(10, 10));
        EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1);
    }
    // lines, but none selected after the refresh
    SelectFolder(L"");
    ASSERT_EQ(ListSelection(), -1);
    for (UINT nID : { ID_SHOW_FILE, ID_OPEN_NOTEPAD, ID_OPEN_DEFAULT, ID_OPEN_FOLDER })
    {
        m_pViews->PostMessage(WM_COMMAND, nID, 0);
        Pump();
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(InContentMode());
}

TEST_F(ResultList, ActionsStartTheirProgramWithTheQuotedPath)
{
    struct Case
    {
        LPCWSTR name;
        int nPosition;
        LPCWSTR file;        // null: nothing is started; "*" stands for the full path, "<notepad>" and
                             // "<explorer>" for the programs' own
        LPCWSTR parameters;  // null: none; "*" stands for the full path
    };
    const Case cases[] = {
        { L"NOTES.TXT", kNotepad, L"<notepad>", L"\"*\"" },
        { L".txt", kNotepad, L"<notepad>", L"\"*\"" },
        { L"notes.txt.bak", kNotepad, nullptr, nullptr },
        { L"txt", kNotepad, nullptr, nullptr },
        { L"photo, 1.JPG", kNotepad, nullptr, nullptr },
        { L"photo, 1.JPG", kDefault, L"*", nullptr },
        { L"NOTES.TXT", kDefault, L"*", nullptr },
        { L"photo, 1.JPG", kExplorer, L"<explorer>", L"/select,\"*\"" },
        { L"txt", kExplorer, L"<explorer>", L"/select,\"*\"" },
    };
    Folder(L"my docs");
    for (const Case& c : cases)
        File(CString(L"my docs\\") + c.name);
    Open();
    SelectFolder(L"my docs");

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " item " + std::to_string(c.nPosition));
        CShellRecorder shell;
        ChooseFromContextMenu(LineOf(c.name), c.nPosition);
        EXPECT_EQ(ListSelection(), LineOf(c.name));
        if (!c.file)
        {
            EXPECT_TRUE(shell.calls.empty());
            continue;
        }
        ASSERT_EQ(shell.calls.size(), 1u);
        const std::wstring full = PathOf(L"my docs").Str() + L"\\" + c.name;
        const std::pair<std::wstring, std::wstring> tokens[] = {
            { L"*", full }, { L"<notepad>", NotepadPath() }, { L"<explorer>", ExplorerPath() }
        };
        auto expand = [&](std::wstring s) {
            for (const auto& token : tokens)
            {
                size_t at = s.find(token.first);
                if (at != std::wstring::npos)
                    s.replace(at, token.first.size(), token.second);
            }
            return s;
        };
        const ShellCall& call = shell.calls[0];
        EXPECT_EQ(call.hwnd, dlg.m_hWnd) << "a box the shell shows belongs to the main window";
        EXPECT_EQ(call.operation, L"open");
        EXPECT_EQ(call.file, expand(c.file));
        EXPECT_EQ(call.parameters, c.parameters ? expand(c.parameters) : L"(none)");
        EXPECT_EQ(call.directory, L"(none)");
        EXPECT_EQ(call.nShow, SW_SHOW);
        EXPECT_EQ(call.cls, L"(none)") << "the program is chosen as ShellExecuteW chooses it";
    }
}

TEST_F(ResultList, PathWithAQuoteIsNeverHandedToNotepadOrExplorer)
{
    // no Windows file system holds such a name, but a foreign one may
    Open();
    const std::wstring folder = dir.Path().Str();
    Fill({ { L"say \"hi\".txt", folder } });
    const std::wstring full = folder + L"\\say \"hi\".txt";
    struct Case
    {
        int nPosition;
        bool bStarted;
    };
    for (const Case& c : { Case{ kNotepad, false }, Case{ kExplorer, false }, Case{ kDefault, true } })
    {
        SCOPED_TRACE(c.nPosition);
        CShellRecorder shell;
        ChooseFromContextMenu(0, c.nPosition);
        ASSERT_EQ(shell.calls.size(), c.bStarted ? 1u : 0u);
        if (c.bStarted)
        {
            EXPECT_EQ(shell.calls[0].file, full);
        }
    }
}

namespace {

// Has the shared Windows folder answered as another than the user's own while it exists, as
// on a terminal server.
class CSharedWindowsFolder
{
public:
    CSharedWindowsFolder() { g_pfnGetSystemWindowsDirectory = Answer; }
    ~CSharedWindowsFolder() { g_pfnGetSystemWindowsDirectory = ::GetSystemWindowsDirectoryW; }
    CSharedWindowsFolder(const CSharedWindowsFolder&) = delete;
    CSharedWindowsFolder& operator=(const CSharedWindowsFolder&) = delete;

private:
    static UINT WINAPI Answer(LPWSTR pszBuffer, UINT nSize)
    {
        const wchar_t kShared[] = L"D:\\Shared Windows";
        const UINT nLength = static_cast<UINT>(wcslen(kShared));
        if (nSize <= nLength)
            return nLength + 1;
        wcscpy(pszBuffer, kShared);
        return nLength;
    }
};

// The two calls as a pointer that is set before the program runs holds them: the program's own
// stub of each import. Read from memory, not folded into the import's target by the compiler.
GETSYSTEMWINDOWSDIRECTORYW_FN volatile s_pfnSharedFolderCall = ::GetSystemWindowsDirectoryW;
GETSYSTEMWINDOWSDIRECTORYW_FN volatile s_pfnOwnFolderCall = ::GetWindowsDirectoryW;

} // namespace

TEST_F(ResultList, ExplorerIsTheOneInTheSharedWindowsFolder)
{
    // GetWindowsDirectoryW would answer the user's own folder on a terminal server
    const GETSYSTEMWINDOWSDIRECTORYW_FN pfnShared = s_pfnSharedFolderCall, pfnOwn = s_pfnOwnFolderCall;
    EXPECT_EQ(g_pfnGetSystemWindowsDirectory, pfnShared);
    EXPECT_NE(g_pfnGetSystemWindowsDirectory, pfnOwn);
    File(L"a.txt");
    Open();
    SelectFolder(L"");
    CSharedWindowsFolder shared;
    CShellRecorder shell;
    ChooseFromContextMenu(LineOf(L"a.txt"), kExplorer);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, L"D:\\Shared Windows\\explorer.exe");
}

namespace {

// Has a window ask for a menu when the right button is released over its frame (a scroll bar),
// as Windows' DefWindowProc does and Wine's does not, while it exists: the request is sent during
// the release, with the click's point.
class CMenuRequestOnFrameClick
{
public:
    explicit CMenuRequestOnFrameClick(HWND hWnd) : m_hWnd(hWnd)
    {
        s_pfnOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    ~CMenuRequestOnFrameClick() { SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnOld)); }
    CMenuRequestOnFrameClick(const CMenuRequestOnFrameClick&) = delete;
    CMenuRequestOnFrameClick& operator=(const CMenuRequestOnFrameClick&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const LRESULT result = CallWindowProcW(s_pfnOld, hWnd, message, wParam, lParam);
        if (message == WM_NCRBUTTONUP)
            SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
        return result;
    }
    static WNDPROC s_pfnOld;
    HWND m_hWnd;
};
WNDPROC CMenuRequestOnFrameClick::s_pfnOld = nullptr;

} // namespace

TEST_F(ResultList, ARightClickOnTheListsScrollBarAtTheKeyboardsPointOpensNoListMenu)
{
    // the scroll bar's click asks for a menu through the system, at the click's point, which on
    // a screen left of and above the main one can be (-1, -1), the keyboard's
    File(L"f3.txt", "three\r\n");
    Open();
    std::vector<Record> records;
    for (int i = 0; i < 200; ++i)
        records.push_back({ L"f" + std::to_wstring(i) + L".txt", dir.Path().Str() });
    Fill(records);
    CListBox& list = m_pViews->m_listResults;
    ASSERT_TRUE(::GetWindowLongW(list.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    list.SetCurSel(3);
    CMenusOf stray(dlg.m_hWnd);
    const int nOpened = m_pViews->m_menu.nOpened;
    m_pViews->m_menu.Choose(kNotepad);
    CShellRecorder shell;
    CMenuRequestOnFrameClick request(list.m_hWnd);
    for (UINT message : { WM_NCRBUTTONDOWN, WM_NCRBUTTONUP })
    {
        MSG msg = {};
        msg.hwnd = list.m_hWnd;
        msg.message = message;
        msg.wParam = HTVSCROLL;
        msg.lParam = MAKELPARAM(-1, -1);
        msg.time = GetTickCount();
        msg.pt = CPoint(-1, -1);
        Deliver(msg);
    }
    m_pViews->m_menu.keys.clear();
    EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened) << "the list's menu opened for the selected line";
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(stray.Count(), 0);
    EXPECT_EQ(ListSelection(), 3);

    // the click is over: the keyboard's request (Shift+F10) opens the list's menu again
    m_pViews->m_menu.Choose(kNotepad);
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(-1, -1));
    Pump();
    m_pViews->m_menu.keys.clear();
    EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened + 1) << "the keyboard's menu no longer opens after a click on the scroll bar";
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].parameters, L"\"" + PathOf(L"f3.txt").Str() + L"\"");
}

TEST_F(ResultList, ARightClickInTheTextViewOrTheFindBoxOpensTheirOwnMenuNotTheLists)
{
    File(L"a.txt", "alpha\r\n");
    Open();
    SelectFolder(L"");
    ChooseFromContextMenu(LineOf(L"a.txt"), kShowFile);
    ASSERT_TRUE(InContentMode());
    CTabViews& v = *m_pViews;
    CShellRecorder shell;
    CMenusOf stray(dlg.m_hWnd);
    for (CEdit* pEdit : { &v.m_editContent, &v.m_editFind })
    {
        SCOPED_TRACE(pEdit == &v.m_editContent ? "the text view" : "the find box");
        CMenusOf own(pEdit->m_hWnd);
        const int nOpened = m_pViews->m_menu.nOpened;
        m_pViews->m_menu.Choose(kNotepad);
        for (UINT message : { WM_RBUTTONDOWN, WM_RBUTTONUP })
        {
            MSG msg = {};
            msg.hwnd = pEdit->m_hWnd;
            msg.message = message;
            msg.wParam = message == WM_RBUTTONDOWN ? MK_RBUTTON : 0;
            msg.lParam = MAKELPARAM(5, 5);
            msg.time = GetTickCount();
            msg.pt = CPoint(5, 5);
            pEdit->ClientToScreen(&msg.pt);
            Deliver(msg);
        }
        m_pViews->m_menu.keys.clear();
        EXPECT_EQ(m_pViews->m_menu.nOpened, nOpened) << "the list's menu opened";
        EXPECT_EQ(own.Count(), 1) << "the control's own menu";
        EXPECT_TRUE(InContentMode());
    }
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(stray.Count(), 0);
}
