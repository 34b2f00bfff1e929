// What the content test of the search allocates, counted to the byte (heapcount.cpp): the block
// of a long file is kept for the next, and a long line is tested in pieces whatever the keyword.
#include "framework/stdiofile.h"
#include "search/contentmatch.h"
#include "tests/faults/faultsupport.h"
#include "tests/support/threadcodepage.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// A file of nBytes plain letters in lines of 100, the keyword nowhere.
void WriteLetters(LPCWSTR path, size_t nBytes)
{
    std::string text(nBytes, 'a');
    for (size_t i = 0; i < nBytes; ++i)
        text[i] = i % 100 == 99 ? '\n' : static_cast<char>('a' + i % 26);
    WriteBytes(path, text);
}

} // namespace

TEST(SearchMemory, TheLargestBlockOfALongFileIsKeptForTheNextOne)
{
    // Under Wine, making and freeing a block of the largest size costs more than reading a
    // megabyte into it: the first long file a thread reads makes one, and the next long files
    // read into the block it leaves. A thread of its own starts with none.
    CTempDir dir;
    const size_t kFile = 4 * CStdioFile::kMaxBlockSize;
    for (LPCWSTR name : { L"first.txt", L"second.txt", L"third.txt" })
        WriteLetters(dir / name, kFile);
    size_t nFirst = 0, nNext = 0, nHeldBefore = 0, nHeldAfter = 0;
    bool bHeld = true;
    std::thread search([&] {
        CContentMatch match(L"needle");
        CHeapLargeRequests largest(CStdioFile::kMaxBlockSize);
        bHeld = match.FileHolds(dir / L"first.txt");
        nFirst = largest.Count();
        nHeldBefore = HeapBytesInUse();
        bHeld = bHeld || match.FileHolds(dir / L"second.txt") || match.FileHolds(dir / L"third.txt");
        nNext = largest.Count() - nFirst;
        nHeldAfter = HeapBytesInUse();
    });
    search.join();
    EXPECT_FALSE(bHeld);
    EXPECT_EQ(nFirst, 1u) << "the first long file's block";
    EXPECT_EQ(nNext, 0u) << "blocks of the largest size made again";
    EXPECT_EQ(nHeldAfter, nHeldBefore) << "the block is left as it was found";
}

TEST(SearchMemory, ALongLineIsTestedInPiecesWhenOnlyConvertedLinesCanHoldTheKeyword)
{
    // A keyword holding the converter's default character is looked for in the lines the reader
    // converts: a piece of a line at a time, never the line, which here is 8 MiB with the keyword
    // at its end.
    const size_t kLine = 8 << 20;
    std::string letters(kLine, 'a');
    for (size_t i = 0; i < kLine; ++i)
        letters[i] = static_cast<char>('a' + i % 26);
    struct
    {
        const char* what;
        std::string bytes;
        std::wstring keyword;
    } const cases[] = {
        { "UTF-8, U+FFFD made of a bad byte", "\xEF\xBB\xBF" + letters + "x\xFFy\r\n", L"x\xFFFDy" },
        { "GBK, '?' made of a first byte and a byte that makes no character", letters + "x\x9D\x20y\r\n", L"x?y" },
    };
    CThreadCodePage gbk(936);
    CTempDir dir;
    const CString path = dir / L"long line.txt";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CContentMatch match(CString(c.keyword.c_str()));
        const size_t nBefore = HeapBytesInUse();
        ResetHeapPeak();
        EXPECT_TRUE(match.FileHolds(path));
        const size_t nPeak = HeapPeakBytes() - nBefore;
        // the reader's block, a piece as bytes, as converted units and as text tested, and little else
        EXPECT_LT(nPeak, 1u << 20) << "peak " << (nPeak >> 10) << " KB for a line of " << (kLine >> 20) << " MB";
        RecordProperty("ConvertedLineHeapPeakKB", static_cast<int>(nPeak >> 10));
    }
}

TEST(SearchMemory, ABlockWithoutTheKeywordsRarestByteIsNotCopied)
{
    // Most blocks hold the keyword's rarest byte nowhere: only the few bytes the next block needs
    // are made of them. A character the file may spell another way is never the one looked for
    // first (its byte need not be in the file), so a keyword holding one is passed over too.
    CThreadCodePage sjis(932);
    ASSERT_TRUE(sjis.Has());
    std::string block(64 * 1024, 'a');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = i % 100 == 99 ? '\n' : static_cast<char>('a' + i % 23);  // no x, y or z
    for (const wchar_t* keyword : { L"box", L"\x9AD9x", L"x\x2160\x9AD9" })
    {
        SCOPED_TRACE(testing::Message() << "keyword of " << wcslen(keyword) << " characters");
        CContentMatch match(keyword);
        const ByteKeyword& kw = match.AnsiKeyword();
        ASSERT_TRUE(kw.bExact);
        EXPECT_EQ(kw.respellings.empty(), keyword[0] == L'b') << "characters of several spellings";
        const size_t nBefore = HeapBytesInUse();
        ResetHeapPeak();
        bool bFound = false;
        {
            CByteTextScan scan(kw);
            for (int i = 0; i < 4; ++i)
                bFound = bFound || scan.Feed(block.data(), block.size());
            bFound = bFound || scan.Finish();
        }
        const size_t nPeak = HeapPeakBytes() - nBefore;
        EXPECT_FALSE(bFound);
        EXPECT_LT(nPeak, 1024u) << "peak " << nPeak << " bytes for blocks of " << block.size();
    }
}
