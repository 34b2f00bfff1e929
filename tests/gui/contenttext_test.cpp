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
    // the most characters count the line breaks too: "abc\r\n" is five
    const ShapeCase cases[] = {
        { "ordinary lines as they are", 100, 10, { L"one", L"", L"two" }, L"one\r\n\r\ntwo\r\n", false, 3 },
        { "no lines, no text", 100, 10, {}, L"", false, 0 },
        { "a line of the longest length stays whole", 100, 4, { L"abcd" }, L"abcd\r\n", false, 1 },
        { "a longer line in pieces", 100, 4, { L"abcdefghij" }, L"abcd\r\nefgh\r\nij\r\n", false, 1 },
        { "a two-unit character is not split", 100, 4, { L"abc" + hi + lo + L"d" },
          L"abc\r\n" + hi + lo + L"d\r\n", false, 1 },
        { "a file of exactly the most characters is whole", 10, 10, { L"abc", L"def" }, L"abc\r\ndef\r\n", false, 2 },
        { "cut inside a line", 9, 10, { L"abc", L"defgh" }, L"abc\r\nde\r\n(cut)\r\n", true, 1 },
        { "cut inside a long line's pieces", 11, 3, { L"abcdefghij" }, L"abc\r\ndef\r\n(cut)\r\n", true, 0 },
        { "a full text followed by an empty line is cut", 5, 10, { L"abc", L"" }, L"abc\r\n(cut)\r\n", true, 1 },
        { "empty lines count their breaks", 6, 10, { L"", L"", L"", L"x" }, L"\r\n\r\n\r\n(cut)\r\n", true, 3 },
        { "a line with text needs room for a character beside its break", 7, 10, { L"abc", L"x" },
          L"abc\r\n(cut)\r\n", true, 1 },
        { "an empty line needs room for its break alone", 7, 10, { L"abc", L"", L"x" }, L"abc\r\n\r\n(cut)\r\n", true,
          2 },
        { "no line is read after the cut", 4, 10, { L"abc", L"never" }, L"ab\r\n(cut)\r\n", true, 0 },
        { "a two-unit character at the cut is left out whole", 6, 10, { L"abc" + hi + lo },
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

TEST(ContentText, ALineThatComesInPiecesIsShownAsOne)
{
    // the reader hands a long line over in pieces that have nothing to do with the shown lines
    CContentText text(100, 4);
    EXPECT_TRUE(text.AddLine(CString(L"abc"), true));
    EXPECT_TRUE(text.AddLine(CString(L"defgh"), true));
    EXPECT_TRUE(text.AddLine(CString(L"ij")));
    EXPECT_TRUE(text.AddLine(CString(L"next")));
    text.Finish(CString(kNote));
    EXPECT_FALSE(text.IsCut());
    EXPECT_EQ(text.GetText(), L"abcd\r\nefgh\r\nij\r\nnext\r\n");

    // a character of two units split between two pieces stays whole on a shown line
    CContentText pair(100, 4);
    EXPECT_TRUE(pair.AddLine(CString(L"abc\xD83D"), true));
    EXPECT_TRUE(pair.AddLine(CString(L"\xDE00" L"d")));
    EXPECT_EQ(pair.GetText(), L"abc\r\n\xD83D\xDE00" L"d\r\n");

    // a cut after the first half of such a character leaves that half out
    CContentText halves(5, 10);
    EXPECT_TRUE(halves.AddLine(CString(L"ab\xD83D"), true));
    EXPECT_FALSE(halves.AddLine(CString(L"\xDE00"), true));
    halves.Finish(CString(kNote));
    EXPECT_EQ(halves.GetText(), L"ab\r\n(cut)\r\n");
}

TEST(ContentText, ReservesTheTextOfAFileAtOnce)
{
    // a file of n bytes gives at most 2n characters (a LF becomes a line break of two), n in
    // UTF-16, and the shown text never more than the most
    CContentText small;
    small.ReserveForFile(1000, false);
    EXPECT_GE(small.GetText().capacity(), 2000u);
    EXPECT_LT(small.GetText().capacity(), 4000u);
    CContentText wide;
    wide.ReserveForFile(1000, true);
    EXPECT_GE(wide.GetText().capacity(), 1000u);
    EXPECT_LT(wide.GetText().capacity(), 2000u);
    CContentText huge(1000, 10);
    huge.ReserveForFile(1ull << 40, false);
    EXPECT_GE(huge.GetText().capacity(), 1000u);
    EXPECT_LT(huge.GetText().capacity(), 2000u);
}

TEST(ContentText, RealLimitsLeaveOrdinaryFilesWholeAndCapBigOnes)
{
    // the README's limits by their numbers, so that a change of the class's constants shows here
    const size_t kLongestLine = 65536, kMostChars = 16777216;
    const std::wstring note = std::wstring(kNote) + L"\r\n";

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
    // every line but the last given came whole, on two shown lines: 65,536 characters and one
    EXPECT_EQ(t.find(L"\r\n"), kLongestLine);
    EXPECT_EQ(t.substr(kLongestLine, 5), L"\r\ny\r\n");
    EXPECT_EQ(nLines, kMostChars / (line.size() + 4));
    // the text, its line breaks included, fills the 16,777,216 characters but for the last
    // line's break, and the note follows
    ASSERT_GT(t.size(), note.size());
    EXPECT_LE(t.size() - note.size(), kMostChars);
    EXPECT_GE(t.size() - note.size(), kMostChars - 1);
    EXPECT_EQ(t.substr(t.size() - note.size()), note);

    // twenty million empty lines are twenty million line breaks: the view holds as many as fit
    CContentText empty;
    size_t nEmpty = 0;
    while (nEmpty < 20000000 && empty.AddLine(CString()))
        ++nEmpty;
    empty.Finish(CString(kNote));
    EXPECT_TRUE(empty.IsCut());
    EXPECT_EQ(nEmpty, kMostChars / 2);
    EXPECT_EQ(empty.GetText().size(), kMostChars + note.size());
}
