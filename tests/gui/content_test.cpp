// The content view: showing a text result in place of the list, and finding a word in it.
#include "tests/gui/panefixture.h"
#include <ostream>

namespace {

// Which of the results pane's controls are enabled or shown.
struct ModeState
{
    // Filled by position in kListMode, kContentMode and Mode(), so the order here must match all
    // three. The buttons, the find box and the options count as on when enabled, the list and the
    // text when visible.
    bool bListButton, bContentButton, bListShown, bContentShown, bFindBox, bOptions;
    bool operator==(const ModeState& o) const
    {
        return bListButton == o.bListButton && bContentButton == o.bContentButton && bListShown == o.bListShown &&
               bContentShown == o.bContentShown && bFindBox == o.bFindBox && bOptions == o.bOptions;
    }
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside ModeState. A failed
// comparison then names each flag instead of dumping bytes.
void PrintTo(const ModeState& m, std::ostream* os)
{
    *os << "list button " << m.bListButton << ", content button " << m.bContentButton << ", list shown " << m.bListShown
        << ", content shown " << m.bContentShown << ", find box " << m.bFindBox << ", options " << m.bOptions;
}

// The button of the mode being shown is disabled and the other one enabled. The find box and the
// options work only with the text.
const ModeState kListMode = { false, true, true, false, false, false };
const ModeState kContentMode = { true, false, false, true, true, true };

// Positions in the options menu, in the order that the find test checks at its end.
const int kFindFirst = 0;
const int kFindNext = 1;

class ContentView : public PaneTest
{
protected:
    // IsWindowVisible is also false when a parent window is hidden, so either mode matches only
    // while the pane itself is on screen. The comparisons with FALSE are needed because braces do
    // not allow a BOOL to narrow to bool.
    ModeState Mode()
    {
        CTabViews& v = *m_pViews;
        return { v.m_btnList.IsWindowEnabled() != FALSE, v.m_btnContent.IsWindowEnabled() != FALSE,
                 v.m_listResults.IsWindowVisible() != FALSE, v.m_editContent.IsWindowVisible() != FALSE,
                 v.m_editFind.IsWindowEnabled() != FALSE, v.m_btnOptions.IsWindowEnabled() != FALSE };
    }

    void DoubleClick(const std::wstring& name) { DoubleClickLine(LineOf(name)); }

    // The end is one past the last selected character: "ab" at the start of the text gives { 0, 2
    // }, and equal values mean a caret with nothing selected.
    std::pair<int, int> Selection()
    {
        int nStart = 0, nEnd = 0;
        m_pViews->m_editContent.GetSel(nStart, nEnd);
        return { nStart, nEnd };
    }

