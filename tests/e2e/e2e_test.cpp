// The shipped tarnel.exe, started in a folder of its own and used with the mouse and the keyboard,
// one test per journey of a user. The program runs in its own process; this one only sends it
// input through the system and reads its windows back.
#include "tests/e2e/driver.h"
#include "tests/support/aboutversion.h"
#include "tests/support/association.h"
#include "tests/support/testfiles.h"
#include "tests/support/underwine.h"
#include <gtest/gtest.h>
#include <algorithm>

#ifndef TARNEL_EXE
#error "TARNEL_EXE names the tarnel.exe under test"
#endif

namespace {

std::wstring Widen(const char* s)
{
    std::wstring w;
    for (; *s; ++s)
        w += *s == '/' ? L'\\' : static_cast<wchar_t>(*s);
    return w;
}

std::string Narrow(const std::wstring& w)
{
    return ToUtf8(w);
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Readable lists in failure messages.
std::string Show(const std::vector<std::wstring>& v)
{
    std::string s;
    for (const std::wstring& w : v)
        s += "\n  " + Narrow(w);
    return s.empty() ? " (none)" : s;
}

bool IsEnabled(HWND h)
{
    return IsWindowEnabled(h) != FALSE;
}

bool IsVisible(HWND h)
{
    return IsWindowVisible(h) != FALSE;
}

// Ctrl+A is not a key every edit knows: Home, then Shift+End selects the line to be typed over.
void SelectLine()
{
    input::Key(VK_HOME);
    input::Chord(VK_SHIFT, VK_END);
}

// The keyword the searches below type; the files hold it in other cases.
const wchar_t kContentKeyword[] = L"SeArCh";

class Journey : public testing::Test
{
protected:
    void SetUp() override
    {
        MakeTree();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(CopyFileW(Widen(TARNEL_EXE).c_str(), Exe().c_str(), FALSE)) << "cannot copy " << TARNEL_EXE;
        ASSERT_TRUE(m_app.Start(Exe(), Environment())) << "tarnel did not start or did not come to the foreground";
    }

    void TearDown() override
    {
        m_app.Stop();
    }

    virtual std::vector<std::wstring> Environment() { return {}; }

    std::wstring Root() const { return static_cast<LPCWSTR>(m_dir.Path()); }
    std::wstring Exe() const { return Root() + L"\\tarnel.exe"; }
    std::wstring Path(const std::wstring& rel) const { return rel.empty() ? Root() : Root() + L"\\" + rel; }
    // A line of the result list: the name, " ==> " and the folder.
    std::wstring Line(const std::wstring& name, const std::wstring& folder) const { return name + L" ==> " + Path(folder); }

    // Files in every encoding the program reads; the content keyword appears in them in other cases
    // than typed, and in a file that is not .txt, where it must not count.
    void MakeTree()
    {
        MakeDir(Path(L"docs").c_str());
        MakeDir(Path(L"docs\\meeting notes").c_str());
        MakeDir(Path(L"docs\\报告").c_str());
        MakeDir(Path(L"photos").c_str());
        MakeDir(Path(L"photos\\2026 trip").c_str());
        MakeDir(Path(L"code").c_str());
        WriteBytes(Path(L"readme.txt").c_str(), "Read me first.\r\nThen read me again.\r\n");
        WriteBytes(Path(L"docs\\Plan.txt").c_str(), "Project plan\r\nThe Search starts at the selected folder.\r\n");
        WriteBytes(Path(L"docs\\todo.md").c_str(), "search for this in a file that is not text\r\n");
        WriteBytes(Path(L"docs\\meeting notes\\monday, week 1.txt").c_str(),
                   "\xEF\xBB\xBFMeeting, Monday\r\nWe agreed on the search keyword list.\r\n");
        WriteBytes(Path(L"docs\\报告\\周报 UTF-16LE.txt").c_str(), "\xFF\xFE" + ToUtf16(kWeekly, false));
        WriteBytes(Path(L"docs\\报告\\月报 UTF-16BE.txt").c_str(),
                   "\xFE\xFF" + ToUtf16(L"Monthly report\r\nKeywords in big-endian text are SEARCHED too.\r\n", true));
        // no mark: the program reads it in the ANSI code page, which it shares with this process
        WriteBytes(Path(L"docs\\报告\\年度总结 GBK.txt").c_str(), ToCodePage(L"年度总结\r\n关键字：sEARCH\r\n", CP_ACP));
        WriteBytes(Path(L"photos\\README.TXT").c_str(), "This folder holds holiday photos.\n");
        WriteBytes(Path(L"photos\\2026 trip\\beach.jpg").c_str(), "not really a picture\n");
        WriteBytes(Path(L"code\\notes.txt").c_str(), "Build notes\r\n");
        WriteBytes(Path(L"code\\Research Notes.LOG").c_str(), "no keyword inside\r\n");
    }

    // The content of the UTF-16 report, as the content view shows it: one CR LF after each line.
    static constexpr const wchar_t* kWeekly = L"周报\r\nWeekly report: the Search found every keyword.\r\n本周报告：搜索完成，报告已交。\r\n";

    HTREEITEM RootItem() const { return m_app.NextItem(nullptr, TVGN_ROOT); }

    void ClickItem(HTREEITEM hItem)
    {
        input::Click(Centre(m_app.ItemTextRect(hItem)));
    }

    // Selects the root folder with the mouse and waits for its files: the program and readme.txt.
    void SelectRoot()
    {
        ClickItem(RootItem());
        ASSERT_TRUE(WaitUntil([&] { return Sorted(ListLines(m_app.m_hList)) == RootListing(); }))
            << "root listing:" << Show(ListLines(m_app.m_hList));
    }
    std::vector<std::wstring> RootListing() const { return Sorted({ Line(L"readme.txt", L""), Line(L"tarnel.exe", L"") }); }

    // Clicks into the keyword box and types over what it holds.
    void TypeKeyword(const std::wstring& keyword)
    {
        input::Click(Centre(WindowRect(m_app.m_hKeyword)));
        SelectLine();
        input::Type(keyword);
        ASSERT_TRUE(WaitUntil([&] { return Text(m_app.m_hKeyword) == keyword; }))
            << "keyword box: " << Narrow(Text(m_app.m_hKeyword));
    }

    // The face of a menu button is left of its arrow zone; the arrow zone is at its right edge.
    static POINT Face(HWND hButton)
    {
        RECT rc = WindowRect(hButton);
        return POINT{ rc.left + 8, (rc.top + rc.bottom) / 2 };
    }
    static POINT Arrow(HWND hButton)
    {
        RECT rc = WindowRect(hButton);
        return POINT{ rc.right - 4, (rc.top + rc.bottom) / 2 };
    }

    // Opens a menu with a click and chooses its item at position nItem with the keyboard.
    void ChooseFromMenu(const std::function<void()>& open, int nItem)
    {
        open();
        ASSERT_TRUE(WaitUntil([&] { return m_app.FindPopupMenu() != nullptr; })) << "no menu opened";
        m_app.Shot("menu");
        for (int i = 0; i <= nItem; ++i)
            input::Key(VK_DOWN);
        input::Key(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return m_app.FindPopupMenu() == nullptr; })) << "the menu stayed open";
        // the chosen command runs after the menu has closed, in the same handler
        m_app.Sync();
    }

