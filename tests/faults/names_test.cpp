// File names of every kind: listed, searched and shown exactly as the file system spells them;
// handed to other programs by a path that reaches that very file, or not at all; and a name
// that cannot be quoted never reaches a command line.
#include "framework/extendedpath.h"
#include "search/filename.h"
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"
#include "tests/support/association.h"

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

// The path that the started program receives: Notepad's argument and Explorer's after
// "/select," without their quotes, or the file that the associated program opens.
bool PathHandedOver(const std::wstring& file, const std::wstring& parameters, int nAction, std::wstring& path)
{
    if (nAction == kDefault)
    {
        path = file;
        return parameters == L"(none)";
    }
    const std::wstring head = nAction == kExplorer ? L"/select,\"" : L"\"";
    if (parameters.size() < head.size() + 1 || parameters.compare(0, head.size(), head) != 0 || parameters.back() != L'"')
        return false;
    path = parameters.substr(head.size(), parameters.size() - head.size() - 1);
    return path.find(L'"') == std::wstring::npos;
}

// What the shell reads as the extension of a path: from the last dot of its last step.
std::wstring ExtensionOf(const std::wstring& path)
{
    const std::wstring name = path.substr(path.rfind(L'\\') + 1);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos || dot + 1 == name.size() ? std::wstring() : name.substr(dot);
}

// The box that says why an action started nothing for a file.
std::wstring CannotHandOverText(const std::wstring& full)
{
    return L"无法把这个文件交给该程序：\n\n" + full + L"\n\n它的路径太长，或者含有 Windows 会理解成别的文件或设备的名称。";
}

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

    // Each action on the named line starts its program with a path that reaches the file:
    // opened as the program opens it, it gives the file's bytes.
    void ExpectHandedTheFile(const std::wstring& name, const std::string& bytes)
    {
        SCOPED_TRACE(testing::PrintToString(name));
        for (int nAction : { kNotepad, kDefault, kExplorer })
        {
            if (nAction == kNotepad && !HasTxtExtension(name.c_str()))
                continue;
            SCOPED_TRACE(nAction);
            Handed handed = Hand(name, nAction);
            ASSERT_TRUE(handed.bStarted);
            std::wstring path;
            ASSERT_TRUE(PathHandedOver(handed.file, handed.parameters, nAction, path))
                << testing::PrintToString(handed.parameters);
            EXPECT_LT(path.size(), static_cast<size_t>(MAX_PATH)) << testing::PrintToString(path);
            EXPECT_EQ(ReadAsWritten(path.c_str()), bytes) << testing::PrintToString(path);
        }
    }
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
        ~CUnixCleanup() { RunUnixScript(folder, "rm -rf -- data. 'report ' report. nul.txt"); }
    } cleanup = { PathOf(L"Rewritten") };
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    const std::wstring folder = PathOf(L"Rewritten").Str();
    const std::wstring dataDot = folder + L"\\data.";
    CMessageBoxCapture boxes;

    SelectFolder(L"Rewritten");
    ASSERT_EQ(Sorted(Store()), Sorted({ { L"nul.txt", folder }, { L"report.", folder }, { L"report ", folder } }));
    EXPECT_EQ(Shown(L"nul.txt"), L"needle in nul\r\n");
    ExpectHandedTheFile(L"report.", "dot");
    ExpectHandedTheFile(L"report ", "space");

    Tree().Expand(Item(L"Rewritten"), TVE_EXPAND);
    SelectFolder(L"Rewritten\\data.");
    ASSERT_EQ(Store(), (std::vector<Record>{ { L"notes.txt", dataDot } }));
    EXPECT_EQ(Shown(L"notes.txt"), L"needle in data-dot\r\n");
    ExpectHandedTheFile(L"notes.txt", "needle in data-dot\r\n");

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

namespace {

// Names that Win32 rewrites in a plain path, made on the Unix side, each beside or below an
// ordinary one: what each action hands over for each of them, and what it says when it can
// hand over nothing.
class HandoverFaults : public NameFaults
{
protected:
    enum Outcome
    {
        kAsItIs,    // the plain full path, exactly
        kSameFile,  // another path, which reaches the same file
        kRefused,   // nothing started, and one box, owned by the main window, says why
    };
    struct Kind
    {
        const char* what;
        std::wstring folder;  // below the fixture folder
        std::wstring name;
        std::string bytes;
        Outcome withShortNames, withoutShortNames;
        bool bNameKept;  // a short form ends in the file's own name, not in its short name
        // 默认程序打开 with short names, where it differs: the shell chooses the program by the
        // extension of the path, and a short name keeps only three letters of it
        Outcome forShell = kUnchanged;
        // 默认程序打开 with short names tells the shell the class of the file's own extension
        bool bClass = false;
    };
    static constexpr Outcome kUnchanged = Outcome(-1);

