// Folders that cannot be read, that vanished, that hold very many files, or that lie deeper
// than the path limit: the tree, a selection and a search pass over what they cannot reach
// without a word, and the rest still works.
#include "framework/extendedpath.h"
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"
#include "tests/support/fileapihooks.h"
#include <functional>
#include <memory>

namespace {

bool CanList(LPCWSTR folder)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(CString(folder) + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

using FolderFaults = FaultPaneTest;

} // namespace

TEST_F(FolderFaults, UnreadableOrVanishedFolderIsPassedOverSilentlyByTreeSelectionAndSearch)
{
    enum Fault { kHeldOpen, kRemoved };
    struct Case
    {
        const char* what;
        LPCWSTR group;  // a folder of its own per case: A, then the faulty Bad, then Z
        Fault fault;
    };
    const Case cases[] = {
        { "held open by another program", L"held", kHeldOpen },
        { "removed after it was shown", L"removed", kRemoved },
    };
    for (const Case& c : cases)
    {
        const CString g = c.group;
        Folder(g);
        for (LPCWSTR rel : { L"\\A", L"\\Bad", L"\\Bad\\Inner", L"\\Z" })
            Folder(g + rel);
        // every file is a hit by name, and by its content too
        for (LPCWSTR rel : { L"\\A\\a-hit.txt", L"\\Bad\\bad-hit.txt", L"\\Bad\\Inner\\inner-hit.txt", L"\\Z\\z-hit.txt" })
            File(g + rel, "the word inside\r\n");
    }
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    CMessageBoxCapture boxes;

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CString g = c.group;
        const CString bad = g + L"\\Bad";
        std::unique_ptr<CHeldByOtherProcess> holder;
        if (c.fault == kHeldOpen)
        {
            holder.reset(new CHeldByOtherProcess(PathOf(bad)));
            ASSERT_TRUE(holder->Held());
        }
        else
        {
            RemoveTree(PathOf(bad));
        }
        ASSERT_FALSE(CanList(PathOf(bad))) << "the fault must really stop a listing";

        // the tree: the folder stays, without the subfolder it holds
        Tree().Expand(Item(g), TVE_EXPAND);
        ASSERT_NE(Item(bad), nullptr);
        EXPECT_TRUE(ChildNames(Item(bad)).empty());
        std::vector<std::wstring> shown = ChildNames(Item(g));
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::wstring>{ L"A", L"Bad", L"Z" }));

        // a selection: from a listed folder to the faulty one empties the list
        SelectFolder(g + L"\\A");
        ASSERT_EQ(ListLines().size(), 1u);
        SelectFolder(bad);
        EXPECT_TRUE(Store().empty());
        EXPECT_TRUE(ListLines().empty());

        // a search around it finds the rest, one started at it finds nothing
        const std::vector<Record> rest = { { L"a-hit.txt", Path(g + L"\\A") }, { L"z-hit.txt", Path(g + L"\\Z") } };
        Search(g, L"hit", kByName);
        EXPECT_EQ(Sorted(Store()), rest);
        Search(g, L"inside", kByContent);
        EXPECT_EQ(Sorted(Store()), rest);
        EXPECT_EQ(ListLines().size(), rest.size());
        SelectFolder(bad);
        Fill({ { L"earlier.txt", L"C:\\earlier" } });
        SetKeyword(L"hit");
        ClickSearch();
        EXPECT_TRUE(Store().empty()) << "the search ran and found nothing";
        EXPECT_TRUE(ListLines().empty());

        if (c.fault == kHeldOpen)
        {
            // once let go, the same search reaches what the hold kept out
            holder->Release();
            Search(g, L"hit", kByName);
            EXPECT_EQ(Store().size(), 4u);
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderFaults, TwentyThousandFilesAreListedAndSearchedWhole)
{
    // f00000-hit.txt, f00001.dat ... f19999.dat: every tenth is a text file with "hit" in its
    // name, and every hundredth holds the word
    const int kFiles = 20000;
    Folder(L"Many");
    if (UnderWine())
    {
        // Wine looks through the whole folder for a name in another case before it creates a
        // file, which makes 20,000 creations from here take minutes; the Unix side takes a second
        ASSERT_TRUE(RunUnixScript(PathOf(L"Many"), "seq -f 'f%05g' 0 19999 | sed -e 's/0$/0-hit.txt/' -e 's/[1-9]$/&.dat/' | xargs touch\n"
                                                    "for f in $(seq -f 'f%05g-hit.txt' 0 100 19999); do printf 'the word needle\\r\\n' > \"$f\"; done"));
    }
    else
    {
        for (int i = 0; i < kFiles; ++i)
        {
            wchar_t name[64];
            swprintf(name, 64, L"Many\\f%05d%ls", i, i % 10 == 0 ? L"-hit.txt" : L".dat");
            File(name, i % 100 == 0 ? "the word needle\r\n" : "");
        }
    }
    Open();
    Tree().Expand(Root(), TVE_EXPAND);

    SelectFolder(L"Many");
    const std::vector<Record> listed = Store();
    ASSERT_EQ(listed.size(), size_t(kFiles));
    const std::vector<std::wstring> lines = ListLines();
    ASSERT_EQ(lines.size(), listed.size());
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], listed[i].name + L" ==> " + listed[i].folder) << "line " << i;

    struct Case
    {
        LPCWSTR keyword;
        int nMode;
        size_t nHits;
    };
    const Case cases[] = {
        { L"hit", kByName, kFiles / 10 },
        { L"f", kByName, kFiles },
        { L"needle", kByContent, kFiles / 100 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)));
        Search(L"Many", c.keyword, c.nMode);
        EXPECT_EQ(Store().size(), c.nHits);
        EXPECT_EQ(ListLines().size(), c.nHits);
    }
    if (UnderWine())
        RunUnixScript(dir.Path(), "rm -rf Many");
}