    void SetSearchMode(int nItem, const wchar_t* caption)
    {
        ChooseFromMenu([&] { input::Click(Arrow(m_app.m_hSearch)); }, nItem);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitUntil([&] { return Text(m_app.m_hSearch) == caption; }))
            << "caption: " << Narrow(Text(m_app.m_hSearch));
        // a search that the choice started by mistake would run in the same handler
        m_app.Sync();
    }

    void ClickSearchAndWait(const std::vector<std::wstring>& expected)
    {
        input::Click(Face(m_app.m_hSearch));
        ASSERT_TRUE(WaitUntil([&] { return Sorted(ListLines(m_app.m_hList)) == expected; }))
            << "result list:" << Show(ListLines(m_app.m_hList)) << "\nexpected:" << Show(expected)
            << "\nmenu open: " << (m_app.FindPopupMenu() != nullptr);
    }

    // Every .txt file that holds the keyword in any case, and the file whose name holds it,
    // stored under its lower-cased name.
    std::vector<std::wstring> ContentHits() const
    {
        return Sorted({
            Line(L"plan.txt", L"docs"),
            Line(L"monday, week 1.txt", L"docs\\meeting notes"),
            Line(L"周报 utf-16le.txt", L"docs\\报告"),
            Line(L"月报 utf-16be.txt", L"docs\\报告"),
            Line(L"年度总结 gbk.txt", L"docs\\报告"),
            Line(L"research notes.log", L"code"),
        });
    }

    // Selects the root and opens it with a click on its button.
    void SelectAndOpenRoot()
    {
        SelectRoot();
        ASSERT_FALSE(HasFatalFailure());
        POINT button;
        ASSERT_TRUE(m_app.ItemButton(RootItem(), button));
        input::Click(button);
        ASSERT_TRUE(WaitUntil([&] {
            return Send(m_app.m_hTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(RootItem()), TVIS_EXPANDED) != 0;
        })) << "the root did not open";
    }

    // From the start: the root selected and open, content mode, search.
    void SearchContentFromRoot()
    {
        SelectAndOpenRoot();
        ASSERT_FALSE(HasFatalFailure());
        TypeKeyword(kContentKeyword);
        ASSERT_FALSE(HasFatalFailure());
        SetSearchMode(1, L"搜索文件内容");
        ASSERT_FALSE(HasFatalFailure());
        ClickSearchAndWait(ContentHits());
    }

    int LineIndex(const std::wstring& line) const
    {
        std::vector<std::wstring> lines = ListLines(m_app.m_hList);
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    // Double-clicks a line and waits for the content view.
    void ShowLine(const std::wstring& line, const std::wstring& text)
    {
        int n = LineIndex(line);
        ASSERT_GE(n, 0) << Narrow(line) << " is not listed";
        input::DoubleClick(Centre(m_app.LineRect(n)));
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(m_app.m_hContent) && Text(m_app.m_hContent) == text; }))
            << "content view: " << Narrow(Text(m_app.m_hContent));
        m_app.Sync();
    }

    // Whether the main window shows the list (true) or the content view, with the buttons that go with it.
    void ExpectViewMode(bool list)
    {
        // the switch may still be under way in the handler that started it
        m_app.Sync();
        EXPECT_EQ(IsVisible(m_app.m_hList), list);
        EXPECT_EQ(IsVisible(m_app.m_hContent), !list);
        EXPECT_EQ(IsEnabled(m_app.m_hBtnList), !list);
        EXPECT_EQ(IsEnabled(m_app.m_hBtnContent), list);
        EXPECT_EQ(IsEnabled(m_app.m_hFind), !list);
        EXPECT_EQ(IsEnabled(m_app.m_hOptions), !list);
    }

    CTempDir m_dir;
    CTarnel m_app;
};

} // namespace

TEST_F(Journey, StartShowsTheFolderAsRootWithNothingSelectedOrListed)
{
    m_app.Shot("start");
    EXPECT_EQ(Text(m_app.m_hMain), L"tarnel");
    HTREEITEM hRoot = RootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_EQ(m_app.ItemText(hRoot), Root());
    EXPECT_EQ(m_app.NextItem(hRoot, TVGN_NEXT), nullptr) << "one root";
    EXPECT_EQ(m_app.NextItem(nullptr, TVGN_CARET), nullptr) << "nothing selected";
    EXPECT_EQ(Send(m_app.m_hTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hRoot), TVIS_EXPANDED), 0)
        << "the root is not expanded";
    EXPECT_EQ(Send(m_app.m_hList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(m_app.m_hKeyword), L"");
    EXPECT_EQ(Text(m_app.m_hSearch), L"搜索文件名");
    ExpectViewMode(true);
}

