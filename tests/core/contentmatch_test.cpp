// The search's content test: the text of a file goes through in pieces, and a line holds the
// keyword exactly when the reader's line, its letters A to Z lower-cased, holds it.
#include "search/contentmatch.h"
#include "search/filematcher.h"
#include "search/unitscan.h"
#include "textio/stdiofileex.h"
#include "tests/support/testfiles.h"
#include "tests/support/threadcodepage.h"
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace std::string_literals;

namespace {

enum Enc { kAnsi, kUtf8, kUtf16LE, kUtf16BE };
const Enc kEncs[] = { kAnsi, kUtf8, kUtf16LE, kUtf16BE };
const char* Name(Enc e)
{
    return e == kAnsi ? "ANSI 936" : e == kUtf8 ? "UTF-8" : e == kUtf16LE ? "UTF-16LE" : "UTF-16BE";
}

// The thread's ANSI code page pinned to 936 (GBK), whatever the environment says.
class CGbkThread
{
public:
    CGbkThread() : m_old(GetThreadLocale()) { SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT)); }
    ~CGbkThread() { SetThreadLocale(m_old); }

private:
    LCID m_old;
};

std::string Mark(Enc e)
{
    return e == kUtf8 ? "\xEF\xBB\xBF" : e == kUtf16LE ? "\xFF\xFE" : e == kUtf16BE ? "\xFE\xFF" : "";
}

std::string Body(const std::wstring& text, Enc e)
{
    switch (e)
    {
    case kAnsi: return ToCodePage(text, 936);
    case kUtf8: return ToUtf8(text);
    default: return ToUtf16(text, e == kUtf16BE);
    }
}

// The text of bytes in a code page, 936 unless said.
std::wstring CharOf(const std::string& bytes, UINT nCodePage = 936)
{
    wchar_t buf[16] = {};
    int n = MultiByteToWideChar(nCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), buf, 16);
    return std::wstring(buf, n > 0 ? n : 0);
}

// The scan's loops as the processor has them: unit by unit, sixteen bytes a step with SSE2, and
// thirty-two with AVX2.
std::vector<unitscan::ScanLoops> ScanPaths()
{
    std::vector<unitscan::ScanLoops> paths;
    for (unitscan::ScanLoops loops : { unitscan::loopsUnitByUnit, unitscan::loopsSse2, unitscan::loopsAvx2 })
    {
        if (unitscan::HasLoops(loops))
            paths.push_back(loops);
    }
    return paths;
}

const char* LoopsName(unitscan::ScanLoops loops)
{
    return loops == unitscan::loopsAvx2 ? "AVX2 loops" : loops == unitscan::loopsSse2 ? "SSE2 loops" : "unit by unit";
}

// Runs the scan with one set of loops while it exists, and says which in a failure.
class CScanPath
{
public:
    explicit CScanPath(unitscan::ScanLoops loops)
        : m_old(unitscan::UsedLoops()), m_trace(__FILE__, __LINE__, LoopsName(loops))
    {
        EXPECT_TRUE(unitscan::UseLoops(loops));
    }
    ~CScanPath() { unitscan::UseLoops(m_old); }
    CScanPath(const CScanPath&) = delete;
    CScanPath& operator=(const CScanPath&) = delete;

private:
    unitscan::ScanLoops m_old;
    testing::ScopedTrace m_trace;
};

// Feeds the text after the mark to the scan of its encoding in blocks of the given size.
bool ScanInBlocks(const std::string& body, Enc e, const std::wstring& keyword, size_t nBlock)
{
    CContentMatch match(CString(keyword.c_str()));
    auto run = [&](auto& scan) {
        for (size_t at = 0; at < body.size(); at += nBlock)
        {
            if (scan.Feed(body.data() + at, std::min(nBlock, body.size() - at)))
                return true;
        }
        return scan.Finish();
    };
    if (e == kUtf16LE || e == kUtf16BE)
    {
        CUtf16TextScan scan(keyword, e == kUtf16BE);
        return run(scan);
    }
    const ByteKeyword& kw = e == kUtf8 ? match.Utf8Keyword() : match.AnsiKeyword();
    EXPECT_FALSE(kw.bConvert) << "a keyword that only converted lines can hold is not looked for in bytes";
    CByteTextScan scan(kw);
    return run(scan);
}

std::string Repeated(const std::string& bytes, size_t n)
{
    std::string out;
    while (n-- > 0)
        out += bytes;
    return out;
}

// What the reader says of the same bytes: whether one of its lines, lower-cased, holds the keyword.
bool LineHolds(LPCWSTR path, const std::wstring& keyword)
{
    CStdioFileEx file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return false;
    CString line;
    while (file.ReadString(line))
    {
        if (line.MakeLower().Find(keyword.c_str()) >= 0)
            return true;
    }
    return false;
}

struct Case
{
    const char* what;
    std::wstring text;
    std::wstring keyword;  // lower-cased, as the search hands it over
    bool holds;
};

const Case kCases[] = {
    { "a word in a line", L"one two\r\nthree needle four\r\n", L"needle", true },
    { "capitals A to Z lower-cased", L"a NeEdLe here", L"needle", true },
    { "the keyword at the first unit", L"needle and more", L"needle", true },
    { "the keyword at the very last unit", L"more and needle", L"needle", true },
    { "the keyword is the whole text", L"n", L"n", true },
    { "the keyword longer than the text", L"need", L"needle", false },
    { "split over two lines", L"nee\r\ndle", L"needle", false },
    { "split by a lone LF", L"nee\ndle", L"needle", false },
    { "a lone CR is dropped", L"nee\rdle", L"needle", true },
    { "CR LF ends the line", L"abc\r\ndef", L"cdef", false },
    { "several CRs are dropped", L"n\r\re\red\r\rle\r\r\n", L"needle", true },
    { "a NUL before the keyword ends the text", L"ab\0 needle\r\nnext"s, L"needle", false },
    { "the line after a NUL is read", L"ab\0x\r\nneedle"s, L"needle", true },
    { "a NUL after the keyword", L"needle\0tail"s, L"needle", true },
    { "a NUL inside the keyword", L"nee\0dle"s, L"needle", false },
    { "the empty keyword in a line", L"x", L"", true },
    { "the empty keyword in an empty line", L"\r\n", L"", true },
    { "the empty keyword in no text", L"", L"", false },
    { "a keyword with a line break", L"a\r\nb", L"a\r\nb", false },
    { "Chinese", L"中文的测试\r\n", L"文的测", true },
    { "Chinese not there", L"中文的测试\r\n", L"文测", false },
    { "accented capitals stay", L"CAFÉ", L"café", false },
    { "accented small letters", L"café", L"café", true },
    { "full-width capitals stay", L"ＡＢ", L"ａｂ", false },
    { "a repeated start", L"nenenenedle", L"needle", false },
    { "a repeated start that matches", L"nenenenedle neneedle", L"needle", true },
};

} // namespace

TEST(ContentMatch, EachCaseInEveryEncodingAndEveryBlockSizeAgreesWithTheReadersLines)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        CGbkThread gbk;
        CTempDir dir;
        const size_t kBlocks[] = { 1, 2, 3, 5, 8, 65536 };
        for (const Case& c : kCases)
        {
            for (Enc e : kEncs)
            {
                SCOPED_TRACE(std::string(c.what) + ", " + Name(e));
                const std::string body = Body(c.text, e);
                if (e == kAnsi && CharOf(body) != c.text)
                    continue;  // GBK cannot spell the text
                const CString path = dir / L"case.txt";
                WriteBytes(path, Mark(e) + body);
                ASSERT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
                CContentMatch match(CString(c.keyword.c_str()));
                EXPECT_EQ(match.FileHolds(path), c.holds);
                for (size_t n : kBlocks)
                    EXPECT_EQ(ScanInBlocks(body, e, c.keyword, n), c.holds) << "blocks of " << n;
            }
        }
    }
}

