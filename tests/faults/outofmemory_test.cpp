// A producer of the result store that runs out of memory half-way: the error is reported, the
// list and the store agree afterwards, so that no command acts on a file other than its line
// shows, and the next listing or search fills both again.
#include "search/fileandpath.h"
#include "tests/faults/faultpanes.h"
#include "tests/faults/faultsupport.h"
#include "tests/faults/heaplimit.h"
#include <functional>
#include <new>
#include <string>

namespace {

// The store keeps its records and their texts in blocks larger than the limit; every other
// block of a listing or a search is much smaller.
const int kFiles = 3000;
const size_t kBlockLimit = 32 * 1024;

class OutOfMemory : public FaultPaneTest
{
protected:
    // Line i shows record i, and there are as many lines as records.
    void ExpectListShowsStore()
    {
        std::vector<std::wstring> lines;
        for (const Record& r : Store())
            lines.push_back(r.name + L" ==> " + r.folder);
        EXPECT_EQ(ListLines(), lines);
    }
};

} // namespace

TEST_F(OutOfMemory, AProducerCutShortLeavesTheListAndTheStoreAgreeing)
{
    Folder(L"many");
    for (int i = 0; i < kFiles; ++i)
        File(CString(L"many\\hit") + std::to_wstring(i).c_str() + L".txt");
    File(L"other.txt");
    Open();
    Tree().Expand(Root(), TVE_EXPAND);

    struct Case
    {
        const char* what;
        std::function<void()> produce;
    };
    const Case cases[] = {
        { "a folder listed", [&] { SelectFolder(L"many"); } },
        { "a search by name", [&] { SetKeyword(L"hit"); ClickSearch(); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // the lines of another result, one of them selected
        SelectFolder(L"");
        ASSERT_EQ(ListLines(), std::vector<std::wstring>{ L"other.txt ==> " + Path(L"") });
        m_pViews->m_listResults.SetCurSel(0);

        CMessageBoxCapture boxes;
        {
            CHeapBlockLimit limit(kBlockLimit);
            c.produce();
        }
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"内存不足。" });
        EXPECT_TRUE(Store().empty()) << "no part of a result is shown as if it were the whole";
        ExpectListShowsStore();

        // the commands find no line to act on
        CShellRecorder shell;
        ChooseFromContextMenu(0, kDefault);
        EXPECT_TRUE(shell.calls.empty());

        // with memory again, the same producer fills the store and the list
        SelectFolder(L"");
        c.produce();
        EXPECT_EQ(Store().size(), static_cast<size_t>(kFiles));
        ExpectListShowsStore();
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
}

TEST(OutOfMemoryAtStart, AMainDialogWithoutMemoryForItsSecondPaneLeavesNothingBehind)
{
    // the results pane's block is the larger: a limit between the two lets only the folder pane be made
    ASSERT_GT(sizeof(CTabViews), sizeof(CTabTree));
    const size_t nBefore = HeapBytesInUse();
    {
        CHeapBlockLimit limit(sizeof(CTabTree));
        EXPECT_THROW(CtarnelDlg dlg, std::bad_alloc);
    }
    EXPECT_EQ(HeapBytesInUse(), nBefore) << "the folder pane was left behind";
}

TEST(OutOfMemoryInTheStore, ARecordThatCouldNotBeKeptTakesNoPlace)
{
    // the store's places for records come in chunks of 4,096: the next record opens a chunk
    const int kChunk = 4096;
    CFileAndPathArray store;
    for (int i = 0; i < kChunk; ++i)
        store.Add(CFileAndPath(CString(L"f") + std::to_wstring(i).c_str() + L".txt", L"C:\\data"));
    // a name far longer than a block of the store's texts, which alone needs a block larger than allowed
    const CFileAndPath huge(std::wstring(200000, L'n').c_str(), L"C:\\data");
    {
        CHeapBlockLimit limit(100 * 1024);
        EXPECT_THROW(store.Add(huge), std::bad_alloc);
    }
    EXPECT_EQ(store.GetSize(), kChunk);
    EXPECT_EQ(store.Add(CFileAndPath(L"next.txt", L"C:\\data")), kChunk);
    ASSERT_NE(store.PeekFileName(kChunk), nullptr) << "the record went to another place than its own";
    EXPECT_STREQ(store.PeekFileName(kChunk), L"next.txt");
    EXPECT_EQ(store.GetAt(kChunk).m_strFilePath, L"C:\\data");
    EXPECT_EQ(store.GetAt(kChunk - 1).m_strFileName, L"f4095.txt");
}