TEST_F(Journey, BrowseExpandsTheRootAndListsAFolderPickedWithTheMouse)
{
    HTREEITEM hRoot = RootItem();
    POINT button;
    ASSERT_TRUE(m_app.ItemButton(hRoot, button)) << "the root has no expand button";
    input::Click(button);
    ASSERT_TRUE(WaitUntil([&] {
        return Send(m_app.m_hTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hRoot), TVIS_EXPANDED) != 0;
    })) << "the root did not open";
    std::vector<std::wstring> folders;
    for (HTREEITEM h : m_app.ChildItems(hRoot))
        folders.push_back(m_app.ItemText(h));
    EXPECT_EQ(Sorted(folders), Sorted({ L"code", L"docs", L"photos" })) << Show(folders);

    // one level ahead: the folders just shown already hold their own subfolders
    HTREEITEM hDocs = m_app.FindChild(hRoot, L"docs");
    ASSERT_NE(hDocs, nullptr);
    std::vector<std::wstring> subfolders;
    for (HTREEITEM h : m_app.ChildItems(hDocs))
        subfolders.push_back(m_app.ItemText(h));
    EXPECT_EQ(Sorted(subfolders), Sorted({ L"meeting notes", L"报告" })) << Show(subfolders);

    ClickItem(hDocs);
    const std::vector<std::wstring> docs = Sorted({ Line(L"Plan.txt", L"docs"), Line(L"todo.md", L"docs") });
    ASSERT_TRUE(WaitUntil([&] { return Sorted(ListLines(m_app.m_hList)) == docs; }))
        << "listing of docs, its own files as named:" << Show(ListLines(m_app.m_hList));
    EXPECT_EQ(m_app.NextItem(nullptr, TVGN_CARET), hDocs);
    m_app.Shot("browse");

    HTREEITEM hReports = m_app.FindChild(hDocs, L"报告");
    POINT docsButton;
    ASSERT_TRUE(m_app.ItemButton(hDocs, docsButton));
    input::Click(docsButton);
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(m_app.m_hTree) && m_app.ItemTextRect(hReports).bottom > 0; }));
    ClickItem(hReports);
    const std::vector<std::wstring> reports = Sorted({ Line(L"周报 UTF-16LE.txt", L"docs\\报告"),
                                                       Line(L"月报 UTF-16BE.txt", L"docs\\报告"),
                                                       Line(L"年度总结 GBK.txt", L"docs\\报告") });
    ASSERT_TRUE(WaitUntil([&] { return Sorted(ListLines(m_app.m_hList)) == reports; }))
        << "listing of a folder with a Chinese name:" << Show(ListLines(m_app.m_hList));
}

TEST_F(Journey, SearchByNameFindsTypedKeywordInNamesBelowTheSelectedFolder)
{
    SelectRoot();
    ASSERT_FALSE(HasFatalFailure());
    TypeKeyword(L"Notes");
    ASSERT_FALSE(HasFatalFailure());
    // names only, whatever the case; the folder "meeting notes" is no hit and neither is its file
    ClickSearchAndWait(Sorted({ Line(L"notes.txt", L"code"), Line(L"research notes.log", L"code") }));
    m_app.Shot("search-name");
    EXPECT_EQ(Text(m_app.m_hSearch), L"搜索文件名");
    EXPECT_EQ(Text(m_app.m_hKeyword), L"Notes") << "the box keeps what was typed";
}

TEST_F(Journey, SearchByContentIsChosenFromTheMenuAndFindsEveryEncoding)
{
    SelectAndOpenRoot();
    ASSERT_FALSE(HasFatalFailure());
    TypeKeyword(kContentKeyword);
    ASSERT_FALSE(HasFatalFailure());
    SetSearchMode(1, L"搜索文件内容");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Sorted(ListLines(m_app.m_hList)), RootListing()) << "choosing the mode runs no search";

    ClickSearchAndWait(ContentHits());
    m_app.Shot("content-search-results");

    // back to names: the same keyword then finds no file
    SetSearchMode(0, L"搜索文件名");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Sorted(ListLines(m_app.m_hList)), ContentHits());
    ClickSearchAndWait(Sorted({ Line(L"research notes.log", L"code") }));
}




TEST_F(Journey, ReadShowsATextHitAndStepsThroughAWordWithTheOptionsButton)
{
    SearchContentFromRoot();
    ASSERT_FALSE(HasFatalFailure());
    const std::wstring line = Line(L"周报 utf-16le.txt", L"docs\\报告");
    const int nLine = LineIndex(line);
    ShowLine(line, kWeekly);
    ASSERT_FALSE(HasFatalFailure());
    ExpectViewMode(false);
    m_app.Shot("content-view");

    // the word twice in the text, and once more inside another word that must not count
    const std::wstring word = L"报告";
    const std::wstring text = kWeekly;
    const DWORD first = text.find(word), second = text.find(word, first + 1);
    ASSERT_NE(second, std::wstring::npos);
    input::Click(Centre(WindowRect(m_app.m_hFind)));
    input::Type(word);
    ASSERT_TRUE(WaitUntil([&] { return Text(m_app.m_hFind) == word; })) << Narrow(Text(m_app.m_hFind));

    auto at = [&](DWORD pos) { return static_cast<DWORD>(MAKELONG(pos, pos + word.size())); };
    struct Step
    {
        const char* what;
        int nMenuItem;   // -1: a click on the face
        DWORD start;     // where the selection is afterwards
    };
    const Step steps[] = {
        { "the face finds the first", -1, first },
        { "查找下一处 finds the next", 1, second },
        { "查找下一处 after the last keeps the selection", 1, second },
        { "then the search starts over", -1, first },
        { "查         找 starts at the top", 0, first },
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // a face click changes the selection in every step it takes here; a menu command has run
        // once the menu has closed
        if (step.nMenuItem < 0)
            input::Click(Face(m_app.m_hOptions));
        else
            ChooseFromMenu([&] { input::Click(Arrow(m_app.m_hOptions)); }, step.nMenuItem);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitUntil([&] { return EditSelection(m_app.m_hContent) == at(step.start); }))
            << "selection " << LOWORD(EditSelection(m_app.m_hContent)) << "-" << HIWORD(EditSelection(m_app.m_hContent));
    }
    m_app.Shot("find");

    input::Click(Centre(WindowRect(m_app.m_hBtnList)));
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(m_app.m_hList); }));
    ExpectViewMode(true);
    EXPECT_EQ(Send(m_app.m_hList, LB_GETCURSEL), nLine) << "the list keeps its selection";
    EXPECT_EQ(Sorted(ListLines(m_app.m_hList)), ContentHits());
}