TEST(ContentMatch, SurrogatePairsAreUnitsOfTheLine)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        const std::wstring text = L"smile \xD83D\xDE00 end\r\n";
        struct
        {
            std::wstring keyword;
            bool holds;
        } const cases[] = {
            { L"\xD83D\xDE00 end", true },
            { L"e \xD83D", true },  // half a character is units of the line too
            { L"\xDE00 e", true },
            { L"\xDE00\xD83D", false },
        };
        for (const auto& c : cases)
        {
            for (Enc e : { kUtf16LE, kUtf16BE })
            {
                for (size_t n : { 1, 3, 7, 64 })
                    EXPECT_EQ(ScanInBlocks(Body(text, e), e, c.keyword, n), c.holds) << Name(e) << ", blocks of " << n;
            }
        }
        // in UTF-8 the pair is one character of four bytes, cut anywhere by the blocks
        for (size_t n : { 1, 2, 3, 4, 5 })
            EXPECT_TRUE(ScanInBlocks(Body(text, kUtf8), kUtf8, L"\xD83D\xDE00 end", n)) << "blocks of " << n;
    }
}

TEST(ContentMatch, DoubleByteTextMatchesWholeCharactersOnly)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        CGbkThread gbk;
        // In GBK the second byte of a character may have a letter's value, as in 0x81 0x41 and
        // 0x81 0x61. That byte is no letter, and no match starts on it.
        const std::string u4e02 = "\x81\x41", u4e44 = "\x81\x61";
        const std::wstring chA = CharOf(u4e02), cha = CharOf(u4e44);
        ASSERT_EQ(chA.size(), 1u);
        ASSERT_EQ(cha.size(), 1u);
        ASSERT_EQ(ToCodePage(chA, 936), u4e02);
        ASSERT_EQ(ToCodePage(cha, 936), u4e44);
        struct
        {
            const char* what;
            std::string bytes;
            std::wstring keyword;
            bool holds;
        } const cases[] = {
            { "a second byte of value A is not lower-cased", u4e02, L"a", false },
            { "a second byte of value a is not found as a letter", u4e44, L"a", false },
            { "no match starts on a second byte", u4e44 + "b", L"ab", false },
            { "the letters themselves", "AB", L"ab", true },
            { "the character itself", "x" + u4e44 + "b", cha + L"b", true },
            { "after the character", u4e02 + "Ab", L"ab", true },
            { "a run of characters, then the keyword", u4e44 + u4e44 + u4e02 + "ab", L"ab", true },
            { "a run of characters with second bytes in the keyword", u4e44 + u4e44 + u4e44, L"a" + cha, false },
            { "a CR between the bytes of a character is dropped", "\x81\r\x61", cha, true },
            { "a first byte at the end of its line stands alone", "\x81\r\nab", L"ab", true },
            { "a first byte at the end of its line pairs with nothing", "x\x81\n\x61", cha, false },
        };
        for (const auto& c : cases)
        {
            for (size_t n : { 1, 2, 3, 64 })
                EXPECT_EQ(ScanInBlocks(c.bytes, kAnsi, c.keyword, n), c.holds) << c.what << ", blocks of " << n;
        }
    }
}

TEST(ContentMatch, ABlockWithoutTheRarestByteHandsOnWhatTheNextBlockNeeds)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // A block that holds the keyword's rarest byte in neither case is not tested: only the
        // carry and the state the next block needs are made of it. Each text comes in two blocks,
        // the first without an x, the rarest byte of the keywords here.
        CGbkThread gbk;
        const std::string cha = "\x81\x61";  // one GBK character; its second byte has the value of a
        const std::wstring wcha = CharOf(cha);
        ASSERT_EQ(wcha.size(), 1u);
        struct
        {
            const char* what;
            std::string first, second;
            std::wstring keyword;
            bool holds;
            bool bAnsiOnly;
        } const cases[] = {
            { "the keyword's start ends the first block", "zz abc", "x tail", L"abcx", true, false },
            { "in capitals", "zz ABC", "X tail", L"abcx", true, false },
            { "with a CR in it", "zz ab\rc", "x", L"abcx", true, false },
            { "with CRs at the end of the block", "zz abc\r\r", "\rx", L"abcx", true, false },
            { "after a LF", "zz\nab", "cx", L"abcx", true, false },
            { "a LF before the rest", "zz abc\n", "x", L"abcx", false, false },
            { "a NUL before it", "zz a\0bc"s, "x", L"abcx", false, false },
            { "a NUL in an earlier line", "a\0z\nabc"s, "x", L"abcx", true, false },
            { "a block shorter than the carry", "c", "x", L"abcx", false, false },
            { "the first block the whole keyword but the last", "abc", "x", L"abcx", true, false },
            { "the keyword begins the second block", "zz ", "abcx tail", L"abcx", true, false },
            { "CRs after the rarest byte at the block's start", "zz ab", "x\r\r\r\r\r\rcdefg t", L"abxcdefg", true, false },
            { "a second byte in the first block's carry", "z\nz" + cha, "x", wcha + L"x", true, true },
            { "a first byte ends the first block", "z\nz\x81", "\x61x", wcha + L"x", true, true },
            { "whose second byte is no letter", "z\nzz\x81", "\x61x", L"ax", false, true },
            { "a first byte before the LF stands alone", "z\x81\nab", "cx", L"abcx", true, true },
            // no LF in the block: the carry is made from where a character begins
            { "a line of characters ends the first block", cha + cha + cha, "x", L"a" + wcha + L"x", false, true },
            { "the keyword's characters end it", cha + cha + cha, "x", wcha + wcha + L"x", true, true },
            { "a CR inside one of them", cha + "\x81\r\x61" + cha, "x", L"a" + wcha + L"x", false, true },
        };
        for (const auto& c : cases)
        {
            for (Enc e : { kAnsi, kUtf8 })
            {
                if (c.bAnsiOnly && e != kAnsi)
                    continue;
                SCOPED_TRACE(std::string(c.what) + ", " + Name(e));
                CContentMatch match(CString(c.keyword.c_str()));
                CByteTextScan scan(e == kUtf8 ? match.Utf8Keyword() : match.AnsiKeyword());
                const bool bFirst = scan.Feed(c.first.data(), c.first.size());
                EXPECT_FALSE(bFirst);
                const bool bSecond = scan.Feed(c.second.data(), c.second.size());
                EXPECT_EQ(bSecond || scan.Finish(), c.holds);
                // and the reader's lines agree
                CTempDir dir;
                const CString path = dir / L"two.txt";
                WriteBytes(path, Mark(e) + c.first + c.second);
                EXPECT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
            }
            // in UTF-16, with the blocks' boundary between two units and inside one
            for (Enc e : { kUtf16LE, kUtf16BE })
            {
                if (c.bAnsiOnly)
                    continue;
                const std::string first = Body(CharOf(c.first), e), second = Body(CharOf(c.second), e);
                for (size_t cut : { first.size(), first.size() + 1 })
                {
                    SCOPED_TRACE(std::string(c.what) + ", " + Name(e) + ", cut after byte " + std::to_string(cut));
                    const std::string body = first + second;
                    CUtf16TextScan scan(c.keyword, e == kUtf16BE);
                    EXPECT_FALSE(scan.Feed(body.data(), cut));
                    const bool bSecond = scan.Feed(body.data() + cut, body.size() - cut);
                    EXPECT_EQ(bSecond || scan.Finish(), c.holds);
                }
            }
        }
    }
}