    void SetUp() override
    {
        if (!UnderWine())
            GTEST_SKIP() << "such names are made on the Unix side under Wine";
        // a chain of folders that takes the file past the path limit
        std::wstring deep = L"deep";
        while (Path(deep.c_str()).size() < 300)
            deep += L"\\a-folder-with-a-name-of-forty-characters";
        // a name so long that even after the short form of its folder the path passes 260 characters
        const std::wstring longName = L"far down report " + std::wstring(220, L'r');
        // names that make full paths of 259 and 260 characters
        const size_t nFolder = Path(L"").size() + 1;
        m_strPath259 = std::wstring(MAX_PATH - 1 - nFolder - 4, L'n') + L".txt";
        m_strPath260 = std::wstring(MAX_PATH - nFolder - 4, L'n') + L".txt";
        m_kinds = {
            { "a folder whose name ends in a dot, beside its twin", L"data.", L"notes.txt", "text of data-dot", kSameFile,
              kRefused, true },
            { "the twin, an ordinary name", L"data", L"notes.txt", "text of data", kAsItIs, kAsItIs, true },
            // Win32 drops a trailing space only at the end of a path
            { "a folder whose name ends in a space", L"space ", L"notes.txt", "text of space", kAsItIs, kAsItIs, true },
            // no text file for Notepad: its extension is ".txt ", which its short name spells ".TXT"
            { "a file whose name ends in a space", L"", L"notes.txt ", "text of notes-space", kSameFile, kRefused,
              false, kRefused },
            // short names whose three letters make a program of the file (NOTE~2KA.HTA, X~~~~J1M.COM)
            { "an extension whose short form is an HTML application's", L"", L"notes.htaccess ", "text of htaccess",
              kSameFile, kRefused, false, kRefused },
            { "... a DOS program's", L"", L"x.combined ", "text of combined", kSameFile, kRefused, false, kRefused },
            { "... a batch file's", L"", L"a.batch ", "text of batch", kSameFile, kRefused, false, kRefused },
            { "... a screen saver's", L"", L"s.scrap ", "text of scrap", kSameFile, kRefused, false, kRefused },
            { "a name without an extension ending in a space", L"", L"readme ", "text of readme", kSameFile, kRefused,
              false },
            // its short name is its own
            { "a device's name", L"", L"nul.txt", "text of nul", kRefused, kRefused, false },
            { "a path over 260 characters", deep, L"far down notes.txt", "text far down", kSameFile, kRefused, true },
            { "a full path of 259 characters", L"", m_strPath259, "text of 259", kAsItIs, kAsItIs, true },
            { "a full path of 260 characters", L"", m_strPath260, "text of 260", kSameFile, kRefused, false },
            // names that end in a dot, or in a dot and a space, have no extension of their own,
            // and their short forms one that runs a program (X~~~~VK0.BAT, NOTES~1.HTA)
            { "a name that ends in a dot", L"", L"x.bat.", "text of x-bat-dot", kSameFile, kRefused, false, kRefused },
            { "... another", L"", L"notes.hta.", "text of notes-hta-dot", kSameFile, kRefused, false, kRefused },
            { "a name that ends in a dot and a space", L"", L"x.hta .", "text of x-hta-space-dot", kSameFile, kRefused,
              false, kRefused },
            // the folder's dot makes no extension of the file's: its short form has none either
            { "a name ending in a space in a folder with a dot", L"v1.hta", L"readme ", "text of v1-readme", kSameFile,
              kRefused, false },
            // only the short form of the whole path reaches these, with three letters of the extension
            { "a long name, its short form keeping its extension", deep, longName + L".txt", "text of long-txt",
              kSameFile, kRefused, false },
            { "a long name, its short form cutting its extension", deep, longName + L".tarnelfault",
              "text of long-tarnelfault", kSameFile, kRefused, false, kSameFile, true },
            { "... and no program opens its extension", deep, longName + L".tarnelnone", "text of long-tarnelnone",
              kSameFile, kRefused, false, kRefused },
        };
        std::string script;
        for (const Kind& k : m_kinds)
        {
            std::string folder = ToUtf8(k.folder);
            std::replace(folder.begin(), folder.end(), '\\', '/');
            if (!folder.empty())
                script += "mkdir -p -- " + ShellWord(folder) + "\n";
            const std::string file = (folder.empty() ? "" : folder + "/") + ToUtf8(k.name);
            script += "printf '%s' " + ShellWord(k.bytes) + " > " + ShellWord(file) + "\n";
        }
        ASSERT_TRUE(RunUnixScript(dir.Path(), script));
        ASSERT_TRUE(m_program.m_bMade);
        Open();
    }