namespace {

// Puts the logging stand-in in place of the system's Notepad while it exists; a Notepad left
// replaced by a run that died is put back first. Wine starts the program in system32 only when
// told to prefer it to its own, which its DLL overrides in the registry say for every process.
class CNotepadStandIn
{
public:
    CNotepadStandIn()
    {
        wchar_t szSystem[MAX_PATH] = {};
        GetSystemDirectoryW(szSystem, MAX_PATH);
        m_strNotepad = std::wstring(szSystem) + L"\\notepad.exe";
        m_strBackup = m_strNotepad + L".tarnel-e2e";
        if (GetFileAttributesW(m_strBackup.c_str()) != INVALID_FILE_ATTRIBUTES)
            CopyFileW(m_strBackup.c_str(), m_strNotepad.c_str(), FALSE);
        m_bInstalled = CopyFileW(m_strNotepad.c_str(), m_strBackup.c_str(), FALSE) &&
                       CopyFileW(Widen(TARNEL_NOTEPAD_STAND_IN).c_str(), m_strNotepad.c_str(), FALSE);
        const wchar_t szNative[] = L"native";
        m_bInstalled = m_bInstalled && RegSetKeyValueW(HKEY_CURRENT_USER, kOverrides, L"notepad.exe", REG_SZ, szNative,
                                                       sizeof(szNative)) == ERROR_SUCCESS;
    }
    ~CNotepadStandIn()
    {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kOverrides, L"notepad.exe");
        if (CopyFileW(m_strBackup.c_str(), m_strNotepad.c_str(), FALSE))
            DeleteFileW(m_strBackup.c_str());
    }
    static constexpr const wchar_t* kOverrides = L"Software\\Wine\\DllOverrides";
    bool m_bInstalled;

private:
    std::wstring m_strNotepad, m_strBackup;
};

std::vector<std::wstring> ReadLog(const std::wstring& path)
{
    std::vector<std::wstring> lines;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lines;
    std::wstring text(GetFileSize(h, nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    ReadFile(h, &text[0], static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(h);
    text.resize(read / sizeof(wchar_t));
    for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::wstring RegistryText(HKEY hRoot, const std::wstring& key)
{
    wchar_t szValue[1024] = {};
    DWORD cb = sizeof(szValue);
    // an expandable value comes back expanded
    if (RegGetValueW(hRoot, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, szValue, &cb) != ERROR_SUCCESS)
        return std::wstring();
    return szValue;
}

// The command line that opening a .txt file with its associated program gives, for this path.
std::wstring TxtOpenCommand(const std::wstring& path)
{
    std::wstring type = RegistryText(HKEY_CLASSES_ROOT, L".txt");
    std::wstring command = RegistryText(HKEY_CLASSES_ROOT, type + L"\\shell\\open\\command");
    size_t at = command.find(L"%1");
    return at == std::wstring::npos ? std::wstring() : command.replace(at, 2, path);
}

bool EndsWithNoCase(std::wstring text, const std::wstring& tail)
{
    if (!text.empty() && text.back() == L'"')
        text.pop_back();
    return text.size() >= tail.size() && _wcsicmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

std::wstring ProgramOf(const std::wstring& commandLine)
{
    std::wstring program = commandLine.substr(0, commandLine.size() - ArgumentsOf(commandLine).size());
    while (!program.empty() && program.back() == L' ')
        program.pop_back();
    return program;
}

class ActJourney : public Journey
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.m_bInstalled) << "cannot replace Notepad";
        Journey::SetUp();
    }
    // the stand-in inherits it from the program
    std::vector<std::wstring> Environment() override { return { L"TARNEL_E2E_NOTEPAD_LOG=" + Log() }; }
    std::wstring Log() const { return static_cast<LPCWSTR>(m_logDir / L"notepad.log"); }

    // Right-clicks the line and chooses the item of the list's menu at that position.
    void Act(int nLine, int nItem)
    {
        ChooseFromMenu([&] { input::RightClick(Centre(m_app.LineRect(nLine))); }, nItem);
    }

    // a name with spaces and a comma, in a folder with a space
    static constexpr const wchar_t* kMeetingNotes = L"monday, week 1.txt";
    static constexpr const wchar_t* kMeetingNotesFolder = L"docs\\meeting notes";
    std::wstring MeetingNotesPath() const { return Path(std::wstring(kMeetingNotesFolder) + L"\\" + kMeetingNotes); }

    CTempDir m_logDir;
    CNotepadStandIn m_standIn;
};

} // namespace

TEST_F(ActJourney, ActStartsNotepadAndTheAssociatedProgramWithTheExactPath)
{
    SearchContentFromRoot();
    ASSERT_FALSE(HasFatalFailure());
    const int nLine = LineIndex(Line(kMeetingNotes, kMeetingNotesFolder));
    ASSERT_GE(nLine, 0);

    Act(nLine, 1);   // 记事本打开
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Send(m_app.m_hList, LB_GETCURSEL), nLine) << "the right-click selects its line";
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 1; })) << "Notepad did not start";
    std::wstring notepad = ReadLog(Log())[0];
    EXPECT_TRUE(EndsWithNoCase(ProgramOf(notepad), L"notepad.exe")) << Narrow(notepad);
    EXPECT_EQ(ArgumentsOf(notepad), L"\"" + MeetingNotesPath() + L"\"") << Narrow(notepad);

    Act(nLine, 2);   // 默认程序打开: Notepad again, through the .txt association
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 2; })) << "the associated program did not start";
    std::wstring associated = ReadLog(Log())[1];
    const std::wstring expected = TxtOpenCommand(MeetingNotesPath());
    ASSERT_FALSE(expected.empty()) << "no open command for .txt files";
    EXPECT_EQ(ArgumentsOf(associated), ArgumentsOf(expected)) << Narrow(associated);
    EXPECT_TRUE(EndsWithNoCase(ProgramOf(associated), L"notepad.exe")) << Narrow(associated);
    m_app.Shot("act");
}