TEST_F(FolderFaults, NestingFarBeyondThePathLimitIsWalkedListedSearchedAndShown)
{
    // a chain of folders with 40-character names, each holding a hit, to some 600 characters;
    // made and removed through the \\?\ prefix
    const CString segment(L"level-folder-with-a-long-name-0123456789");
    struct CLongTree
    {
        CString path;
        ~CLongTree() { RemoveTreeLong(path); }
    } cleanup = { PathOf(segment) };
    std::vector<CString> folders;
    std::vector<Record> hits;
    CString rel;
    while (folders.empty() || folders.back().GetLength() < 600)
    {
        rel += (rel.IsEmpty() ? L"" : L"\\") + segment;
        const CString folder = PathOf(rel);
        ASSERT_TRUE(MakeDirLong(folder));
        ASSERT_TRUE(WriteFileLong(folder + L"\\hit.txt", "the word inside, level " + std::to_string(folders.size()) + "\r\n"));
        folders.push_back(folder);
        hits.push_back({ L"hit.txt", folder.Str() });
    }
    const size_t nLongFolders = static_cast<size_t>(
        std::count_if(folders.begin(), folders.end(), [](const CString& f) { return f.GetLength() >= MAX_PATH; }));
    ASSERT_GE(nLongFolders, 5u) << "the chain must go on well past the limit";

    Open();
    CMessageBoxCapture boxes;
    // Wine reaches a path of any length: only the path itself shows whether Windows would
    std::vector<std::wstring> paths;
    CFileApiHooks hooks;
    hooks.onPath = [&](LPCWSTR path) { paths.push_back(path); };
    Search(L"", L"hit", kByName);
    EXPECT_EQ(Sorted(Store()), Sorted(hits));
    Search(L"", L"inside", kByContent);
    EXPECT_EQ(Sorted(Store()), Sorted(hits));

    // the tree opens down to the last folder, which lists its file and shows its text
    HTREEITEM hItem = Root();
    for (size_t i = 0; i < folders.size(); ++i)
    {
        Tree().Expand(hItem, TVE_EXPAND);
        hItem = Tree().GetChildItem(hItem);
        ASSERT_NE(hItem, nullptr) << "level " << i;
        EXPECT_EQ(m_pTree->GetItemPath(hItem), folders[i]);
    }
    EXPECT_EQ(Tree().GetChildItem(hItem), nullptr);
    Select(hItem);
    EXPECT_EQ(Store(), std::vector<Record>{ hits.back() });
    EXPECT_EQ(Shown(L"hit.txt"), L"the word inside, level " + std::to_wstring(folders.size() - 1) + L"\r\n");
    EXPECT_TRUE(boxes.texts.empty());

    // every folder listed and every file opened went to the system in the \\?\ form
    size_t nLong = 0;
    for (const std::wstring& path : paths)
    {
        EXPECT_EQ(path.compare(0, 4, L"\\\\?\\"), 0) << ToUtf8(path);
        nLong += path.size() >= MAX_PATH;
    }
    // each long folder listed by both searches and by the tree, and its file opened by the content search
    EXPECT_GE(nLong, 4 * nLongFolders);
}