    // A changed word also sets m_nFindPos back to 0, which the find tests below rely on.
    void SetFindWord(LPCWSTR word) { m_pViews->m_editFind.SetWindowText(word); }
};

} // namespace

TEST_F(ContentView, ModesSwitchWhichControlsWork)
{
    File(L"a.txt", "alpha\r\n");
    File(L"b.txt", "beta\r\n");
    Open();
    EXPECT_EQ(Mode(), kListMode);
    // The empty path stands for the folder in which the test's files are made.
    SelectFolder(L"");

    DoubleClick(L"b.txt");
    EXPECT_EQ(Mode(), kContentMode);
    EXPECT_EQ(ContentText(), L"beta\r\n");
    const int nSelected = ListSelection();

    ClickList();
    EXPECT_EQ(Mode(), kListMode);
    EXPECT_EQ(ListSelection(), nSelected) << "the list keeps its selection";
    EXPECT_EQ(ContentText(), L"beta\r\n") << "and the view its text";

    ClickContent();
    EXPECT_EQ(Mode(), kContentMode);
    EXPECT_EQ(ContentText(), L"beta\r\n");

    // the context menu's first item shows the line under the cursor
    ClickList();
    // The choice is set before the click, because the menu opens and is answered while the click
    // is handled.
    m_pViews->m_menu.Choose(0);
    // Of the two lines, the one not selected is clicked: 1 when 0 is selected, otherwise 0. So
    // "alpha" can only come from the line under the cursor, not from the selected b.txt.
    RightClickList(LinePoint(ListSelection() == 0 ? 1 : 0));
    EXPECT_EQ(Mode(), kContentMode);
    EXPECT_EQ(ContentText(), L"alpha\r\n");
}

TEST_F(ContentView, ListRebuiltBehindTheContentViewStaysHidden)
{
    File(L"a.txt", "alpha\r\n");
    Folder(L"Other");
    File(L"Other\\b.txt");
    Open();
    SelectFolder(L"");
    DoubleClick(L"a.txt");
    ASSERT_EQ(Mode(), kContentMode);

    // both producers rebuild the list while the text is shown
    SelectFolder(L"Other");
    EXPECT_EQ(Mode(), kContentMode);
    // The word is part of the name b.txt, so the search gives the same single line as selecting
    // the folder did.
    SetKeyword(L"txt");
    ClickSearch();
    EXPECT_EQ(Mode(), kContentMode);
    EXPECT_EQ(ContentText(), L"alpha\r\n");

    ClickList();
    EXPECT_EQ(Mode(), kListMode);
    EXPECT_EQ(ListLines(), std::vector<std::wstring>{ L"b.txt ==> " + PathOf(L"Other").Str() });
}

// Each line shows once, followed by one line break, whatever the encoding and the line ends.
class ContentEncodingTest : public ContentView, public testing::WithParamInterface<TextFileEncoding>
{
};

TEST_P(ContentEncodingTest, ShowsEachLineOnce)
{
    struct Case
    {
        LPCWSTR name;
        LPCWSTR text;
        LPCWSTR shown;
    };
    // A lone line feed becomes a full line break, and a last line without a break gets one. An
    // empty file has no lines and so shows no break either.
    const Case cases[] = {
        { L"crlf.txt", L"第一行 one\r\n\r\nab\r\nthird, 末行\r\n", L"第一行 one\r\n\r\nab\r\nthird, 末行\r\n" },
        { L"mixed.txt", L"a\nbc\r\n\n报告", L"a\r\nbc\r\n\r\n报告\r\n" },
        { L"empty.txt", L"", L"" },
    };
    // Stays in force until the test ends, so it covers both the writing of the files and their
    // loading.
    CGbkThreadLocale gbk;
    for (const Case& c : cases)
        File(c.name, EncodeText(c.text, GetParam()));
    File(L"other.txt", "something else\r\n");
    Open();
    SelectFolder(L"");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // from other text, so that a load that does nothing shows
        DoubleClick(L"other.txt");
        ASSERT_EQ(ContentText(), L"something else\r\n");
        ClickList();
        DoubleClick(c.name);
        EXPECT_EQ(ContentText(), c.shown);
        // Holds for the empty file too: having no text to show still switches the view.
        EXPECT_EQ(Mode(), kContentMode);
        ClickList();
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Encodings, ContentEncodingTest, testing::Values(kAnsi936, kUtf8Bom, kUtf16LEBom, kUtf16BEBom),
                         [](const testing::TestParamInfo<TextFileEncoding>& info) { return EncodingName(info.param); });

TEST_F(ContentView, OnlyAnExistingTxtFileIsShown)
{
    struct Case
    {
        LPCWSTR name;
        bool bShown;
    };
    // The ending is compared without regard to case and must come last, after a dot. The last name
    // has the right ending but no file behind it by the time it is clicked.
    const Case cases[] = {
        { L"a.TXT", true },
        { L"a.txt.bak", false },
        { L"txt", false },
        { L"readme", false },
        { L"vanished.txt", false },
    };
    for (const Case& c : cases)
        File(c.name, "the text\r\n");
    File(L"first.txt", "shown first\r\n");
    Open();
    SelectFolder(L"");
    // Deleted only after the folder was listed, so that its line is still there to double-click.
    ASSERT_TRUE(DeleteFileW(PathOf(L"vanished.txt")));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Loads a known text first: a refused file must leave both this text and the list mode as
        // they were.
        DoubleClick(L"first.txt");
        ClickList();
        ASSERT_EQ(Mode(), kListMode);
        DoubleClick(c.name);
        EXPECT_EQ(Mode(), c.bShown ? kContentMode : kListMode);
        EXPECT_EQ(ContentText(), c.bShown ? L"the text\r\n" : L"shown first\r\n");
        ClickList();
    }
}