// Apart from the journey above: it reads Explorer's command line from Explorer's memory, which
// not every Wine lets another process read.
TEST_F(ActJourney, ActOpensExplorerWithTheExactPathSelected)
{
    SearchContentFromRoot();
    ASSERT_FALSE(HasFatalFailure());
    const int nLine = LineIndex(Line(kMeetingNotes, kMeetingNotesFolder));
    ASSERT_GE(nLine, 0);

    Act(nLine, 3);   // 打开文件夹
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Send(m_app.m_hList, LB_GETCURSEL), nLine) << "the right-click selects its line";
    DWORD explorer = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (DWORD pid : m_app.Children())
            if (_wcsicmp(ProcessImageName(pid).c_str(), L"explorer.exe") == 0)
                explorer = pid;
        return explorer != 0;
    })) << "Explorer did not start";
    std::wstring commandLine = ProcessCommandLine(explorer);
    EXPECT_EQ(ArgumentsOf(commandLine), L"/select,\"" + MeetingNotesPath() + L"\"") << Narrow(commandLine);
    m_app.Shot("explorer");
}

namespace {

// A folder whose name ends in a dot beside its twin without the dot, made on the Unix side: a
// plain path to a file in the first reaches the file of the same name in the second.
class OddNameJourney : public ActJourney
{
protected:
    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "such names are made on the Unix side under Wine";
        // made before the program starts, which lists its folder's subfolders once
        ASSERT_TRUE(RunUnixScript(Root().c_str(), "mkdir data. data\n"
                                                  "printf 'text of data-dot' > data./notes.txt\n"
                                                  "printf 'text of data' > data/notes.txt"));
        ActJourney::SetUp();
    }
    void TearDown() override
    {
        ActJourney::TearDown();
        // no plain path reaches it to remove it
        RunUnixScript(Root().c_str(), "rm -rf -- data.");
    }
};

} // namespace

TEST_F(OddNameJourney, NotepadGetsAPathThatOpensTheListedFileNotItsTwin)
{
    SelectAndOpenRoot();
    ASSERT_FALSE(HasFatalFailure());
    HTREEITEM hDataDot = m_app.FindChild(RootItem(), L"data.");
    ASSERT_NE(hDataDot, nullptr);
    ClickItem(hDataDot);
    const std::vector<std::wstring> listing = { Line(L"notes.txt", L"data.") };
    ASSERT_TRUE(WaitUntil([&] { return ListLines(m_app.m_hList) == listing; }))
        << "listing of data.:" << Show(ListLines(m_app.m_hList));

    Act(0, 1);   // 记事本打开
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 1; })) << "Notepad did not start";
    const std::wstring notepad = ReadLog(Log())[0];
    EXPECT_TRUE(EndsWithNoCase(ProgramOf(notepad), L"notepad.exe")) << Narrow(notepad);
    const std::wstring argument = ArgumentsOf(notepad);
    ASSERT_GE(argument.size(), 2u);
    ASSERT_TRUE(argument.front() == L'"' && argument.back() == L'"') << Narrow(notepad);
    const std::wstring path = argument.substr(1, argument.size() - 2);
    // as Notepad opens it
    EXPECT_EQ(ReadAsWritten(path.c_str()), "text of data-dot") << Narrow(path);
    m_app.Shot("odd-name");
}

namespace {

// A file so deep that even after the short form of its folder its path passes 260 characters,
// with an extension of four letters or more that a program of the test's own opens: only the
// short form of its whole path reaches it, and that keeps three letters of the extension
// (".TXT", which Notepad would open).
class OwnProgramJourney : public ActJourney
{
protected:
    void SetUp() override
    {
        // made before the program starts, which lists its folder's subfolders once
        std::wstring rel = kSegment;
        for (;;)
        {
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + Path(rel)).c_str(), nullptr));
            if (Path(rel).size() >= 300)
                break;
            rel += std::wstring(L"\\") + kSegment;
        }
        m_folder = rel;
        WriteBytes((L"\\\\?\\" + Path(rel) + L"\\" + Name()).c_str(), kText);
        // the stand-in logs how it was started; the mark tells this program from Notepad
        ASSERT_TRUE(m_program.m_bMade) << "cannot register the program of .txtdoc";
        ActJourney::SetUp();
    }

    static std::wstring Name() { return L"deep report " + std::wstring(220, L'r') + L".txtdoc"; }
    static std::wstring Command() { return L"\"" + NotepadPath() + L"\" /txtdoc-program \"%1\""; }
    static std::wstring NotepadPath()
    {
        wchar_t szSystem[MAX_PATH] = {};
        GetSystemDirectoryW(szSystem, MAX_PATH);
        return std::wstring(szSystem) + L"\\notepad.exe";
    }

    static constexpr const wchar_t* kSegment = L"a-folder-with-a-name-of-forty-characters";
    static constexpr const char* kText = "the text of the deep report";
    std::wstring m_folder;
    CTestAssociation m_program{ L".txtdoc", Command() };
};

} // namespace

TEST_F(OwnProgramJourney, ADeepFileIsOpenedWithTheProgramOfItsOwnExtension)
{
    SelectRoot();
    ASSERT_FALSE(HasFatalFailure());
    TypeKeyword(L"deep report");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::wstring> hit = { Line(Name(), m_folder) };
    ClickSearchAndWait(hit);
    ASSERT_FALSE(HasFatalFailure());

    Act(0, 2);   // 默认程序打开
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 1; })) << "no program started";
    const std::wstring started = ReadLog(Log())[0];
    EXPECT_TRUE(EndsWithNoCase(ProgramOf(started), L"notepad.exe")) << Narrow(started);
    const std::wstring arguments = ArgumentsOf(started), head = L"/txtdoc-program \"";
    ASSERT_EQ(arguments.compare(0, head.size(), head), 0) << "not the program of .txtdoc: " << Narrow(started);
    ASSERT_EQ(arguments.back(), L'"') << Narrow(started);
    const std::wstring path = arguments.substr(head.size(), arguments.size() - head.size() - 1);
    EXPECT_LT(path.size(), static_cast<size_t>(MAX_PATH)) << Narrow(path);
    EXPECT_TRUE(EndsWithNoCase(path, L".TXT")) << "a short form of the whole path: " << Narrow(path);
    // as the program opens it
    EXPECT_EQ(ReadAsWritten(path.c_str()), kText) << Narrow(path);
    m_app.Shot("own-program");
}

namespace {

// The control of the program that has the keyboard focus.
HWND FocusOf(const CTarnel& app)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(app.m_hMain, nullptr), &info) ? info.hwndFocus : nullptr;
}

} // namespace

