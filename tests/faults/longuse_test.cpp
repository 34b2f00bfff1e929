// Long use: hundreds of selections, searches, content loads and menus in a row leave the
// process holding what it held before: handles, GDI and USER objects, and memory.
#include "framework/msgloop.h"
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"

namespace {

class LongUse : public PaneTest
{
protected:
    // One round of what a user does all day, alternating between two folders: a selection and a
    // load of its first file, a find in it, a search (by content or by name, switched on the
    // button's menu now and then) and a load of its first hit, the context menu opened and
    // dismissed, and an action that starts a program.
    void Round(int i)
    {
        const bool odd = i % 2 != 0;
        SelectFolder(odd ? L"A" : L"B");
        LoadFirstLine();
        ClickOptions();
        ClickList();
        Search(odd ? L"A" : L"", L"keyword", i / 10 % 2 ? kByName : kByContent);
        LoadFirstLine();
        ClickList();
        RightClickList(LinePoint(0));
        CShellRecorder shell;
        ChooseFromContextMenu(0, kNotepad);
        m_nStarted += static_cast<int>(shell.calls.size());
        // as the program's message loop does after every message
        AfxDeleteTempWindows();
    }

    void LoadFirstLine()
    {
        m_pViews->m_listResults.SetCurSel(0);
        ClickContent();
        m_nLoads += InContentMode() ? 1 : 0;
    }

    int m_nLoads = 0;
    int m_nStarted = 0;
};

} // namespace

TEST_F(LongUse, FiveHundredRoundsOfSelectionsSearchesAndLoadsLeaveHoldingsFlat)
{
    Folder(L"A");
    Folder(L"B");
    for (LPCWSTR rel : { L"A\\keyword-a.txt", L"A\\other.txt", L"B\\b.txt", L"B\\keyword-b.txt" })
        File(rel, "the first line\r\nthe keyword\r\n");
    Open();
    Tree().Expand(Root(), TVE_EXPAND);
    m_pViews->m_editFind.SetWindowText(L"keyword");

    // Everything a round creates once and keeps (a cached font, a grown buffer) exists after
    // the warm-up. What is measured after it may differ by a small constant, as the heap and
    // the system's tables settle, but never by something that grows with the rounds.
    const int kWarmUp = 20;
    for (int i = 0; i < kWarmUp; ++i)
        Round(i);
    const CHoldings before = MeasureHoldings();
    const int kRounds = 500;
    for (int i = 0; i < kRounds; ++i)
        Round(i);
    const CHoldings after = MeasureHoldings();
    ASSERT_EQ(m_nLoads, 2 * (kWarmUp + kRounds)) << "every round loaded twice";
    ASSERT_EQ(m_nStarted, kWarmUp + kRounds) << "every round ran to its end";

    SCOPED_TRACE(testing::PrintToString(before) + " before, " + testing::PrintToString(after) + " after");
    EXPECT_LE(after.nHandles, before.nHandles + 4);
    EXPECT_LE(after.nGdiObjects, before.nGdiObjects + 4);
    EXPECT_LE(after.nUserObjects, before.nUserObjects + 4);
    EXPECT_LE(after.nHeapBytes, before.nHeapBytes + 4096) << "less than 10 bytes a round";
    EXPECT_LE(after.nPrivateBytes, before.nPrivateBytes + (2 << 20));
}

TEST_F(LongUse, CountersSeeWhatTheProcessTakes)
{
    // the measure itself: each count moves when the process takes one more of its kind
    // (a first window of the thread brings a window of the input method along: made before)
    HWND hFirst = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const CHoldings before = MeasureHoldings();
    HANDLE hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
    HMENU hMenu = CreatePopupMenu();
    HWND hWnd = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> block(1 << 20, 'x');
    const CHoldings during = MeasureHoldings();
    DestroyWindow(hWnd);
    DestroyWindow(hFirst);
    DestroyMenu(hMenu);
    DeleteObject(hBrush);
    CloseHandle(hEvent);
    EXPECT_EQ(during.nHandles, before.nHandles + 1);
    EXPECT_EQ(during.nGdiObjects, before.nGdiObjects + 1);
    EXPECT_EQ(during.nUserObjects, before.nUserObjects + 2);
    EXPECT_GE(during.nHeapBytes, before.nHeapBytes + block.size());
    EXPECT_GE(during.nPrivateBytes, before.nPrivateBytes + block.size() / 2);
}