TEST_F(ContentView, FindStepsThroughOccurrencesAndStartsOver)
{
    // The word "ab" occurs here at 0 and at 2, so the hits end at 2 and 4.
    File(L"abab.txt", "abab");
    File(L"short.txt", "ab");
    Open();
    SelectFolder(L"");
    DoubleClick(L"abab.txt");
    ASSERT_EQ(ContentText(), L"abab\r\n");
    SetFindWord(L"ab");

    enum Action { kMenuFirst, kMenuNext, kFace, kLoadShort, kChangeWord };
    struct Step
    {
        const char* what;
        Action action;
        std::pair<int, int> selection;
        // Where the next search begins: the end of the last hit, or 0 after a miss, a new word or
        // a newly loaded file.
        int nFindPos;
    };
    // The steps share one view, so each starts from the position the one before it left. From 2
    // the word is found at 2 to 4; from 4 there is no hit, the selection stays and the position
    // returns to 0.
    const Step steps[] = {
        { "find", kMenuFirst, { 0, 2 }, 2 },
        { "next", kMenuNext, { 2, 4 }, 4 },
        { "next after the last: nothing, the position starts over", kMenuNext, { 2, 4 }, 0 },
        { "next from the start", kMenuNext, { 0, 2 }, 2 },
        { "the face finds the next", kFace, { 2, 4 }, 4 },
        { "find starts at the beginning", kMenuFirst, { 0, 2 }, 2 },
        { "the face again", kFace, { 2, 4 }, 4 },
        // another file is searched from its start: the old position lies beyond its text
        { "another file loaded", kLoadShort, { 0, 0 }, 0 },
        { "next in the other file finds its first", kMenuNext, { 0, 2 }, 2 },
        { "next after its last", kMenuNext, { 0, 2 }, 0 },
        { "next from its start again", kFace, { 0, 2 }, 2 },
        // another word is looked for from the start too
        { "the word changed", kChangeWord, { 0, 2 }, 0 },
        { "the new word from the start", kMenuNext, { 1, 2 }, 2 },
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        switch (s.action)
        {
        case kMenuFirst: ChooseOptionsMenu(kFindFirst); break;
        case kMenuNext: ChooseOptionsMenu(kFindNext); break;
        case kFace: ClickOptions(); break;
        case kLoadShort:
            // The list is hidden while text is shown and must come back before its line can be
            // double-clicked.
            ClickList();
            DoubleClick(L"short.txt");
            ASSERT_EQ(ContentText(), L"ab\r\n");
            break;
        // Only the position changes here. The old selection { 0, 2 } stays until the next step
        // finds "b" at 1.
        case kChangeWord: SetFindWord(L"b"); break;
        }
        EXPECT_EQ(Selection(), s.selection);
        EXPECT_EQ(m_pViews->m_nFindPos, s.nFindPos);
    }
    // Compared exactly, including the spaces inside the first item.
    EXPECT_EQ(m_pViews->m_menu.items, (std::vector<std::wstring>{ L"查         找", L"查找下一处" }));
}

TEST_F(ContentView, FindIsExactAndAnEmptyWordFindsNothing)
{
    File(L"text.txt", "Abc abc");
    Open();
    SelectFolder(L"");
    DoubleClick(L"text.txt");

    // In "Abc abc" the capital A is at 0 and the small a at 4, so an exact search selects 4 to 5.
    SetFindWord(L"a");
    ChooseOptionsMenu(kFindFirst);
    EXPECT_EQ(Selection(), std::make_pair(4, 5)) << "a does not find A";
    EXPECT_EQ(m_pViews->m_nFindPos, 5);
    SetFindWord(L"ABC");
    ChooseOptionsMenu(kFindFirst);
    EXPECT_EQ(Selection(), std::make_pair(4, 5)) << "ABC finds neither Abc nor abc";
    EXPECT_EQ(m_pViews->m_nFindPos, 0);

    SetFindWord(L"abc");
    ClickOptions();
    ASSERT_EQ(Selection(), std::make_pair(4, 7));
    ASSERT_EQ(m_pViews->m_nFindPos, 7);
    SetFindWord(L"");
    EXPECT_EQ(m_pViews->m_nFindPos, 0) << "another word, if an empty one, is looked for from the start";
    // Set by hand because changing the word has just cleared it. Without a value other than 0, a
    // search that wrongly starts over would not show.
    m_pViews->m_nFindPos = 7;
    ClickOptions();
    EXPECT_EQ(Selection(), std::make_pair(4, 7));
    EXPECT_EQ(m_pViews->m_nFindPos, 7) << "an empty word leaves the position";
    ChooseOptionsMenu(kFindNext);
    EXPECT_EQ(m_pViews->m_nFindPos, 7);
    ChooseOptionsMenu(kFindFirst);
    EXPECT_EQ(Selection(), std::make_pair(4, 7));
    EXPECT_EQ(m_pViews->m_nFindPos, 0) << "find still starts over";
}

TEST_F(ContentView, MultiMegabyteFileIsShownWholeAndStaysEditable)
{
    // about 3.5 million characters, far above the 30,000 an edit holds by default
    std::string text;
    std::wstring shown;
    for (int i = 0; i < 60000; ++i)
    {
        std::string line = "line " + std::to_string(i) + std::string(50, 'x');
        text += line + "\r\n";
        // Widening char by char works because the lines hold only ASCII.
        shown += std::wstring(line.begin(), line.end()) + L"\r\n";
    }
    // Has no line break in the file, but the shown text ends with one.
    text += "the last line";
    shown += L"the last line\r\n";
    File(L"big.txt", text);
    Open();
    SelectFolder(L"");
    DoubleClick(L"big.txt");
    ASSERT_EQ(Mode(), kContentMode);
    EXPECT_EQ(ContentText().size(), shown.size());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text; the size
    // check above gives the numbers.
    EXPECT_TRUE(ContentText() == shown) << "the text differs";

    // the user can still type at the end
    CEdit& edit = m_pViews->m_editContent;
    const int nLength = edit.GetWindowTextLength();
    edit.SetSel(nLength, nLength);
    // SendMessage returns only after the edit has handled the character. An edit that is at its
    // text limit or read-only would refuse it, and the length would not grow.
    edit.SendMessage(WM_CHAR, L'!', 1);
    EXPECT_EQ(edit.GetWindowTextLength(), nLength + 1);
}