TEST_F(ActJourney, KeyboardTabsToTheListPicksALineWithTheArrowsAndOpensItInNotepadByShiftF10)
{
    SelectRoot();
    ASSERT_FALSE(HasFatalFailure());
    input::Click(Centre(WindowRect(m_app.m_hKeyword)));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(m_app) == m_app.m_hKeyword; }));
    // the tree, the search button, 内容, the list
    for (int i = 0; i < 4; ++i)
        input::Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(m_app) == m_app.m_hList; }))
        << "Tab did not reach the list; the focus is on control " << GetDlgCtrlID(FocusOf(m_app));

    const int nLine = LineIndex(Line(L"readme.txt", L""));
    ASSERT_GE(nLine, 0);
    input::Key(VK_HOME);
    for (int i = 0; i < nLine; ++i)
        input::Key(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return Send(m_app.m_hList, LB_GETCURSEL) == nLine; }))
        << "selected: " << Send(m_app.m_hList, LB_GETCURSEL);
    m_app.Shot("keyboard-line");

    ChooseFromMenu([&] { input::Chord(VK_SHIFT, VK_F10); }, 1);   // 记事本打开
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 1; })) << "Notepad did not start";
    const std::wstring notepad = ReadLog(Log())[0];
    EXPECT_TRUE(EndsWithNoCase(ProgramOf(notepad), L"notepad.exe")) << Narrow(notepad);
    EXPECT_EQ(ArgumentsOf(notepad), L"\"" + Path(L"readme.txt") + L"\"") << Narrow(notepad);

    // no other menu took the keyboard after the list's: the arrows move the selection again
    const int nOther = nLine == 0 ? 1 : 0;
    input::Key(nLine == 0 ? VK_DOWN : VK_UP);
    EXPECT_TRUE(WaitUntil([&] { return Send(m_app.m_hList, LB_GETCURSEL) == nOther; }))
        << "selected: " << Send(m_app.m_hList, LB_GETCURSEL);
    EXPECT_EQ(ReadLog(Log()).size(), 1u);
}

namespace {

// A folder of more files than a 16-bit line number can count, all of them text files.
class LongListJourney : public ActJourney
{
protected:
    static const int kLines = 70000;

    void SetUp() override
    {
        MakeDir(Path(L"many").c_str());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(MakeEmptyFiles(Path(L"many"), "f%05g.txt", kLines));
        ActJourney::SetUp();
    }

    // What a line shows, read from the program's list.
    std::wstring LineText(int nLine) const
    {
        std::wstring text(static_cast<size_t>(Send(m_app.m_hList, LB_GETTEXTLEN, nLine)) + 1, L'\0');
        text.resize(static_cast<size_t>(Send(m_app.m_hList, LB_GETTEXT, nLine, reinterpret_cast<LPARAM>(&text[0]))));
        return text;
    }
    // The full path of the file a line shows: the folder after the arrow, a backslash, the name before it.
    std::wstring PathShownBy(int nLine) const
    {
        const std::wstring text = LineText(nLine);
        const size_t arrow = text.find(L" ==> ");
        return arrow == std::wstring::npos ? std::wstring() : text.substr(arrow + 5) + L"\\" + text.substr(0, arrow);
    }
};

} // namespace

TEST_F(LongListJourney, RightClickOnTheLastOfSeventyThousandLinesActsOnItsFile)
{
    SelectAndOpenRoot();
    ASSERT_FALSE(HasFatalFailure());
    HTREEITEM hMany = m_app.FindChild(RootItem(), L"many");
    ASSERT_NE(hMany, nullptr);
    ClickItem(hMany);
    ASSERT_TRUE(WaitUntil([&] { return Send(m_app.m_hList, LB_GETCOUNT) == kLines; }, 60000))
        << Send(m_app.m_hList, LB_GETCOUNT) << " lines";

    // to the end with the keys, then a line up: the right-click must move the selection
    input::Click(Centre(m_app.LineRect(0)));
    input::Key(VK_END);
    input::Key(VK_UP);
    ASSERT_TRUE(WaitUntil([&] { return Send(m_app.m_hList, LB_GETCURSEL) == kLines - 2; }))
        << "selected: " << Send(m_app.m_hList, LB_GETCURSEL);
    m_app.Sync();
    RECT shown;
    const RECT last = m_app.LineRect(kLines - 1);
    const RECT list = WindowRect(m_app.m_hList);
    ASSERT_TRUE(IntersectRect(&shown, &last, &list) && EqualRect(&shown, &last)) << "the last line is in sight";
    m_app.Shot("long-list");

    Act(kLines - 1, 1);   // 记事本打开
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Send(m_app.m_hList, LB_GETCURSEL), kLines - 1) << "the right-click selects the line under the cursor";
    ASSERT_TRUE(WaitUntil([&] { return ReadLog(Log()).size() == 1; })) << "Notepad did not start";
    const std::wstring notepad = ReadLog(Log())[0];
    EXPECT_EQ(ArgumentsOf(notepad), L"\"" + PathShownBy(kLines - 1) + L"\"") << Narrow(notepad);
}

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// Where the layout puts everything for the bar's current place, in the main window's client coordinates.
void ExpectLayoutFollowsBar(const CTarnel& app, const char* when)
{
    SCOPED_TRACE(when);
    RECT client;
    GetClientRect(app.m_hMain, &client);
    const int W = client.right, H = client.bottom;
    const RECT bar = RectInParent(app.m_hSplitter), left = RectInParent(app.m_hTreeGroup);
    const RECT right = RectInParent(app.m_hViewsGroup);
    const RECT treePane = RectInParent(app.m_hTreePane), viewsPane = RectInParent(app.m_hViewsPane);
    const int g = left.left, L = bar.left - 1 - g;
    EXPECT_EQ(bar.right - bar.left, 4) << "a dragged bar is 4 wide";
    EXPECT_EQ(bar.bottom - bar.top, H - 17);
    EXPECT_EQ(left.right, bar.left - 1);
    EXPECT_EQ(left.bottom - left.top, H - 10);
    EXPECT_EQ(right.left, bar.right + 1);
    EXPECT_EQ(right.right - right.left, std::max(0, W - L - 10));
    EXPECT_EQ(treePane.left, left.left + 5);
    EXPECT_EQ(treePane.right, std::max(treePane.left, left.right - 5));
    EXPECT_EQ(viewsPane.left, right.left + 5);
    EXPECT_EQ(viewsPane.right, std::max(viewsPane.left, right.right - 5));
    EXPECT_EQ(viewsPane.bottom, right.bottom - 5);
    // the tree and the list reach their panes' bottom-right corners
    const RECT tree = RectInParent(app.m_hTree), list = RectInParent(app.m_hList);
    EXPECT_EQ(tree.right, std::max(tree.left, treePane.right - treePane.left));
    EXPECT_EQ(tree.bottom, treePane.bottom - treePane.top);
    EXPECT_EQ(list.right, std::max(list.left, viewsPane.right - viewsPane.left));
    EXPECT_EQ(list.bottom, viewsPane.bottom - viewsPane.top);
    EXPECT_TRUE(SameRect(list, RectInParent(app.m_hContent))) << "the content view covers the list";
}

} // namespace