    void TearDown() override
    {
        NameFaults::TearDown();
        // no plain path removes these names
        for (LPCWSTR name : { L"data.", L"data", L"space ", L"deep", L"v1.hta" })
            RemoveTreeLong(PathOf(name));
        for (LPCWSTR name : { L"notes.txt ", L"notes.htaccess ", L"x.combined ", L"a.batch ", L"s.scrap ", L"readme ",
                              L"nul.txt", L"x.bat.", L"notes.hta.", L"x.hta ." })
            DeleteFileW(ToExtendedPath(PathOf(name)));
        for (const std::wstring& name : { m_strPath259, m_strPath260 })
        {
            if (!name.empty())
                DeleteFileW(ToExtendedPath(PathOf(name.c_str())));
        }
    }

    // Each action on each kind of name, on a line of its own.
    void ExpectEachActionReachesTheFileOrSaysWhy(bool bShortNames)
    {
        for (const Kind& k : m_kinds)
        {
            SCOPED_TRACE(k.what);
            const std::wstring folder = k.folder.empty() ? Path(L"") : Path(k.folder.c_str());
            const std::wstring full = folder + L"\\" + k.name;
            // the record as the folder's listing gives it
            Fill({ { k.name, folder } });
            for (int nAction : { kNotepad, kDefault, kExplorer })
            {
                SCOPED_TRACE(nAction == kNotepad ? "记事本打开" : nAction == kDefault ? "默认程序打开" : "打开文件夹");
                Outcome outcome = bShortNames ? k.withShortNames : k.withoutShortNames;
                if (nAction == kDefault && bShortNames && k.forShell != kUnchanged)
                    outcome = k.forShell;
                CShellRecorder shell;
                CMessageBoxCapture boxes;
                ChooseFromContextMenu(0, nAction);
                if (nAction == kNotepad && !HasTxtExtension(k.name.c_str()))
                {
                    EXPECT_TRUE(shell.calls.empty()) << "Notepad opens text files only";
                    EXPECT_TRUE(boxes.texts.empty());
                    continue;
                }
                if (outcome == kRefused)
                {
                    EXPECT_TRUE(shell.calls.empty()) << "nothing is started";
                    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ CannotHandOverText(full) });
                    EXPECT_EQ(boxes.owners, std::vector<HWND>{ dlg.m_hWnd });
                    continue;
                }
                EXPECT_TRUE(boxes.texts.empty());
                ASSERT_EQ(shell.calls.size(), 1u);
                const ShellCall& call = shell.calls[0];
                EXPECT_EQ(call.hwnd, dlg.m_hWnd) << "the shell's boxes belong to the main window";
                if (nAction != kDefault)
                {
                    EXPECT_EQ(call.file, nAction == kNotepad ? NotepadPath() : ExplorerPath());
                    EXPECT_EQ(call.cls, L"(none)");
                }
                std::wstring path;
                ASSERT_TRUE(PathHandedOver(call.file, call.parameters, nAction, path))
                    << testing::PrintToString(call.parameters);
                if (outcome == kAsItIs)
                {
                    EXPECT_EQ(path, full);
                }
                if (k.bNameKept)
                {
                    EXPECT_EQ(path.substr(path.rfind(L'\\') + 1), k.name) << "the program shows the file's own name";
                }
                if (nAction == kDefault)
                {
                    // the shell chooses the program by the class it is told, else by the path's extension
                    const bool bClassTold = call.cls != L"(none)";
                    EXPECT_EQ(bClassTold, bShortNames && k.bClass) << testing::PrintToString(call.cls);
                    const std::wstring chosenBy = bClassTold ? call.cls : ExtensionOf(path);
                    EXPECT_EQ(Lowered(chosenBy), Lowered(ExtensionOf(k.name)))
                        << "the shell chose the program by " << testing::PrintToString(chosenBy);
                }
                EXPECT_LT(path.size(), static_cast<size_t>(MAX_PATH)) << testing::PrintToString(path);
                EXPECT_EQ(ReadAsWritten(path.c_str()), k.bytes) << "as the program opens " << testing::PrintToString(path);
            }
        }
    }

    std::vector<Kind> m_kinds;
    std::wstring m_strPath259, m_strPath260;
    // a program of the test's own for one extension of a long name
    CTestAssociation m_program{ L".tarnelfault", L"\"C:\\nowhere\\open.exe\" \"%1\"" };
};

} // namespace

TEST_F(HandoverFaults, EachActionHandsOverAPathThatReachesTheListedFile)
{
    ExpectEachActionReachesTheFileOrSaysWhy(true);
}

TEST_F(HandoverFaults, WithoutShortNamesNothingStartsAndOneBoxSaysWhy)
{
    // as on a volume that keeps no short names: every path is its own short form
    CLongNamesOnly longNames;
    ExpectEachActionReachesTheFileOrSaysWhy(false);
}