TEST(ContentMatch, ABlockPassedOverBetweenTwoOthersHandsOnTheWholeCarry)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // Three blocks, the middle one without the rarest byte of the keyword: what it hands on
        // must hold what the first handed it when it is too short to make the carry alone, and
        // must begin where a character begins, judged on its own text alone.
        CGbkThread gbk;
        const std::string cha = "\x81\x61";              // a GBK character whose second byte has the value of a
        const std::string run = "\x81\x81\x81\x81\x81\x81";  // three characters, every byte able to begin one
        ASSERT_EQ(CharOf(run).size(), 3u);
        struct
        {
            const char* what;
            std::string blocks[3];
            std::wstring keyword;
            bool holds;
            bool bAnsiOnly;
        } const cases[] = {
            { "a middle block one unit shorter than the carry", { "zza", "bc", "x" }, L"abcx", true, false },
            { "and one unit short of it with a CR", { "zza", "b\rc", "x" }, L"abcx", true, false },
            // the first block tests a place inside a character, which says nothing of the second's
            { "after a block that looked inside a character", { "z" + cha + "xy", run, "ax" }, L"ax", true, true },
        };
        for (const auto& c : cases)
        {
            for (Enc e : { kAnsi, kUtf8 })
            {
                if (c.bAnsiOnly && e != kAnsi)
                    continue;
                SCOPED_TRACE(std::string(c.what) + ", " + Name(e));
                CContentMatch match(CString(c.keyword.c_str()));
                CByteTextScan scan(e == kUtf8 ? match.Utf8Keyword() : match.AnsiKeyword());
                bool bFound = false;
                for (const std::string& block : c.blocks)
                    bFound = bFound || scan.Feed(block.data(), block.size());
                EXPECT_EQ(bFound || scan.Finish(), c.holds);
                CTempDir dir;
                const CString path = dir / L"three.txt";
                WriteBytes(path, Mark(e) + c.blocks[0] + c.blocks[1] + c.blocks[2]);
                EXPECT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
            }
        }
    }
}

TEST(ContentMatch, KeywordsAcrossTheReadersBlockBoundaryAreFoundInEveryEncoding)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // The reader looks at a file's first three bytes alone, then reads on in blocks of 64 KiB
        // and then larger ones, which the test takes in pieces of 64 KiB: the keyword, a
        // character of several bytes or a surrogate pair is cut between two of them.
        CGbkThread gbk;
        CTempDir dir;
        const size_t k = CStdioFile::kBlockSize;
        for (size_t boundary : { 3 + k, 3 + 2 * k, 3 + 3 * k })
        {
            SCOPED_TRACE("after byte " + std::to_string(boundary));
            const std::wstring keywords[] = { L"needle", L"\x4E2D\x6587\x6D4B", L"a\xD83D\xDE00z" };
            for (Enc e : kEncs)
            {
                for (const std::wstring& keyword : keywords)
                {
                    if (e == kAnsi && keyword.find(L'\xD83D') != std::wstring::npos)
                        continue;  // GBK has no such character
                    const std::string mark = Mark(e);
                    const std::string key = Body(keyword, e);
                    for (size_t cut = 1; cut < key.size(); ++cut)
                    {
                        // the first `cut` bytes of the keyword end the first block
                        const size_t nFiller = boundary - mark.size() - cut;
                        const size_t nUnit = e == kUtf16LE || e == kUtf16BE ? 2 : 1;
                        if (nFiller % nUnit)
                            continue;
                        std::string filler;
                        for (size_t i = 0; filler.size() < nFiller; ++i)
                            filler += Body(i % 50 == 49 ? L"\n" : L"x", e);
                        const CString path = dir / L"straddle.txt";
                        WriteBytes(path, mark + filler + key + Body(L" end", e));
                        SCOPED_TRACE(std::string(Name(e)) + ", cut after byte " + std::to_string(cut));
                        EXPECT_TRUE(CContentMatch(CString(keyword.c_str())).FileHolds(path));
                        // and the same bytes with a line break in the middle of the keyword hold nothing
                        const size_t split = cut - cut % nUnit;
                        if (split == 0)
                            continue;
                        WriteBytes(path, mark + filler + key.substr(0, split) + Body(L"\n", e) + key.substr(split) + Body(L" end", e));
                        EXPECT_FALSE(CContentMatch(CString(keyword.c_str())).FileHolds(path));
                    }
                }
            }
        }
    }
}

TEST(ContentMatch, AUtf16LineFeedAcrossTheReadersBlocksEndsALineAfterANul)
{
    // After a NUL the rest of its line is passed over up to the LF, which in UTF-16 may have its
    // two bytes in two of the reader's blocks (at bytes 65,538 and 196,610): the next line is tested.
    const size_t kAcross[] = { (CStdioFile::kBlockSize + 3 - 1 - 2) / 2, (3 * CStdioFile::kBlockSize + 3 - 1 - 2) / 2 };
    CTempDir dir;
    const CString path = dir / L"after a nul.txt";
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (Enc e : { kUtf16LE, kUtf16BE })
        {
            for (size_t nLineFeed : kAcross)
            {
                for (size_t nNul : { size_t(2), nLineFeed - 1 })
                {
                    SCOPED_TRACE(testing::Message() << Name(e) << ", the LF at unit " << nLineFeed << ", the NUL at unit " << nNul);
                    std::wstring text(nLineFeed, L'x');
                    text[nNul] = L'\0';
                    text += L"\nnext\n";
                    WriteBytes(path, Mark(e) + Body(text, e));
                    EXPECT_TRUE(CContentMatch(L"next").FileHolds(path));
                }
            }
        }
    }
}

TEST(ContentMatch, RandomTextsAgreeWithTheReadersLines)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // Texts of a few kinds of unit, each kind with a case of its own to the keyword: letters of
        // both cases, line ends, NULs, Chinese, an accented letter. Half the texts are dense with
        // line ends and NULs, half are long runs of plain text between them, as the fast paths take
        // them. Read by the reader line by line, and by the content test in pieces of random size.
        CGbkThread gbk;
        CTempDir dir;
        const std::wstring plain[] = { L"a", L"A", L"b", L"B", L"n", L" ", L"\x4E2D", L"\x6587", L"\xE9" };
        const std::wstring breaks[] = { L"\r", L"\n", L"\r\n", L"\0"s };
        const std::wstring keyUnits[] = { L"a", L"b", L"n", L" ", L"\x4E2D", L"\x6587", L"\xE9" };
        std::mt19937 rng(20261216);
        auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        int nHolds = 0, nCases = 0;
        for (int round = 0; round < 400; ++round)
        {
            const bool bDense = round % 2 == 0;
            std::wstring text, keyword;
            for (size_t i = below(bDense ? 60 : 600); i > 0; --i)
                text += below(bDense ? 3 : 40) == 0 ? breaks[below(4)] : plain[below(9)];
            for (size_t i = 1 + below(bDense ? 3 : 5); i > 0; --i)
                keyword += keyUnits[below(7)];
            for (Enc e : kEncs)
            {
                const std::string body = Body(text, e);
                const CString path = dir / L"random.txt";
                WriteBytes(path, Mark(e) + body);
                const bool holds = LineHolds(path, keyword);
                nHolds += holds;
                ++nCases;
                SCOPED_TRACE("round " + std::to_string(round) + ", " + Name(e));
                EXPECT_EQ(CContentMatch(CString(keyword.c_str())).FileHolds(path), holds);
                EXPECT_EQ(ScanInBlocks(body, e, keyword, 1 + below(70)), holds);
            }
        }
        // the texts must give both answers often enough to mean something
        EXPECT_GT(nHolds, nCases / 10);
        EXPECT_LT(nHolds, nCases * 9 / 10);
    }
}