TEST_F(Journey, ArrangeDragsTheBarToBothLimitsResizesMinimisesAndRestores)
{
    const RECT window = WindowRect(m_app.m_hMain);
    const RECT bar = WindowRect(m_app.m_hSplitter);
    const RECT treePane = WindowRect(m_app.m_hTreePane);
    const POINT grip = Centre(bar);
    const int screenRight = GetSystemMetrics(SM_CXSCREEN) - 1;

    // while the button is held only the bar moves, kept 30 from the left edge and 34 from the right
    input::MoveTo(POINT{ grip.x, grip.y + 1 });
    input::Press(grip);
    input::MoveTo(POINT{ 0, grip.y });
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(m_app.m_hSplitter).left == window.left + 30; }))
        << "bar at " << WindowRect(m_app.m_hSplitter).left << ", window at " << window.left;
    EXPECT_EQ(WindowRect(m_app.m_hSplitter).right, window.left + 34);
    EXPECT_TRUE(SameRect(WindowRect(m_app.m_hTreePane), treePane)) << "the panes wait for the release";
    m_app.Shot("drag-left");
    input::MoveTo(POINT{ screenRight, grip.y });
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(m_app.m_hSplitter).left == window.right - 34; }))
        << "bar at " << WindowRect(m_app.m_hSplitter).left << ", window ends at " << window.right;
    input::Release();
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(m_app.m_hTreeGroup).right == window.right - 34 - 1; }))
        << "the panes follow at the release";
    m_app.Sync();
    ExpectLayoutFollowsBar(m_app, "at the right limit");
    m_app.Shot("drag-right");

    // and back where it was
    const POINT there = Centre(WindowRect(m_app.m_hSplitter));
    input::MoveTo(POINT{ there.x, there.y + 1 });
    input::Press(there);
    input::MoveTo(grip);
    input::Release();
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(m_app.m_hTreeGroup).right == grip.x - 2 - 1; }))
        << "bar at " << WindowRect(m_app.m_hSplitter).left;
    m_app.Sync();
    ExpectLayoutFollowsBar(m_app, "back");

    // the frame's corner dragged inwards: the window keeps 300 by 300 and its top-left corner
    POINT corner;
    ASSERT_TRUE(m_app.FindHitTest(HTBOTTOMRIGHT, corner));
    input::Press(corner);
    input::MoveTo(POINT{ window.left + 120, window.top + 90 });
    input::Release();
    ASSERT_TRUE(WaitUntil([&] {
        RECT rc = WindowRect(m_app.m_hMain);
        return rc.right - rc.left == 300 && rc.bottom - rc.top == 300;
    })) << "window " << WindowRect(m_app.m_hMain).right - WindowRect(m_app.m_hMain).left << " x "
        << WindowRect(m_app.m_hMain).bottom - WindowRect(m_app.m_hMain).top;
    m_app.Sync();
    const RECT small = WindowRect(m_app.m_hMain);
    EXPECT_EQ(small.left, window.left);
    EXPECT_EQ(small.top, window.top);
    ExpectLayoutFollowsBar(m_app, "at the smallest size");
    m_app.Shot("smallest");

    // minimised with its caption button, restored from its system menu
    POINT minimise;
    ASSERT_TRUE(m_app.FindHitTest(HTMINBUTTON, minimise));
    input::Click(minimise);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(m_app.m_hMain) != FALSE; })) << "not minimised";
    m_app.Sync();
    // Enter would be the dialog's OK: the system menu's first item, Restore, is chosen instead
    input::Chord(VK_MENU, VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return m_app.FindPopupMenu() != nullptr; })) << "no system menu";
    input::Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(m_app.m_hMain); })) << "not restored";
    m_app.Sync();
    EXPECT_TRUE(SameRect(WindowRect(m_app.m_hMain), small)) << "restored where it was";
    EXPECT_TRUE(IsVisible(m_app.m_hTreePane) && IsVisible(m_app.m_hViewsPane));
    ExpectLayoutFollowsBar(m_app, "restored");
    m_app.Shot("restored");
}

TEST_F(Journey, KeysEnterAndEscapeInTheBoxesNeitherHidePanesNorSearch)
{
    SelectRoot();
    ASSERT_FALSE(HasFatalFailure());
    TypeKeyword(L"read");
    ASSERT_FALSE(HasFatalFailure());

    // input is taken in order: once a character typed after the key shows, the key has been handled
    auto pressThenSync = [&](HWND hBox, WORD vk) {
        const std::wstring before = Text(hBox);
        input::Key(vk);
        input::Type(L"X");
        ASSERT_TRUE(WaitUntil([&] { return Text(hBox) == before + L"X"; })) << Narrow(Text(hBox));
        input::Key(VK_BACK);
        ASSERT_TRUE(WaitUntil([&] { return Text(hBox) == before; }));
        m_app.Sync();
    };
    const struct
    {
        WORD vk;
        const char* name;
    } keys[] = { { VK_RETURN, "Enter" }, { VK_ESCAPE, "Escape" } };

    for (const auto& key : keys)
    {
        SCOPED_TRACE(std::string(key.name) + " in the keyword box");
        pressThenSync(m_app.m_hKeyword, key.vk);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(IsVisible(m_app.m_hMain));
        EXPECT_TRUE(IsVisible(m_app.m_hTreePane));
        EXPECT_TRUE(IsVisible(m_app.m_hViewsPane));
        EXPECT_EQ(Sorted(ListLines(m_app.m_hList)), RootListing()) << "no search ran";
    }

    ShowLine(Line(L"readme.txt", L""), L"Read me first.\r\nThen read me again.\r\n");
    ASSERT_FALSE(HasFatalFailure());
    input::Click(Centre(WindowRect(m_app.m_hFind)));
    input::Type(L"me");
    ASSERT_TRUE(WaitUntil([&] { return Text(m_app.m_hFind) == L"me"; }));
    const DWORD selection = EditSelection(m_app.m_hContent);
    for (const auto& key : keys)
    {
        SCOPED_TRACE(std::string(key.name) + " in the find box");
        pressThenSync(m_app.m_hFind, key.vk);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(IsVisible(m_app.m_hMain));
        EXPECT_TRUE(IsVisible(m_app.m_hTreePane));
        EXPECT_TRUE(IsVisible(m_app.m_hViewsPane));
        EXPECT_TRUE(IsVisible(m_app.m_hContent));
        EXPECT_EQ(EditSelection(m_app.m_hContent), selection) << "nothing was found";
        EXPECT_EQ(Sorted(ListLines(m_app.m_hList)), RootListing()) << "no search ran";
    }
}

