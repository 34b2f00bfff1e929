// What the content view shows for a file's lines: whole lines as they are, very long lines in
// pieces, and a very large file cut with a note. Small limits stand in for the real ones.
#include "panes/contenttext.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const wchar_t kNote[] = L"(cut)";

struct ShapeCase
{
    const char* what;
    size_t nMaxChars, nMaxLine;
    std::vector<std::wstring> lines;
    std::wstring expected;
    bool bCut;
    size_t nLinesTaken; // how many lines AddLine accepted before it asked for no more
};

std::wstring Shape(const ShapeCase& c, bool& bCut, size_t& nTaken)
{
    CContentText text(c.nMaxChars, c.nMaxLine);
    nTaken = 0;
    for (const std::wstring& line : c.lines)
    {
        if (!text.AddLine(CString(line.c_str())))
            break;
        ++nTaken;
    }
    text.Finish(CString(kNote));
    bCut = text.IsCut();
    return text.GetText();
}

} // namespace

TEST(ContentText, ShapesLinesIntoTheShownText)
{
    const std::wstring hi(1, wchar_t(0xD83D)), lo(1, wchar_t(0xDE00)); // one character of two units
    const ShapeCase cases[] = {
        { "ordinary lines as they are", 100, 10, { L"one", L"", L"two" }, L"one\r\n\r\ntwo\r\n", false, 3 },
        { "no lines, no text", 100, 10, {}, L"", false, 0 },
        { "a line of the longest length stays whole", 100, 4, { L"abcd" }, L"abcd\r\n", false, 1 },
        { "a longer line in pieces", 100, 4, { L"abcdefghij" }, L"abcd\r\nefgh\r\nij\r\n", false, 1 },
        { "a two-unit character is not split", 100, 4, { L"abc" + hi + lo + L"d" },
          L"abc\r\n" + hi + lo + L"d\r\n", false, 1 },
        { "a file of exactly the most characters is whole", 6, 10, { L"abc", L"def" }, L"abc\r\ndef\r\n", false, 2 },
        { "cut inside a line", 5, 10, { L"abc", L"defgh" }, L"abc\r\nde\r\n(cut)\r\n", true, 1 },
        { "cut inside a long line's pieces", 7, 3, { L"abcdefghij" }, L"abc\r\ndef\r\ng\r\n(cut)\r\n", true, 0 },
        { "a full text followed by an empty line is cut", 3, 10, { L"abc", L"" }, L"abc\r\n(cut)\r\n", true, 1 },
        { "no line is read after the cut", 2, 10, { L"abc", L"never" }, L"ab\r\n(cut)\r\n", true, 0 },
        { "a two-unit character at the cut is left out whole", 4, 10, { L"abc" + hi + lo },
          L"abc\r\n(cut)\r\n", true, 0 },
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool bCut = false;
        size_t nTaken = 0;
        EXPECT_EQ(Shape(c, bCut, nTaken), c.expected);
        EXPECT_EQ(bCut, c.bCut);
        EXPECT_EQ(nTaken, c.nLinesTaken);
    }
}

TEST(ContentText, TheStartOfALineThatGoesOnCutsTheText)
{
    // what a reader gives of a line too long to read whole
    CContentText text(100, 4);
    EXPECT_TRUE(text.AddLine(CString(L"first")));
    EXPECT_FALSE(text.AddLine(CString(L"abcdef"), true));
    EXPECT_FALSE(text.AddLine(CString(L"never")));
    text.Finish(CString(kNote));
    EXPECT_TRUE(text.IsCut());
    EXPECT_EQ(text.GetText(), L"firs\r\nt\r\nabcd\r\nef\r\n(cut)\r\n");

    // a part that ends in the first half of a character leaves that half out
    CContentText halves(100, 10);
    EXPECT_FALSE(halves.AddLine(CString(L"ab\xD83D"), true));
    halves.Finish(CString(kNote));
    EXPECT_EQ(halves.GetText(), L"ab\r\n(cut)\r\n");
}

TEST(ContentText, RealLimitsLeaveOrdinaryFilesWholeAndCapBigOnes)
{
    // the README's limits by their numbers, so that a change of the class's constants shows here
    const size_t kLongestLine = 65536, kMostChars = 16777216;

    // a line of 65,536 characters is shown whole, one character more is not
    CContentText whole;
    const std::wstring longest(kLongestLine, L'x');
    EXPECT_TRUE(whole.AddLine(CString(longest.c_str())));
    EXPECT_EQ(whole.GetText(), longest + L"\r\n");

    CContentText big;
    const std::wstring line(kLongestLine + 1, L'y');
    size_t nLines = 0;
    while (big.AddLine(CString(line.c_str())))
        ++nLines;
    big.Finish(CString(kNote));
    EXPECT_TRUE(big.IsCut());
    const std::wstring& t = big.GetText();
    // every line but the last given came whole, in two pieces: 65,536 characters and one
    EXPECT_EQ(t.find(L"\r\n"), kLongestLine);
    EXPECT_EQ(t.substr(kLongestLine, 5), L"\r\ny\r\n");
    EXPECT_EQ(nLines, kMostChars / line.size());
    // and the text holds the first 16,777,216 characters of the file
    size_t nShown = 0;
    for (wchar_t c : t)
        nShown += c == L'y';
    EXPECT_EQ(nShown, kMostChars);
    EXPECT_EQ(t.substr(t.size() - 7), L"(cut)\r\n");
}