TEST(ContentMatch, EveryLetterAndTheBytesBesideTheLettersAreLowerCasedExactly)
{
    // Each text unit against each keyword unit: the letters A to Z in both cases, and '@', '[',
    // the backtick and '{', which lie just outside A to Z and a to z. The unit stands inside a
    // run long enough for the sixteen-byte steps, after a CR, which the plain runs stop at, and,
    // in blocks of one and three, in the carry of a block that is passed over.
    const std::wstring units = L"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[`abcdefghijklmnopqrstuvwxyz{";
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    int nHolds = 0;
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        CGbkThread gbk;
        for (Enc e : kEncs)
        {
            for (wchar_t t : units)
            {
                const std::wstring layouts[] = { std::wstring(17, L'.') + t + std::wstring(17, L','),
                                                 std::wstring(17, L'.') + L'\r' + t + std::wstring(17, L',') };
                for (wchar_t k : units)
                {
                    if (k >= L'A' && k <= L'Z')
                        continue;  // the search lower-cases its keyword
                    const std::wstring keyword = std::wstring(L".") + k + L",";
                    const bool holds = lower(t) == k;
                    for (const std::wstring& text : layouts)
                    {
                        for (size_t n : { 1, 3, 64 })
                        {
                            const bool found = ScanInBlocks(Body(text, e), e, keyword, n);
                            nHolds += found;
                            EXPECT_EQ(found, holds) << Name(e) << ": text " << static_cast<char>(t) << ", keyword "
                                                    << static_cast<char>(k) << ", blocks of " << n;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(nHolds, 0);
}

TEST(ContentMatch, EveryLeadByteOfEveryRangeTakesTheByteAfterIt)
{
    // A first byte of a double-byte code page takes the byte after it, whatever its value: the
    // second byte of E0 41 in 932 is no A. Code page 932 has two ranges of first bytes, 81-9F
    // and E0-FC; 936 and 950 one, 81-FE. The bytes just outside them stand alone.
    struct
    {
        UINT nCodePage;
        const char* bytes;
        bool holds;  // a line holds the keyword a
    } const cases[] = {
        { 932, "\x81\x41", false }, { 932, "\x9F\x41", false }, { 932, "\xE0\x41", false }, { 932, "\xFC\x41", false },
        { 932, "\xE0\x61", false }, { 932, "\x9F\x61", false }, { 932, "\xA0\x41", true },  { 932, "\xDF\x41", true },
        { 932, "\xFD\x41", true },  { 936, "\x81\x41", false }, { 936, "\xFE\x41", false }, { 936, "\xFE\x61", false },
        { 936, "\x80\x41", true },  { 936, "\xFF\x41", true },  { 950, "\x81\x41", false }, { 950, "\xFE\x41", false },
        { 950, "\xFE\x61", false }, { 950, "\x80\x41", true },  { 950, "\xFF\x41", true },
    };
    CTempDir dir;
    const CString path = dir / L"first bytes.txt";
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (const auto& c : cases)
        {
            CThreadCodePage page(c.nCodePage);
            ASSERT_TRUE(page.Has()) << c.nCodePage;
            // after text long enough for the sixteen-byte steps, and alone
            for (const std::string& bytes : { std::string(c.bytes), std::string(20, 'x') + c.bytes + "x" })
            {
                SCOPED_TRACE(testing::Message() << c.nCodePage << ": " << testing::PrintToString(bytes));
                WriteBytes(path, bytes);
                ASSERT_EQ(LineHolds(path, L"a"), c.holds) << "the case itself";
                EXPECT_EQ(CContentMatch(L"a").FileHolds(path), c.holds);
                for (size_t n : { 1, 64 })
                    EXPECT_EQ(ScanInBlocks(bytes, kAnsi, L"a", n), c.holds) << "blocks of " << n;
            }
        }
    }
}

TEST(ContentMatch, EverySpellingOfACharacterIsFoundAsTheCharacterTheViewShows)
{
    // Code page 932 spells hundreds of characters in two or three ways (its NEC and IBM rows
    // repeat one another), 950 a few: a file is listed when a line of it, as the view shows it,
    // holds the keyword, whichever spelling the file uses. The keyword is spelt as the code page
    // spells the character back, FB FC for 髙, 87 54 for Ⅰ.
    struct
    {
        UINT nCodePage;
        const char* what;
        std::string bytes;
        std::wstring keyword;
        bool holds;
    } const cases[] = {
        { 932, "髙 as EE E0", "\xEE\xE0", L"\x9AD9", true },
        { 932, "髙 as FB FC", "\xFB\xFC", L"\x9AD9", true },
        { 932, "Ⅰ as FA 4A", "\xFA\x4A", L"\x2160", true },
        { 932, "Ⅰ as 87 54", "\x87\x54", L"\x2160", true },
        { 932, "￢ as EE F9", "\xEE\xF9", L"\xFFE2", true },
        { 932, "￢ as FA 54", "\xFA\x54", L"\xFFE2", true },
        { 932, "∵ as 87 9A", "\x87\x9A", L"\x2235", true },
        { 932, "∵ as FA 5B", "\xFA\x5B", L"\x2235", true },
        { 932, "≒ as 87 90", "\x87\x90", L"\x2252", true },
        { 932, "√ as 87 95", "\x87\x95", L"\x221A", true },
        { 932, "﨑 as ED 95", "\xED\x95", L"\xFA11", true },
        { 932, "﨑 as FA B1", "\xFA\xB1", L"\xFA11", true },
        { 932, "髙橋 among capitals", "AB\xEE\xE0\x8B\xB4" "CD", L"b\x9AD9\x6A4B" L"c", true },
        { 932, "both spellings in a row", "\xEE\xE0\xFB\xFC", L"\x9AD9\x9AD9", true },
        { 932, "three spellings in a row", "\xFA\x5B\x87\x9A\x81\xE6", L"\x2235\x2235\x2235", true },
        { 932, "a CR between the bytes of one", "x\xEE\r\xE0", L"x\x9AD9", true },
        { 932, "its bytes across two characters", "\x81\xEE\xE0\x40", L"\x9AD9", false },
        { 932, "its first byte with another second byte", "\xEE\xE1", L"\x9AD9", false },
        { 932, "its bytes on two lines", "\xEE\n\xE0", L"\x9AD9", false },
        { 932, "after a NUL", "x\0\xEE\xE0"s, L"\x9AD9", false },
        { 932, "another character of several spellings", "\xFA\x4B", L"\x2160", false },
        // ∵ is also spelt with 87 and FA first, and 87 begins Ⅰ's own spelling
        { 932, "∵Ⅰ, each in another spelling", "\xFA\x5B\xFA\x4A", L"\x2235\x2160", true },
        { 932, "∵Ⅰ, the first in its own", "\x81\xE6\xFA\x4A", L"\x2235\x2160", true },
        // FA 87 is one character: the 87 54 of Ⅰ is not in the text (blocks of three end it there)
        { 932, "Ⅰ's own spelling after another's first byte", "\xFA\x87\x54z", L"\x2160z", false },
        { 950, "U+5341 as A2 CC", "\xA2\xCC", L"\x5341", true },
        { 950, "U+5341 as A4 51", "\xA4\x51", L"\x5341", true },
        { 950, "U+2550 as A2 A4, among letters", "xA\xA2\xA4y", L"a\x2550y", true },
        { 950, "U+2550 as F9 F9", "\xF9\xF9", L"\x2550", true },
        { 950, "its bytes across two characters", "\xA4\xA2\xCC\x40", L"\x5341", false },
        { 936, "GBK has one spelling of each", "\xD6\xD0\xCE\xC4", L"\x4E2D\x6587", true },
    };
    CTempDir dir;
    const CString path = dir / L"spellings.txt";
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.nCodePage << ": " << c.what);
            CThreadCodePage page(c.nCodePage);
            ASSERT_TRUE(page.Has());
            WriteBytes(path, c.bytes);
            ASSERT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
            EXPECT_EQ(CContentMatch(CString(c.keyword.c_str())).FileHolds(path), c.holds);
            for (size_t n : { 1, 2, 3, 64 })
                EXPECT_EQ(ScanInBlocks(c.bytes, kAnsi, c.keyword, n), c.holds) << "blocks of " << n;
        }
    }
}

TEST(ContentMatch, EveryCharacterOfSeveralSpellingsIsFoundInEachOfThem)
{
    // Every character that a code page spells in more than one way, found here by decoding
    // every pair of bytes of the code page, is found in each of its spellings, and no spelling of
    // the next such character is taken for it.
    CTempDir dir;
    for (UINT nCodePage : { 932u, 950u, 936u })
    {
        SCOPED_TRACE(nCodePage);
        CThreadCodePage page(nCodePage);
        ASSERT_TRUE(page.Has());
        CPINFOEXW info = {};
        ASSERT_TRUE(GetCPInfoExW(nCodePage, 0, &info));
        std::map<wchar_t, std::vector<std::string>> spellings;
        for (int lead = 0x80; lead < 0x100; ++lead)
        {
            if (!IsDBCSLeadByteEx(nCodePage, static_cast<BYTE>(lead)))
                continue;
            for (int second = 0x0E; second < 0x100; ++second)
            {
                const std::string bytes = { static_cast<char>(lead), static_cast<char>(second) };
                const std::wstring ch = CharOf(bytes, nCodePage);
                if (ch.size() == 1 && ch[0] != info.UnicodeDefaultChar)
                    spellings[ch[0]].push_back(bytes);
            }
        }
        std::vector<std::pair<wchar_t, std::vector<std::string>>> several;
        for (const auto& ch : spellings)
        {
            if (ch.second.size() > 1)
                several.push_back(ch);
        }
        RecordProperty("CharactersOfSeveralSpellings" + std::to_string(nCodePage), static_cast<int>(several.size()));
        if (nCodePage != 936)
        {
            EXPECT_GT(several.size(), 0u) << "no character of several spellings";
        }
        for (unitscan::ScanLoops loops : ScanPaths())
        {
            CScanPath chosen(loops);
            for (size_t i = 0; i < several.size(); ++i)
            {
                const std::wstring keyword = L"x" + std::wstring(1, several[i].first) + L"y";
                for (const std::string& spelling : several[i].second)
                {
                    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(several[i].first) << " as "
                                                    << testing::PrintToString(spelling));
                    for (size_t n : { 1, 64 })
                        EXPECT_TRUE(ScanInBlocks("X" + spelling + "Y", kAnsi, keyword, n)) << "blocks of " << n;
                    const auto& next = several[(i + 1) % several.size()];
                    if (next.first != several[i].first)
                    {
                        EXPECT_FALSE(ScanInBlocks("x" + next.second.back() + "y", kAnsi, keyword, 64));
                    }
                }
                // and a file that holds one, as the search reads it
                const CString path = dir / L"spelt.txt";
                WriteBytes(path, "a\r\nX" + several[i].second[0] + "Y\r\n");
                EXPECT_TRUE(CContentMatch(CString(keyword.c_str())).FileHolds(path)) << "U+" << std::hex << static_cast<int>(several[i].first);
            }
        }
    }
}

