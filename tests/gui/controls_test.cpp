// The keyword box and the search button: its menu chooses the mode, its face starts a search.
#include "tests/gui/panefixture.h"
#include "tests/support/guitest.h"

namespace {

// Caption and check marks are read from the button's window and its menu, so they are tested apart
// from m_nSearchMode.
class SearchControls : public PaneTest
{
protected:
    // A folder whose own files show when it is selected; only content.txt holds "inside".
    void MakeFolder()
    {
        Folder(L"Work");
        File(L"Work\\plan.doc", "x");
        File(L"Work\\content.txt", "the word inside\r\n");
    }

    std::wstring Caption() { return WindowText(m_pTree->m_btnSearch.m_hWnd); }
    bool Checked(int nPosition)
    {
        // The position must exist: for a missing item GetMenuState returns -1, which has the check
        // bit set as well.
        return (::GetMenuState(m_pTree->m_btnSearch.m_hMenu, nPosition, MF_BYPOSITION) & MF_CHECKED) != 0;
    }
};

} // namespace

TEST_F(SearchControls, MenuSwitchesCaptionChecksAndModeWithoutSearching)
{
    MakeFolder();
    Open();
    EXPECT_EQ(Caption(), L"搜索文件名");
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_EQ(m_pTree->m_nSearchMode, 0);

    // a search would empty the list: nothing in the folder is named so
    SelectFolder(L"Work");
    SetKeyword(L"nothing-is-named-so");
    // Kept as the state that each step below must leave untouched.
    const std::vector<Record> listed = Store();
    ASSERT_EQ(listed.size(), 2u);

    struct Step
    {
        const char* what;
        int nPosition;  // -1: the menu is dismissed
        LPCWSTR caption;
        int nMode;
    };
    // The steps build on each other: a dismissed menu must keep the mode chosen before it, and
    // this is tried in both modes.
    const Step steps[] = {
        { "content chosen", 1, L"搜索文件内容", 1 },
        { "content chosen again", 1, L"搜索文件内容", 1 },
        { "dismissed in content mode", -1, L"搜索文件内容", 1 },
        { "name chosen", 0, L"搜索文件名", 0 },
        { "dismissed in name mode", -1, L"搜索文件名", 0 },
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // The count before the step shows that the menu opens exactly once, even when it is then
        // dismissed.
        const int nOpened = m_pTree->m_menu.nOpened;
        ChooseSearchMenu(s.nPosition);
        EXPECT_EQ(m_pTree->m_menu.nOpened, nOpened + 1);
        EXPECT_EQ(m_pTree->m_menu.items, (std::vector<std::wstring>{ L"搜索文件名", L"搜索文件内容" }));
        EXPECT_EQ(Caption(), s.caption);
        EXPECT_EQ(Checked(0), s.nMode == 0);
        EXPECT_EQ(Checked(1), s.nMode == 1);
        EXPECT_EQ(m_pTree->m_nSearchMode, s.nMode);
        EXPECT_EQ(Store(), listed) << "no search ran";
        EXPECT_EQ(ListLines().size(), listed.size());
    }
}

TEST_F(SearchControls, ChosenModeDecidesTheNextSearch)
{
    MakeFolder();
    Open();
    SelectFolder(L"Work");
    SetKeyword(L"inside");
    ClickSearch();
    // Neither plan.doc nor content.txt has "inside" in its name.
    EXPECT_TRUE(Store().empty()) << "by name at first";

    ChooseSearchMenu(1);
    ClickSearch();
    // Found by its text this time; plan.doc holds only "x". A record is the file's name and then
    // its folder.
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"content.txt", PathOf(L"Work").Str() } }));
    EXPECT_EQ(m_pTree->m_nSearchMode, 1) << "a search leaves the mode";

    ChooseSearchMenu(0);
    ClickSearch();
    // The hit from the content search must go, since a search by name replaces the results even
    // when it finds nothing.
    EXPECT_TRUE(Store().empty());
}

TEST_F(SearchControls, MissingKeywordOrFolderChangesNothing)
{
    struct Case
    {
        const char* what;
        LPCWSTR keyword;
        bool bSelect;
        bool bEnter;  // Enter in the keyword box instead of a click
    };
    // in this order: nothing is selected until a case selects the folder
    const Case cases[] = {
        { "no folder selected", L"txt", false, false },
        { "empty keyword", L"", true, false },
        { "Enter in the keyword box", L"txt", true, true },
    };
    MakeFolder();
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.bSelect)
            SelectFolder(L"Work");
        // The selection lasts from one case to the next, so a case without a folder can only stand
        // before those that select one.
        ASSERT_EQ(Tree().GetSelectedItem() != nullptr, c.bSelect);
        SetKeyword(c.keyword);
        // earlier results, which a search would replace
        const std::vector<Record> earlier = { { L"earlier.txt", L"C:\\earlier" } };
        // Comes after the folder is selected, because selecting lists the folder's own files and
        // would replace these records.
        Fill(earlier);
        if (c.bEnter)
        {
            m_pTree->m_editKeyword.SetFocus();
            // The keys are posted, not sent, so that they pass through the message loop as typed
            // keys do, and Pump then handles them. The key-up value has the two top bits set,
            // which mark a key that was down and is now released.
            m_pTree->m_editKeyword.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
            m_pTree->m_editKeyword.PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
            Pump();
        }
        else
            ClickSearch();
        EXPECT_EQ(Store(), earlier);
        EXPECT_EQ(ListLines(), std::vector<std::wstring>{ L"earlier.txt ==> C:\\earlier" });
        // Enter taken as a dialog's OK would hide the pane.
        EXPECT_TRUE(m_pTree->IsWindowVisible()) << "the pane stays";
    }
}

TEST_F(SearchControls, SearchThatFindsNothingEmptiesTheList)
{
    MakeFolder();
    Open();
    SelectFolder(L"Work");
    // Makes sure there is something to clear, so that the empty list below is the work of the
    // search.
    ASSERT_EQ(ListLines().size(), 2u);
    SetKeyword(L"nothing-is-named-so");
    ClickSearch();
    EXPECT_TRUE(Store().empty());
    EXPECT_TRUE(ListLines().empty());
}