namespace {

// Runs work on a thread of its own whose stack is only nBytes, and waits for it; false when the
// work did not come to its end (under Wine a thread that runs out of stack just ends, and a
// fatal assertion ends the work).
bool RunWithStack(size_t nBytes, const std::function<void()>& work)
{
    struct Call
    {
        const std::function<void()>& work;
        bool bDone;
        static DWORD WINAPI Run(LPVOID p)
        {
            Call* pCall = static_cast<Call*>(p);
            try
            {
                pCall->work();
                pCall->bDone = true;
            }
            catch (...)
            {
            }
            return 0;
        }
    } call = { work, false };
    HANDLE h = CreateThread(nullptr, nBytes, Call::Run, &call, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h)
        return false;
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    return call.bDone;
}

} // namespace

TEST_F(FolderFaults, AChainDeeperThanAThreadsStackCouldFollowIsSearched)
{
    if (!UnderWine())
        GTEST_SKIP() << "the chain is made on the Unix side under Wine";
    // 1,000 folders named "a", one in the other, searched on a thread with a stack of 1 MB (the
    // least Wine gives a thread): a walk that took a kilobyte or two of stack for each level
    // would run out of it before the bottom, as it would on the program's own stack on a chain
    // some thousands of levels deep.
    const int kLevels = 1000;
    Folder(L"Chain");
    ASSERT_TRUE(RunUnixScript(PathOf(L"Chain"), "d=.; i=0\n"
                                                "while [ $i -lt " + std::to_string(kLevels) + " ]; do d=$d/a; i=$((i+1)); done\n"
                                                "mkdir -p $d && printf 'the deepest needle\\r\\n' > $d/deepest.txt"));
    struct CUnixCleanup
    {
        CString folder;
        ~CUnixCleanup() { RunUnixScript(folder, "rm -rf a"); }
    } cleanup = { PathOf(L"Chain") };
    std::wstring deepest = Path(L"Chain");
    for (int i = 0; i < kLevels; ++i)
        deepest += L"\\a";
    ASSERT_NE(GetFileAttributesW(ToExtendedPath((deepest + L"\\deepest.txt").c_str())), INVALID_FILE_ATTRIBUTES)
        << "the chain was not made";

    // the windows are the small thread's, and go with it
    const bool bDone = RunWithStack(1 << 20, [&] {
        Open();
        CMessageBoxCapture boxes;
        Search(L"Chain", L"needle", kByContent);
        EXPECT_EQ(Store(), (std::vector<Record>{ { L"deepest.txt", deepest } }));
        EXPECT_TRUE(boxes.texts.empty());
        dlg.DestroyWindow();
        Pump();
    });
    EXPECT_TRUE(bDone) << "the search did not come to its end: it ran out of stack";
}