TEST(ContentMatch, RandomBytesOfEveryDoubleByteCodePageAgreeWithTheReadersLines)
{
    // Text dense in characters of several spellings, first bytes alone and the bytes of a
    // spelling apart, searched for keywords of those characters: a file is listed exactly when
    // a line the reader gives holds the keyword, whatever the blocks.
    struct
    {
        UINT nCodePage;
        std::vector<std::string> units;
        std::vector<std::wstring> keyUnits;
    } const pages[] = {
        { 932,
          { "a", "A", "b", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\xEE\xE0", "\xFB\xFC", "\xFA\x4A", "\x87\x54",
            "\x81\xE6", "\x87\x9A", "\xFA\x5B", "\x8B\xB4", "\xEE", "\xFB", "\x87", "\xFA", "\xE0", "\xFC", "\x54", "\x4A",
            "\xB1" },
          { L"a", L"b", L" ", L"\x9AD9", L"\x2160", L"\x2235", L"\x6A4B", L"\xFF71" } },
        { 950,
          { "a", "A", "b", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\xA2\xCC", "\xA4\x51", "\xA2\xA4", "\xF9\xF9",
            "\xA4\xA4", "\xA2", "\xA4", "\xF9", "\xCC", "\x51" },
          { L"a", L"b", L" ", L"\x5341", L"\x2550", L"\x4E2D" } },
    };
    CTempDir dir;
    const CString path = dir / L"random.txt";
    std::mt19937 rng(20261219);
    auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.nCodePage);
        CThreadCodePage cp(page.nCodePage);
        ASSERT_TRUE(cp.Has());
        int nHolds = 0, nCases = 0;
        for (unitscan::ScanLoops loops : ScanPaths())
        {
            CScanPath chosen(loops);
            for (int round = 0; round < 400; ++round)
            {
                std::string body;
                for (size_t i = below(round % 2 ? 40 : 300); i > 0; --i)
                    body += page.units[below(page.units.size())];
                if (!body.empty() && (body[0] == '\xEF' || body[0] == '\xFE' || body[0] == '\xFF'))
                    body[0] = 'x';
                std::wstring keyword;
                for (size_t i = 1 + below(3); i > 0; --i)
                    keyword += page.keyUnits[below(page.keyUnits.size())];
                WriteBytes(path, body);
                const bool holds = LineHolds(path, keyword);
                nHolds += holds;
                ++nCases;
                SCOPED_TRACE("round " + std::to_string(round));
                EXPECT_EQ(CContentMatch(CString(keyword.c_str())).FileHolds(path), holds);
                EXPECT_EQ(ScanInBlocks(body, kAnsi, keyword, 1 + below(40)), holds);
            }
        }
        EXPECT_GT(nHolds, nCases / 10);
        EXPECT_LT(nHolds, nCases * 9 / 10);
    }
}

TEST(ContentMatch, KeywordsThatOnlyTheConvertedLinesHoldAreFound)
{
    // Bytes that make no character become the converter's default character ('?' in code page
    // 936, U+FFFD in UTF-8), and a character of four UTF-8 bytes becomes two units: a keyword
    // holding these is in lines whose bytes do not spell it.
    CGbkThread gbk;
    struct
    {
        const char* what;
        std::string bytes;
        std::wstring keyword;
        bool holds;
    } const cases[] = {
        { "GBK: a first byte and a byte that makes no character", "\xE2\x80\x9D\x20" "end\r\n", L"\x9225?", true },
        { "GBK: the same read as a line", "x\x9D\x20y\r\n", L"x?y", true },
        { "GBK: a '?' of the text itself", "what?\r\n", L"t?", true },
        { "GBK: no '?' anywhere", "\xD6\xD0\xCE\xC4\r\n", L"?", false },
        { "GBK: a '?' on another line than the rest", "x\x9D\n\x20y\r\n", L"x?y", false },
        { "GBK: capitals of a line with a '?' are lower-cased", "ABC\x9D\x20\r\n", L"c?", true },
        { "UTF-8: U+FFFD written as such", "\xEF\xBB\xBF" "a\xEF\xBF\xBD" "b\r\n", L"a\xFFFD" L"b", true },
        { "UTF-8: U+FFFD made of a bad byte", "\xEF\xBB\xBF" "a\xFF" "b\r\n", L"a\xFFFD" L"b", true },
        { "UTF-8: U+FFFD nowhere", "\xEF\xBB\xBF" "ab\r\n", L"\xFFFD", false },
        { "UTF-8: the second half of a pair", "\xEF\xBB\xBF" "\xF0\x9F\x98\x80 end\r\n", L"\xDE00 e", true },
        { "UTF-8: the first half of a pair", "\xEF\xBB\xBF" "x\xF0\x9F\x98\x80", L"x\xD83D", true },
        { "UTF-8: halves the other way round", "\xEF\xBB\xBF" "\xF0\x9F\x98\x80", L"\xDE00\xD83D", false },
    };
    CTempDir dir;
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            const CString path = dir / L"converted.txt";
            WriteBytes(path, c.bytes);
            ASSERT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
            EXPECT_EQ(CContentMatch(CString(c.keyword.c_str())).FileHolds(path), c.holds);
        }
    }
}

