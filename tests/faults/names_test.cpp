// File names of every kind: listed, searched, shown and handed to other programs exactly as the
// file system spells them, and a name that cannot be quoted never reaches a command line.
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"

namespace {

std::wstring Lowered(std::wstring name)
{
    for (wchar_t& ch : name)
        if (ch >= L'A' && ch <= L'Z')
            ch = ch - L'A' + L'a';
    return name;
}

// What an action handed to the shell, if it started anything.
struct Handed
{
    bool bStarted;
    std::wstring file, parameters;
};

class NameFaults : public FaultPaneTest
{
protected:
    Handed Hand(const std::wstring& name, int nAction)
    {
        CShellRecorder shell;
        ChooseFromContextMenu(LineOf(name), nAction);
        if (shell.calls.empty())
            return { false, L"", L"" };
        EXPECT_EQ(shell.calls.size(), 1u);
        return { true, shell.calls[0].file, shell.calls[0].parameters };
    }

    // Each action on the named line hands on exactly the quoted or unquoted full path.
    void ExpectHandedExactly(const std::wstring& name, const std::wstring& full)
    {
        SCOPED_TRACE(testing::PrintToString(name));
        Handed notepad = Hand(name, kNotepad);
        EXPECT_TRUE(notepad.bStarted);
        EXPECT_EQ(notepad.file, NotepadPath());
        EXPECT_EQ(notepad.parameters, L"\"" + full + L"\"");
        Handed explorer = Hand(name, kExplorer);
        EXPECT_TRUE(explorer.bStarted);
        EXPECT_EQ(explorer.file, ExplorerPath());
        EXPECT_EQ(explorer.parameters, L"/select,\"" + full + L"\"");
        Handed opened = Hand(name, kDefault);
        EXPECT_TRUE(opened.bStarted);
        EXPECT_EQ(opened.file, full);
        EXPECT_EQ(opened.parameters, L"(none)");
    }

    static std::wstring Text(const std::wstring& name) { return L"needle of " + name; }
};

} // namespace

TEST_F(NameFaults, EveryKindOfNameIsListedSearchedShownAndHandedOnExactly)
{
    struct Case
    {
        const char* what;
        LPCWSTR name;
        LPCWSTR keyword;  // found in this name alone; null when every name holds it
    };
    const Case cases[] = {
        { "spaces", L"my  report final.txt", L"report final" },
        { "commas", L"a, b,c.txt", L", b," },
        { "a leading dot", L".Hidden Notes.TXT", L".hidden" },
        { "a name that is only the extension", L".txt", nullptr },
        { "Chinese", L"中文 名字.txt", L"文 名" },
        { "outside the Basic Multilingual Plane", L"smile \xD83D\xDE00 \xD840\xDC00.txt", L"\xD83D\xDE00 \xD840\xDC00" },
    };
    Folder(L"Names");
    for (const Case& c : cases)
        File(CString(L"Names\\") + c.name, EncodeText(Text(c.name), kUtf8Bom));
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    const std::wstring folder = PathOf(L"Names").Str();

    SelectFolder(L"Names");
    std::vector<Record> expected;
    for (const Case& c : cases)
        expected.push_back({ c.name, folder });
    ASSERT_EQ(Sorted(Store()), Sorted(expected)) << "listed as the file system spells them";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int nLine = LineOf(c.name);
        ASSERT_GE(nLine, 0);
        EXPECT_EQ(ListLines()[nLine], std::wstring(c.name) + L" ==> " + folder);
        EXPECT_EQ(Shown(c.name), Text(c.name) + L"\r\n");
        ExpectHandedExactly(c.name, folder + L"\\" + c.name);
    }

    // a search lists the names lower-cased, and shows and hands on each file under the name it has
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.keyword)
        {
            Search(L"Names", c.keyword, kByName);
            EXPECT_EQ(Store(), (std::vector<Record>{ { Lowered(c.name), folder } }));
        }
    }
    Search(L"Names", L"needle", kByContent);
    std::vector<Record> found;
    for (const Case& c : cases)
        found.push_back({ Lowered(c.name), folder });
    ASSERT_EQ(Sorted(Store()), Sorted(found));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::wstring name = Lowered(c.name);
        EXPECT_EQ(Shown(name), Text(c.name) + L"\r\n");
        ExpectHandedExactly(name, folder + L"\\" + c.name);
    }
}

