// The folder tree: filled one level ahead of what the user opened; a selection lists the
// folder's own files.
#include "tests/gui/panefixture.h"

namespace {

typedef std::vector<std::wstring> Names;

// Children reads the names from the tree, Folders gets them from Enumerate; comparing the two
// vectors checks order as well as names, with no order written into the test.
class FolderTree : public PaneTest
{
protected:
    // Folders: Beta\Deep\Deeper, Beta\alpha, Empty, .dot\Inner; files beside them.
    void MakeTree()
    {
        // Parents stand before their children, so each folder is made inside one that already
        // exists.
        for (LPCWSTR rel : { L"Beta", L"Beta\\Deep", L"Beta\\Deep\\Deeper", L"Beta\\alpha", L"Empty", L".dot", L".dot\\Inner" })
            Folder(rel);
        for (LPCWSTR rel : { L"top.txt", L"Beta\\b.txt", L"Beta\\Deep\\d.txt" })
            File(rel, "x");
    }

    Names Children(LPCWSTR rel) { return ChildNames(Item(rel)); }
    Names Folders(LPCWSTR rel) { return Enumerate(PathOf(rel), kFoldersOnly); }
};

} // namespace

TEST_F(FolderTree, RootAloneUntilOpenedThenOneLevelAhead)
{
    MakeTree();
    Open();

    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Tree().GetItemText(Root()), dir.Path());
    EXPECT_EQ(Tree().GetNextSiblingItem(Root()), nullptr) << "one root";
    EXPECT_EQ(VisibleCount(), 1) << "only the root shows";
    EXPECT_FALSE(IsExpanded(Root()));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    // the root already has its folders, a dot folder among them, so it has an expand button
    EXPECT_EQ(Children(L""), Folders(L""));
    // Beta, Empty and .dot; the count also keeps the comparison above from passing on two empty
    // lists.
    EXPECT_EQ(Children(L"").size(), 3u);
    for (LPCWSTR rel : { L"Beta", L".dot", L"Empty" })
        EXPECT_TRUE(Children(rel).empty()) << "not filled before the root opens: " << testing::PrintToString(std::wstring(rel));

    Tree().Expand(Root(), TVE_EXPAND);
    EXPECT_TRUE(IsExpanded(Root()));
    // The root and its three folders, all still collapsed.
    EXPECT_EQ(VisibleCount(), 4);
    EXPECT_EQ(Children(L"Beta"), Folders(L"Beta"));
    EXPECT_EQ(Children(L".dot"), Names{ L"Inner" });
    EXPECT_TRUE(Children(L"Empty").empty());
    // Deep does hold Deeper on disk, but Beta, its parent, is still closed.
    EXPECT_TRUE(Children(L"Beta\\Deep").empty()) << "two levels below what is open";

    ExpandByKey(Item(L"Beta"));
    EXPECT_TRUE(IsExpanded(Item(L"Beta")));
    EXPECT_EQ(Children(L"Beta\\Deep"), Names{ L"Deeper" });
    EXPECT_TRUE(Children(L"Beta\\alpha").empty());
    EXPECT_TRUE(Children(L"Beta\\Deep\\Deeper").empty());

    // collapsing fills again the children that have none; a filled one is never read again
    Folder(L"Beta\\alpha\\Later");
    // Deep already has Deeper in the tree, so this folder must not show up there, while alpha,
    // which had no children, gains Later.
    Folder(L"Beta\\Deep\\Ignored");
    CollapseByKey(Item(L"Beta"));
    EXPECT_FALSE(IsExpanded(Item(L"Beta")));
    EXPECT_EQ(Children(L"Beta\\alpha"), Names{ L"Later" });
    EXPECT_EQ(Children(L"Beta\\Deep"), Names{ L"Deeper" });
    EXPECT_TRUE(Children(L"Beta\\alpha\\Later").empty());
}

TEST_F(FolderTree, SelectionListsTheFolderOwnFilesAsEnumerated)
{
    MakeTree();
    // names in mixed case, not in the order they were made, one of them hidden
    for (LPCWSTR name : { L"Zeta.TXT", L"alpha.Doc", L"Mixed Case.txt", L"README" })
        File(name, "x");
    SetFileAttributesW(PathOf(L"alpha.Doc"), FILE_ATTRIBUTE_HIDDEN);
    Open();

    struct Case
    {
        LPCWSTR rel;
        size_t nFiles;
    };
    // The root's five are top.txt and the four made above, the hidden one included; b.txt and
    // d.txt count only for their own folders.
    const Case cases[] = { { L"", 5 }, { L"Beta", 1 }, { L"Beta\\Deep", 1 } };
    // Opening the root fills Beta, so the item for Deep exists before it is selected.
    Tree().Expand(Root(), TVE_EXPAND);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.rel)));
        SelectFolder(c.rel);
        const CString folder = PathOf(c.rel);
        std::vector<Record> expected;
        for (const std::wstring& name : Enumerate(folder, kFilesOnly))
            expected.push_back({ name, folder.Str() });
        // Stops here if the enumeration itself came back short, since the list would then be
        // compared with a wrong expectation.
        ASSERT_EQ(expected.size(), c.nFiles);
        EXPECT_EQ(Store(), expected);
        // An assertion, not an expectation, because the loop below indexes ListLines by the size
        // of expected.
        ASSERT_EQ(ListLines().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(ListLines()[i], expected[i].name + L" ==> " + expected[i].folder);
    }
}

TEST_F(FolderTree, EmptyOrVanishedFolderEmptiesTheList)
{
    struct Case
    {
        const char* what;
        LPCWSTR rel;
        bool bRemoveAfterOpen;
    };
    const Case cases[] = {
        { "a folder with subfolders only", L".dot", false },
        { "an empty folder two levels down", L"Beta\\Deep\\Deeper", false },
        { "an empty folder", L"Empty", false },
        { "a folder removed after it was shown", L"Gone", true },
    };
    MakeTree();
    Folder(L"Gone");
    File(L"Gone\\g.txt", "x");
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    // Deeper gets its item only when Beta opens; Gone has had one since the root was filled.
    Tree().Expand(Item(L"Beta"), TVE_EXPAND);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removed before it is selected, so the selection meets a folder that is no longer on
        // disk.
        if (c.bRemoveAfterOpen)
            RemoveTree(PathOf(c.rel));
        // The root has top.txt, so the list is filled before each case; otherwise the emptiness
        // left by the case before would pass for this one's.
        SelectFolder(L"");
        ASSERT_FALSE(Store().empty());
        ASSERT_FALSE(ListLines().empty());
        SelectFolder(c.rel);
        EXPECT_TRUE(Store().empty());
        EXPECT_TRUE(ListLines().empty());
    }
    EXPECT_NE(Item(L"Gone"), nullptr) << "a vanished folder stays in the tree";
}