TEST(ContentMatch, ConvertedLinesLongerThanAPieceAreTestedWholeAcrossTheirPieces)
{
    // A line longer than a piece of the converted lines' test: each piece goes on with the last
    // units of the one before, one fewer than the keyword has, and the pieces put together are
    // the line converted whole.
    CGbkThread gbk;
    const size_t kPiece = CContentMatch::kConvertedPiece;
    const std::string a(kPiece, 'a');
    std::string devanagari;
    while (devanagari.size() < 3 * kPiece)
        devanagari += "\xE0\xA4\x95";  // U+0915, three bytes whose first is E0
    struct
    {
        const char* what;
        std::string bytes;
        std::wstring keyword;
        bool holds;
    } const cases[] = {
        // a bad byte makes U+FFFD; the keyword has one unit after the first piece's end, or two
        { "UTF-8: U+FFFD across the first cut", "\xEF\xBB\xBF" + a.substr(2) + "x\xFFy" + a, L"x\xFFFDy", true },
        { "UTF-8: U+FFFD just before the first cut", "\xEF\xBB\xBF" + a.substr(3) + "x\xFFy" + a, L"x\xFFFDy", true },
        { "UTF-8: U+FFFD across the second cut", "\xEF\xBB\xBF" + a + a.substr(2) + "x\xFFy" + a, L"x\xFFFDy", true },
        { "GBK: '?' across the first cut", a.substr(2) + "x?y" + a, L"x?y", true },
        { "GBK: '?' just before the first cut", a.substr(3) + "x?y" + a, L"x?y", true },
        // a first byte that a plain byte breaks, before every possible cut
        { "UTF-8: E0 41 over and over holds no U+FFFD twice", "\xEF\xBB\xBF" + Repeated("\xE0\x41", 35000), L"\xFFFD\xFFFD", false },
        { "UTF-8: E0 41 over and over holds U+FFFD A", "\xEF\xBB\xBF" + Repeated("\xE0\x41", 35000), L"\xFFFD" L"a", true },
        { "UTF-8: a run of F0 holds U+FFFD x", "\xEF\xBB\xBF" + Repeated("\xF0", 3 * kPiece) + "xyz", L"\xFFFDx", true },
        // characters from U+0800 to U+0FFF are not split between pieces
        { "UTF-8: Devanagari holds no U+FFFD", "\xEF\xBB\xBF" + devanagari, L"\xFFFD", false },
        { "UTF-8: Devanagari and a bad byte at its end", "\xEF\xBB\xBF" + devanagari + "\xFF", L"\x0915\xFFFD", true },
    };
    CTempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CString path = dir / L"long line.txt";
        WriteBytes(path, c.bytes);
        ASSERT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
        EXPECT_EQ(CContentMatch(CString(c.keyword.c_str())).FileHolds(path), c.holds);
    }
}

TEST(ContentMatch, RandomBytesAgreeWithTheReadersLinesWhateverTheKeyword)
{
    // Bytes of every kind, bad ones among them, and keywords that may hold '?', U+FFFD or half
    // of a character of two units: the search lists a file exactly when a line the reader
    // gives, lower-cased, holds the keyword.
    CGbkThread gbk;
    CTempDir dir;
    const std::string units[] = { "a", "A", "b", "?", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\xD6\xD0",
                                  "\x81", "\x9D", "\x80", "\xFF", "\xE2\x80\x9D", "\xE4\xB8\xAD", "\xEF\xBF\xBD",
                                  "\xE4", "\xB8", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xE2\x80" };
    const std::wstring keyUnits[] = { L"a", L"b", L"?", L" ", L"\xFFFD", L"\x4E2D", L"\x9225", L"\x201D", L"\xD83D", L"\xDE00" };
    const char* const marks[] = { "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF" };
    std::mt19937 rng(20261218);
    auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    int nHolds = 0, nCases = 0;
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (int round = 0; round < 600; ++round)
        {
            std::string body;
            for (size_t i = below(round % 2 ? 40 : 400); i > 0; --i)
                body += units[below(sizeof(units) / sizeof(units[0]))];
            std::wstring keyword;
            for (size_t i = 1 + below(3); i > 0; --i)
                keyword += keyUnits[below(sizeof(keyUnits) / sizeof(keyUnits[0]))];
            const CString path = dir / L"random.txt";
            WriteBytes(path, marks[round % 4] + body);
            const bool holds = LineHolds(path, keyword);
            nHolds += holds;
            ++nCases;
            EXPECT_EQ(CContentMatch(CString(keyword.c_str())).FileHolds(path), holds) << "round " << round;
        }
    }
    EXPECT_GT(nHolds, nCases / 10);
    EXPECT_LT(nHolds, nCases * 9 / 10);
}

TEST(ContentMatch, AKeywordTheFilesCodePageCannotSpellIsInNoLineOfIt)
{
    // A keyword is looked for in a file's bytes only as the code page spells it, and only when
    // those bytes come back as the keyword: a character the code page lacks would otherwise be
    // looked for as '?', or as a letter that looks like it.
    struct
    {
        const char* what;
        LCID locale;
        std::string bytes;
        std::wstring keyword;
        bool holds;
    } const cases[] = {
        { "Hangul in a GBK file holding '?'", MAKELCID(0x0804, SORT_DEFAULT), "what?\r\n", L"\xD55C", false },
        { "Hangul after a letter", MAKELCID(0x0804, SORT_DEFAULT), "a?\r\n", L"a\xD55C", false },
        { "a with macron in a code page 1252 file holding a", MAKELCID(0x0409, SORT_DEFAULT), "banana\r\n", L"b\x0101", false },
        { "the letter itself is found", MAKELCID(0x0409, SORT_DEFAULT), "caf\xE9\r\n", L"caf\xE9", true },
    };
    CTempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LCID old = GetThreadLocale();
        SetThreadLocale(c.locale);
        const CString path = dir / L"spell.txt";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(LineHolds(path, c.keyword), c.holds) << "the case itself";
        EXPECT_EQ(CContentMatch(CString(c.keyword.c_str())).FileHolds(path), c.holds);
        SetThreadLocale(old);
    }
}

TEST(ContentMatch, EveryCodePageTakesTheKeywordsItSpells)
{
    // Some code pages refuse conversion flags that others take: UTF-8 on Windows, where it is
    // the thread's ANSI code page when Windows is set to use it for every language, and UTF-7
    // here under Wine too. A keyword they spell is looked for in their bytes.
    for (UINT nCodePage : { 936u, 1252u, 65000u, 65001u })
    {
        SCOPED_TRACE(nCodePage);
        const ByteKeyword kw = MakeByteKeyword(L"needle", nCodePage);
        EXPECT_TRUE(kw.bExact);
        EXPECT_EQ(kw.bytes, "needle");
    }
    // a locale whose ANSI code page is UTF-8, as Wine has it for Hindi
    const LCID old = GetThreadLocale();
    SetThreadLocale(MAKELCID(0x0439, SORT_DEFAULT));
    CPINFOEXW info = {};
    const bool bUtf8 = GetCPInfoExW(CP_THREAD_ACP, 0, &info) && info.CodePage == CP_UTF8;
    CTempDir dir;
    const CString path = dir / L"unmarked.txt";
    WriteBytes(path, ToUtf8(L"\x4E2D\x6587 Needle\r\n"));
    const bool bPlain = CContentMatch(L"needle").FileHolds(path);
    const bool bChinese = CContentMatch(L"\x4E2D\x6587").FileHolds(path);
    SetThreadLocale(old);
    if (!bUtf8)
        GTEST_SKIP() << "no locale here has UTF-8 for its ANSI code page";
    EXPECT_TRUE(bPlain);
    EXPECT_TRUE(bChinese);
}