TEST_F(Journey, AboutOpensFromTheSystemMenuAndClosingTheWindowEndsTheProgram)
{
    // Alt+Space opens the system menu; its last item is the About item (command 16)
    input::Chord(VK_MENU, VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return m_app.FindPopupMenu() != nullptr; })) << "no system menu";
    m_app.Shot("system-menu");
    input::Key(VK_UP);
    input::Key(VK_RETURN);
    HWND hAbout = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hAbout = m_app.FindTopLevel(L"关于 tarnel")) != nullptr; })) << "no About box";
    m_app.Shot("about");
    HWND hOk = GetDlgItem(hAbout, IDOK);
    EXPECT_EQ(Text(hOk), L"确定");
    bool versionShown = false;
    for (HWND h = GetWindow(hAbout, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        versionShown = versionShown || Text(h) == AboutVersionText();
    EXPECT_TRUE(versionShown);
    EXPECT_FALSE(IsEnabled(m_app.m_hMain)) << "the About box is modal";

    input::Click(Centre(WindowRect(hOk)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hAbout); })) << "the About box stayed";
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(m_app.m_hMain); }));
    EXPECT_TRUE(m_app.Running());

    POINT close;
    ASSERT_TRUE(m_app.FindHitTest(HTCLOSE, close)) << "no close button";
    input::Click(close);
    EXPECT_TRUE(m_app.WaitForExit(20000)) << "the program still runs after its window closed";
}

namespace {

// A chain of folders some 600 characters deep below the program, with one file at the bottom.
class DeepJourney : public Journey
{
protected:
    void SetUp() override
    {
        // made before the program starts, which lists its folder's subfolders once
        std::wstring rel = kSegment;
        for (;;)
        {
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + Path(rel)).c_str(), nullptr)) << "level " << m_nLevels;
            ++m_nLevels;
            if (Path(rel).size() >= 600)
                break;
            rel += std::wstring(L"\\") + kSegment;
        }
        m_bottom = rel;
        HANDLE h = CreateFileW((L"\\\\?\\" + Path(rel) + L"\\Bottom Hit.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        const char text[] = "the Abyssal word at the bottom\r\n";
        WriteFile(h, text, sizeof(text) - 1, &written, nullptr);
        CloseHandle(h);
        Journey::SetUp();
    }

    static constexpr const wchar_t* kSegment = L"a-folder-with-a-name-of-forty-characters";
    int m_nLevels = 0;
    std::wstring m_bottom;
};

} // namespace

TEST_F(DeepJourney, AFileFarBeyondThePathLimitIsBrowsedSearchedAndShown)
{
    ASSERT_GT(Path(m_bottom).size(), 2u * MAX_PATH);
    // down the tree with the keyboard: Right opens the selected folder, Right again goes into it
    SelectAndOpenRoot();
    ASSERT_FALSE(HasFatalFailure());
    HTREEITEM hItem = m_app.FindChild(RootItem(), kSegment);
    ASSERT_NE(hItem, nullptr);
    ClickItem(hItem);
    ASSERT_TRUE(WaitUntil([&] { return m_app.NextItem(nullptr, TVGN_CARET) == hItem; }));
    for (int level = 1; level < m_nLevels; ++level)
    {
        input::Key(VK_RIGHT);
        input::Key(VK_RIGHT);
        ASSERT_TRUE(WaitUntil([&] { return m_app.NextItem(nullptr, TVGN_CARET) == m_app.NextItem(hItem, TVGN_CHILD); }))
            << "level " << level << " did not open";
        hItem = m_app.NextItem(hItem, TVGN_CHILD);
        ASSERT_NE(hItem, nullptr);
        EXPECT_EQ(m_app.ItemText(hItem), kSegment);
    }
    EXPECT_EQ(m_app.NextItem(hItem, TVGN_CHILD), nullptr) << "the bottom folder has no subfolder";
    const std::vector<std::wstring> bottom = { Line(L"Bottom Hit.txt", m_bottom) };
    ASSERT_TRUE(WaitUntil([&] { return ListLines(m_app.m_hList) == bottom; }))
        << "listing of the bottom folder:" << Show(ListLines(m_app.m_hList));

    // from the root: Home selects it, the tree still having the focus
    input::Key(VK_HOME);
    ASSERT_TRUE(WaitUntil([&] { return m_app.NextItem(nullptr, TVGN_CARET) == RootItem(); }));
    const std::vector<std::wstring> hit = { Line(L"bottom hit.txt", m_bottom) };
    TypeKeyword(L"Bottom");
    ASSERT_FALSE(HasFatalFailure());
    ClickSearchAndWait(hit);
    ASSERT_FALSE(HasFatalFailure());
    TypeKeyword(L"abyssal");
    ASSERT_FALSE(HasFatalFailure());
    SetSearchMode(1, L"搜索文件内容");
    ASSERT_FALSE(HasFatalFailure());
    ClickSearchAndWait(hit);
    ASSERT_FALSE(HasFatalFailure());
    ShowLine(hit[0], L"the Abyssal word at the bottom\r\n");
}
