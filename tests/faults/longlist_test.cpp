// A list longer than 65,535 lines: a right-click selects the line under the cursor wherever the
// list is scrolled, and the context menu's commands act on the file that line shows.
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"
#include <algorithm>

namespace {

const int kLines = 70000;

class LongList : public FaultPaneTest
{
protected:
    void SetUp() override
    {
        Folder(L"many");
        // one Unix command makes them in a moment; file by file is the way elsewhere
        if (RunUnixScript(PathOf(L"many"), "seq -f 'f%05g.txt' 0 " + std::to_string(kLines - 1) + " | xargs touch"))
            return;
        for (int i = 0; i < kLines; ++i)
            File((L"many\\f" + std::to_wstring(i) + L".txt").c_str());
    }
    void TearDown() override
    {
        PaneTest::TearDown();
        RunUnixScript(PathOf(L"many"), "find . -name 'f*.txt' -delete");
    }

    CListBox& List() { return m_pViews->m_listResults; }

    // Shows the line near the top of the list without selecting it.
    void ScrollTo(int nLine)
    {
        List().SetCurSel(-1);
        List().SendMessage(LB_SETTOPINDEX, std::max(0, nLine - 2));
    }

    // The full path of the file that a line shows: its folder, a backslash and its name.
    std::wstring PathShownBy(int nLine)
    {
        CString line;
        List().GetText(nLine, line);
        const std::wstring text = line.Str();
        const size_t arrow = text.find(L" ==> ");
        return text.substr(arrow + 5) + L"\\" + text.substr(0, arrow);
    }
};

} // namespace

TEST_F(LongList, RightClickSelectsTheLineUnderTheCursorPastLine65535)
{
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    SelectFolder(L"many");
    ASSERT_EQ(List().GetCount(), kLines);

    struct Case
    {
        const char* what;
        int nLine;       // shown near the top, and right-clicked
        int nSelected;
    };
    const Case cases[] = {
        { "a line below 65,536", 4463, 4463 },
        { "line 65,535", 65535, 65535 },
        { "line 65,536", 65536, 65536 },
        { "the last line", kLines - 1, kLines - 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScrollTo(c.nLine);
        RightClickList(LinePoint(c.nLine));
        EXPECT_EQ(ListSelection(), c.nSelected);
    }

    // scrolled to the end, the bottom edge of the list is at or below the last line
    ScrollTo(kLines);
    CRect rc;
    List().GetClientRect(rc);
    RightClickList(CPoint(5, rc.bottom - 1));
    EXPECT_EQ(ListSelection(), kLines - 1) << "below the last line";

    // the commands act on the file of the line that was clicked
    CShellRecorder shell;
    ScrollTo(kLines - 1);
    ChooseFromContextMenu(kLines - 1, kDefault);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, PathShownBy(kLines - 1));
}

TEST(LongListMemory, ARecordOfTheStoreCostsLittleMoreThanItsName)
{
    // 200,000 hits of a search, 25 a folder: the store holds their names and each folder once
    const size_t nBefore = HeapBytesInUse();
    size_t nNameBytes = 0, nHeld = 0;
    {
        CFileAndPathArray store;
        for (int i = 0; i < 200000; ++i)
        {
            const std::wstring folder = L"C:\\Users\\someone\\Documents\\projects\\archive\\folder-" + std::to_wstring(i / 25);
            const std::wstring name = L"f" + std::to_wstring(1000000 + i) + L"_report.txt";
            nNameBytes += (name.size() + 1) * sizeof(wchar_t);
            store.Add(CFileAndPath(name.c_str(), folder.c_str()));
        }
        nHeld = HeapBytesInUse() - nBefore;
    }
    EXPECT_EQ(HeapBytesInUse(), nBefore) << "the store let go of everything";
    // a name, and some 16 bytes a record besides, for its place and its folder's
    EXPECT_LT(nHeld, nNameBytes + 200000 * 24) << nHeld / 200000 << " bytes a record";
    RecordProperty("StoreBytesPerRecord", static_cast<int>(nHeld / 200000));
}