TEST(ContentMatch, ABlockIsPassedOverAroundEachRarestLetterAndNoWhereElse)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // Long lines of text that holds the keyword's rarest letter, x, in both cases, as
        // ordinary text does (an x in a hundred bytes), and each case once more inside it: a
        // block is passed over only where no x has the keyword's bytes around it, and what a CR,
        // a LF or a NUL does there is the line's.
        CGbkThread gbk;
        std::string filler;
        while (filler.size() < 5000)
            filler += "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip commodo "
                      "consequat. Xylophon duis aute irure dolor in reprehenderit in voluptate velit esse cillum. ";
        const std::string gbkX = "\x81\x78";  // one GBK character; its second byte has the value of x
        ASSERT_EQ(CharOf(gbkX).size(), 1u);
        struct
        {
            const char* what;
            std::string middle;
            bool holds;
        } const cases[] = {
            { "the keyword among them", "xylophone", true },
            { "in capitals", "XYLOPHONE", true },
            { "a lone CR inside is dropped", "xylo\rphone", true },
            { "CRs inside and before it", "\r\rxy\r\rlophone", true },
            { "a CR at the x", "\rxylophone", true },
            { "a CR LF inside ends the line", "xylo\r\nphone", false },
            { "a LF inside ends the line", "xylop\nhone", false },
            { "a NUL before it in its line", "a\0 xylophone"s, false },
            { "a NUL, then a LF, then it", "a\0 b\nxylophone"s, true },
            { "a NUL inside it", "xylo\0phone"s, false },
            { "its x the second byte of a character", gbkX + "ylophone", false },
            { "the character, then the keyword", gbkX + "ylophone xylophone", true },
            { "one letter short", "xylophon", false },
            { "after more x's than ordinary text has", "xxxxxxxxxxxx xylophone", true },
        };
        for (const auto& c : cases)
        {
            for (size_t at : { 0, 1, 7, 4093, 5000 })
            {
                const std::string body = filler.substr(0, at) + c.middle + filler;
                // the ANSI text as code page 936 reads it; the keyword in the others is the same
                // whatever the filler, whose characters are all ASCII
                for (Enc e : kEncs)
                {
                    if (e != kAnsi && c.middle.find('\x81') != std::string::npos)
                        continue;
                    std::wstring text(body.begin(), body.end());
                    const std::string bytes = e == kAnsi ? body : Body(text, e);
                    for (size_t n : { 3, 64, 1000, 4096, 65536 })
                        EXPECT_EQ(ScanInBlocks(bytes, e, L"xylophone", n), c.holds)
                            << c.what << " at " << at << ", " << Name(e) << ", blocks of " << n;
                }
            }
        }
    }
}

TEST(ContentMatch, ABlockOfDoubleByteTextBeginsWhereTheBlockBeforeLeftItsCharacter)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // Chinese text without a space: in GBK every byte of it may begin a character, so a block
        // passed over cannot tell from its own bytes where its characters begin; an odd block
        // size has it begin with the second byte of one. The keyword's rarest byte, the first of
        // its first character, is in no block but the last.
        CGbkThread gbk;
        const std::wstring zhong = L"\x4E2D", wen = L"\x6587";
        ASSERT_EQ(ToCodePage(wen + zhong, 936), "\xCE\xC4\xD6\xD0");
        std::wstring run;
        for (int i = 0; i < 300; ++i)
            run += zhong;
        for (size_t n : { 3, 5, 9, 65, 601 })
        {
            EXPECT_TRUE(ScanInBlocks(ToCodePage(L"a" + run + wen + zhong, 936), kAnsi, wen + zhong, n)) << "blocks of " << n;
            EXPECT_FALSE(ScanInBlocks(ToCodePage(L"a" + run + wen + L"a" + zhong, 936), kAnsi, wen + zhong, n))
                << "blocks of " << n;
        }
    }
}

TEST(ContentMatch, RandomOrdinaryTextsAgreeWithTheReadersLines)
{
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        // Texts of thousands of units, most of them plain, the keyword's other letters among them
        // as often as the rest, its rarest, x, in both cases and as the second byte of a GBK
        // character about once in a hundred units, as in ordinary text, line ends, lone CRs and
        // NULs now and then, and pieces of the keyword: read in blocks long enough to be passed
        // over, and by the reader line by line.
        CGbkThread gbk;
        CTempDir dir;
        const std::wstring gbkX = CharOf("\x81\x78"), gbkL = CharOf("\x81\x6C");
        const std::wstring plain[] = { L"y", L"l", L"o", L"p", L"h", L"n", L"e", L"a", L" ", L"\x4E2D", gbkL };
        const std::wstring rarest[] = { L"x", L"X", gbkX };
        const std::wstring rare[] = { L"\r", L"\n", L"\r\n", L"\0"s, L"xylo", L"phone", L"xylophone", L"XyLoPhOnE" };
        std::mt19937 rng(20261219);
        auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        int nHolds = 0, nCases = 0;
        for (int round = 0; round < 60; ++round)
        {
            std::wstring text;
            for (size_t i = 2000 + below(6000); i > 0; --i)
                text += below(400) == 0 ? rare[below(8)] : below(100) == 0 ? rarest[below(3)] : plain[below(11)];
            for (Enc e : kEncs)
            {
                const std::string body = Body(text, e);
                const CString path = dir / L"ordinary.txt";
                WriteBytes(path, Mark(e) + body);
                const bool holds = LineHolds(path, L"xylophone");
                nHolds += holds;
                ++nCases;
                SCOPED_TRACE("round " + std::to_string(round) + ", " + Name(e));
                EXPECT_EQ(CContentMatch(L"xylophone").FileHolds(path), holds);
                EXPECT_EQ(ScanInBlocks(body, e, L"xylophone", 1 + below(9000)), holds);
            }
        }
        EXPECT_GT(nHolds, nCases / 10);
        EXPECT_LT(nHolds, nCases * 9 / 10);
    }
}

TEST(ContentMatch, ACharacterSpeltAlsoInAnotherLengthIsLookedForInTheConvertedLines)
{
    // No code page a thread uses spells a character in one byte and in two, nor repeats one in
    // a single byte, but Wine's tables have others that do: their bytes cannot be brought to
    // one spelling pair by pair, and only the converted lines tell. A character spelt twice in
    // two bytes is brought to the keyword's spelling instead.
    struct
    {
        UINT nCodePage;
        const char* what;
        std::wstring keyword;
        bool bConvert;
    } const cases[] = {
        { 20127, "US-ASCII: a also as E1, one byte each", L"a", true },
        { 20932, "EUC-JP: ~ as 7E and as A2 37", L"x~", true },
        { 10001, "Mac Japanese: U+2026 as FF and as 81 63", L"\x2026", true },
        { 932, "髙 as FB FC and as EE E0", L"\x9AD9", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nCodePage << ": " << c.what);
        CPINFOEXW info = {};
        ASSERT_TRUE(GetCPInfoExW(c.nCodePage, 0, &info)) << "no such code page here";
        const ByteKeyword kw = MakeByteKeyword(c.keyword, c.nCodePage);
        EXPECT_TRUE(kw.bExact);
        EXPECT_EQ(kw.bConvert, c.bConvert);
        EXPECT_EQ(kw.respellings.empty(), c.bConvert) << "brought to the keyword's spelling pair by pair";
    }
}

TEST(UnitScan, TheWidestLoopsTheProcessorHasRun)
{
#if defined(__x86_64__)
    EXPECT_TRUE(unitscan::HasLoops(unitscan::loopsSse2));
#endif
    EXPECT_TRUE(unitscan::HasLoops(unitscan::loopsUnitByUnit));
    // the choice made as the program starts: the widest the processor has
    const unitscan::ScanLoops widest = unitscan::HasLoops(unitscan::loopsAvx2)   ? unitscan::loopsAvx2
                                       : unitscan::HasLoops(unitscan::loopsSse2) ? unitscan::loopsSse2
                                                                                 : unitscan::loopsUnitByUnit;
    EXPECT_EQ(unitscan::UsedLoops(), widest);
    EXPECT_TRUE(unitscan::UseLoops(unitscan::loopsUnitByUnit));
    EXPECT_EQ(unitscan::UsedLoops(), unitscan::loopsUnitByUnit);
    EXPECT_EQ(unitscan::UseLoops(unitscan::loopsAvx2), unitscan::HasLoops(unitscan::loopsAvx2));
    EXPECT_EQ(unitscan::UseLoops(unitscan::loopsSse2), unitscan::HasLoops(unitscan::loopsSse2));
    unitscan::UseLoops(widest);
}