TEST_F(NameFaults, NamesOnlyAForeignFileSystemHoldsAreHandledAndAQuoteNeverReachesACommandLine)
{
    if (!UnderWine())
        GTEST_SKIP() << "such names are made on the Unix side under Wine";
    // Windows refuses a double quote in a name and finds a second name differing only in case
    // as the first, so the files are made under plain names and renamed on the Unix side.
    Folder(L"Odd");
    // no Windows program can remove the quoted name either: the Unix side does, whatever the outcome
    struct CUnixCleanup
    {
        CString folder;
        ~CUnixCleanup() { RunUnixScript(folder, "rm -f -- 'say \"hi\".txt'"); }
    } cleanup = { PathOf(L"Odd") };
    File(L"Odd\\upper.tmp", "upper needle\r\n");
    File(L"Odd\\lower.tmp", "lower needle\r\n");
    File(L"Odd\\quote.tmp", "quoted needle\r\n");
    ASSERT_TRUE(RunUnixScript(PathOf(L"Odd"), "mv -- upper.tmp Case.txt\n"
                                              "mv -- lower.tmp case.txt\n"
                                              "mv -- quote.tmp 'say \"hi\".txt'"));
    const std::wstring quoted = L"say \"hi\".txt";
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    const std::wstring folder = PathOf(L"Odd").Str();

    SelectFolder(L"Odd");
    ASSERT_EQ(Sorted(Store()), Sorted({ { L"Case.txt", folder }, { L"case.txt", folder }, { quoted, folder } }))
        << "Wine lists the Unix names as they are";
    EXPECT_EQ(Shown(L"Case.txt"), L"upper needle\r\n");
    EXPECT_EQ(Shown(L"case.txt"), L"lower needle\r\n");
    ExpectHandedExactly(L"Case.txt", folder + L"\\Case.txt");
    ExpectHandedExactly(L"case.txt", folder + L"\\case.txt");

    // no Windows program can open the quoted name; the view stays, and no command line gets it
    EXPECT_EQ(Shown(quoted), L"(list)");
    EXPECT_FALSE(Hand(quoted, kNotepad).bStarted);
    EXPECT_FALSE(Hand(quoted, kExplorer).bStarted);
    Handed opened = Hand(quoted, kDefault);
    EXPECT_TRUE(opened.bStarted) << "the file to open is no command line";
    EXPECT_EQ(opened.file, folder + L"\\" + quoted);

    // each file is read under its own name: the word in Case.txt is found in Case.txt alone,
    // and the hit, listed lower-cased, shows and hands on Case.txt, not its twin
    CMessageBoxCapture boxes;
    Search(L"Odd", L"upper", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"case.txt", folder } }));
    EXPECT_EQ(Shown(L"case.txt"), L"upper needle\r\n");
    ExpectHandedExactly(L"case.txt", folder + L"\\Case.txt");
    // both twins are listed under one lower-cased name, each line for its own file
    Search(L"Odd", L"case", kByName);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"case.txt", folder }, { L"case.txt", folder } }));
    std::vector<std::wstring> paths;
    for (INT_PTR i = 0; i < dlg.m_arrFiles.GetSize(); ++i)
        paths.push_back(dlg.m_arrFiles.GetAt(i).GetFullPath().Str());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::wstring>{ folder + L"\\Case.txt", folder + L"\\case.txt" }));
    Search(L"Odd", L"needle", kByContent);
    EXPECT_EQ(Store().size(), 2u) << "the quoted name cannot be opened and is passed over";
    Search(L"Odd", L"hi\"", kByName);
    EXPECT_EQ(Store(), (std::vector<Record>{ { quoted, folder } }));
    EXPECT_FALSE(Hand(quoted, kNotepad).bStarted);
    EXPECT_FALSE(Hand(quoted, kExplorer).bStarted);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(NameFaults, NamesThatWin32WouldRewriteAreReachedAsTheyAre)
{
    if (!UnderWine())
        GTEST_SKIP() << "such names are made on the Unix side under Wine";
    // A path handed to Win32 as it is loses a trailing dot (a folder "data." opens "data") or
    // a trailing space (the file is not found), and "nul.txt" opens the null device. Windows
    // programs cannot make such names; the Unix side does. (Wine keeps a trailing space inside
    // a path, and "com1.txt" or "aux.txt" would block a reader on a device, so they are not here.)
    Folder(L"Rewritten");
    ASSERT_TRUE(RunUnixScript(PathOf(L"Rewritten"), "mkdir data. data\n"
                                                    "printf 'needle in data-dot\\r\\n' > data./notes.txt\n"
                                                    "printf 'needle in data\\r\\n' > data/notes.txt\n"
                                                    "printf 'needle in nul\\r\\n' > nul.txt\n"
                                                    "printf 'dot' > report.\n"
                                                    "printf 'space' > 'report '"));
    struct CUnixCleanup
    {
        CString folder;
        ~CUnixCleanup() { RunUnixScript(folder, "rm -rf -- data. 'report ' report."); }
    } cleanup = { PathOf(L"Rewritten") };
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    const std::wstring folder = PathOf(L"Rewritten").Str();
    const std::wstring dataDot = folder + L"\\data.";
    CMessageBoxCapture boxes;

    SelectFolder(L"Rewritten");
    ASSERT_EQ(Sorted(Store()), Sorted({ { L"nul.txt", folder }, { L"report.", folder }, { L"report ", folder } }));
    EXPECT_EQ(Shown(L"nul.txt"), L"needle in nul\r\n");
    for (const wchar_t* name : { L"report.", L"report " })
    {
        Handed opened = Hand(name, kDefault);
        EXPECT_TRUE(opened.bStarted) << testing::PrintToString(std::wstring(name)) << " is there";
        EXPECT_EQ(opened.file, folder + L"\\" + name);
    }

    Tree().Expand(Item(L"Rewritten"), TVE_EXPAND);
    SelectFolder(L"Rewritten\\data.");
    ASSERT_EQ(Store(), (std::vector<Record>{ { L"notes.txt", dataDot } }));
    EXPECT_EQ(Shown(L"notes.txt"), L"needle in data-dot\r\n");
    ExpectHandedExactly(L"notes.txt", dataDot + L"\\notes.txt");

    Search(L"Rewritten", L"data-dot", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"notes.txt", dataDot } }));
    EXPECT_EQ(Shown(L"notes.txt"), L"needle in data-dot\r\n");
    Search(L"Rewritten", L"in nul", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"nul.txt", folder } }));
    Search(L"Rewritten", L"needle", kByContent);
    EXPECT_EQ(Sorted(Store()), Sorted({ { L"notes.txt", folder + L"\\data" }, { L"notes.txt", dataDot }, { L"nul.txt", folder } }));
    Search(L"Rewritten", L"report", kByName);
    EXPECT_EQ(Sorted(Store()), Sorted({ { L"report.", folder }, { L"report ", folder } }));
    EXPECT_TRUE(boxes.texts.empty());
}