TEST(UnitScan, TheLookForTheRarestLetterFindsTheFirstNulOrTheLetterInEitherCaseWhereverItIs)
{
    // Texts of every length about the loops' steps of 16, 32, 64 and 128 bytes, the sought unit
    // alone at each place among units that differ from it in any bit but 0x20, and a second one
    // a widest step further on, out of the first one's step: the first is found, and none where
    // there is none.
    const unsigned char bytesBeside[] = { 'y', 'Y', 'p', '8', 0xF8, 0xD8, 0x18, 0x7A, 0x01, ' ', 0x80, 0xFF };
    const unsigned char bytesSought[] = { 'x', 'X', '\0' };
    const wchar_t unitsBeside[] = { L'y', L'Y', L'8', 0x00F8, 0x0178, 0x7800, 0x5800, 0x2078, 0x0100, 0x0001, 0xFF78, 0xFFFF };
    const wchar_t unitsSought[] = { L'x', L'X', L'\0' };
    for (unitscan::ScanLoops loops : ScanPaths())
    {
        CScanPath chosen(loops);
        for (char folded : { 'x', 'X' })
        {
            for (size_t n = 0; n <= 300; ++n)
            {
                std::string text(n, ' ');
                for (size_t i = 0; i < n; ++i)
                    text[i] = static_cast<char>(bytesBeside[(i * 7 + n) % std::size(bytesBeside)]);
                ASSERT_EQ(unitscan::FindFoldedOrNul(text.data(), n, folded), nullptr) << "none in " << n;
                for (unsigned char sought : bytesSought)
                {
                    for (size_t at = 0; at < n; ++at)
                    {
                        std::string hit = text;
                        hit[at] = static_cast<char>(sought);
                        if (at + 129 < n)
                            hit[at + 129] = 'x';
                        const char* found = unitscan::FindFoldedOrNul(hit.data(), n, folded);
                        ASSERT_EQ(found ? found - hit.data() : -1, static_cast<ptrdiff_t>(at)) << "byte " << int(sought) << " at " << at << " of " << n;
                    }
                }
            }
        }
        for (bool bBigEndian : { false, true })
        {
            for (size_t n = 0; n <= 150; ++n)
            {
                std::wstring text(n, L' ');
                for (size_t i = 0; i < n; ++i)
                    text[i] = unitsBeside[(i * 7 + n) % std::size(unitsBeside)];
                const std::string none = ToUtf16(text, bBigEndian);
                const unsigned char* s = reinterpret_cast<const unsigned char*>(none.data());
                ASSERT_EQ(unitscan::FindFoldedOrNulUnit(s, n, bBigEndian, L'x'), n) << "none in " << n;
                for (wchar_t sought : unitsSought)
                {
                    for (size_t at = 0; at < n; ++at)
                    {
                        std::wstring hit = text;
                        hit[at] = sought;
                        if (at + 65 < n)
                            hit[at + 65] = L'x';
                        const std::string bytes = ToUtf16(hit, bBigEndian);
                        const size_t found = unitscan::FindFoldedOrNulUnit(reinterpret_cast<const unsigned char*>(bytes.data()), n, bBigEndian, L'x');
                        ASSERT_EQ(found, at) << "unit " << int(sought) << " at " << at << " of " << n
                                             << (bBigEndian ? ", high byte first" : ", low byte first");
                    }
                }
            }
        }
    }
}

TEST(ContentMatch, FilesPastFourGigabytesAndLinesOfFiveAreTestedToTheirEnd)
{
    // A sparse file: the gap is NULs and costs no disk. Its first line of five gigabytes ends its
    // text at its first NUL and is passed over to its LF; what follows, past 4 GiB, is tested.
    CTempDir dir;
    const CString path = dir / L"sparse.txt";
    const std::string head = "first line x";
    const LONGLONG kGap = 5ll << 30;
    const struct
    {
        const char* what;
        std::string tail;
        bool holds;
    } cases[] = {
        { "the line after the five-gigabyte line", "\nthe needle\n", true },
        { "the keyword after the NUL, in the same line", " the needle\n", false },
        { "the keyword cut by a line break at the end", "\nneed\nle", false },
    };
    HANDLE h = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, head.data(), static_cast<DWORD>(head.size()), &written, nullptr));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LARGE_INTEGER at;
        at.QuadPart = kGap;
        ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
        ASSERT_TRUE(WriteFile(h, c.tail.data(), static_cast<DWORD>(c.tail.size()), &written, nullptr));
        ASSERT_TRUE(SetEndOfFile(h));
        EXPECT_EQ(CContentMatch(L"needle").FileHolds(path), c.holds);
    }
    CloseHandle(h);
}

TEST(ContentMatch, UnreadableFilesHoldNothing)
{
    CTempDir dir;
    EXPECT_FALSE(CContentMatch(L"x").FileHolds(dir / L"missing.txt"));
    EXPECT_FALSE(CContentMatch(L"").FileHolds(dir / L"missing.txt"));
    EXPECT_FALSE(CContentMatch(L"x").FileHolds(dir.Path())) << "a folder";
    // only the marks: no line at all
    for (const char* mark : { "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF" })
    {
        WriteBytes(dir / L"mark.txt", mark);
        EXPECT_FALSE(CContentMatch(L"").FileHolds(dir / L"mark.txt"));
    }
    // a lone byte after a UTF-16 mark is a line of U+FFFD, as the reader gives it
    WriteBytes(dir / L"odd.txt", "\xFF\xFE" "a");
    EXPECT_TRUE(CContentMatch(L"").FileHolds(dir / L"odd.txt"));
    EXPECT_TRUE(CContentMatch(L"\xFFFD").FileHolds(dir / L"odd.txt"));
}

TEST(FileMatcher, NamesThenTextOfTxtFilesAndNeverTheTextOfAFileKeptElsewhere)
{
    CTempDir dir;
    WriteBytes(dir / L"Notes.TXT", "the Needle\r\n");
    WriteBytes(dir / L"notes.text", "the needle\r\n");
    const CString folder = dir.Path();
    struct
    {
        const char* what;
        LPCWSTR name, keyword;
        int mode;
        DWORD attributes;
        bool hit;
    } const cases[] = {
        { "by name, either case", L"Notes.TXT", L"NOTES", 0, FILE_ATTRIBUTE_ARCHIVE, true },
        { "by name only, the text not read", L"Notes.TXT", L"needle", 0, FILE_ATTRIBUTE_ARCHIVE, false },
        { "by content", L"Notes.TXT", L"NEEDLE", 1, FILE_ATTRIBUTE_ARCHIVE, true },
        { "not a .txt file", L"notes.text", L"needle", 1, FILE_ATTRIBUTE_ARCHIVE, false },
        { "a cloud placeholder's text is not read", L"Notes.TXT", L"needle", 1, 0x00400000, false },
        { "a file offline is not read", L"Notes.TXT", L"needle", 1, FILE_ATTRIBUTE_OFFLINE, false },
        { "a file fetched when opened is not read", L"Notes.TXT", L"needle", 1, 0x00040000, false },
        { "a placeholder's name is tested", L"Notes.TXT", L"notes", 1, 0x00400000 | FILE_ATTRIBUTE_OFFLINE, true },
        { "another mode is the name alone", L"Notes.TXT", L"needle", 2, FILE_ATTRIBUTE_ARCHIVE, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileMatcher(c.keyword, c.mode).IsHit(c.name, folder, c.attributes), c.hit) << c.what;
}

TEST(FileMatcher, ANameThatCannotBeAHitIsToldWithoutTheFolder)
{
    // the walk hands on only the files whose names can make them hits
    struct
    {
        const char* what;
        LPCWSTR name, keyword;
        int mode;
        bool may;
    } const cases[] = {
        { "the name holds the keyword", L"Old-Notes.dat", L"notes", 0, true },
        { "in capitals", L"NOTES.dat", L"notes", 0, true },
        { "the name does not", L"readme.txt", L"notes", 0, false },
        { "a .txt file in content mode", L"readme.TXT", L"notes", 1, true },
        { "another file in content mode", L"readme.txt.bak", L"notes", 1, false },
        { "a name of its extension alone", L".txt", L"notes", 1, true },
        { "a name without a dot", L"txt", L"notes", 1, false },
        { "another mode is the name alone", L"readme.txt", L"notes", 2, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileMatcher(c.keyword, c.mode).MayHit(c.name), c.may) << c.what;
}
