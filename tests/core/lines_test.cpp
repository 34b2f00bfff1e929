#include "textio/stdiofileex.h"
#include "tests/support/decodedlines.h"
#include "tests/support/testfiles.h"
#include "tests/support/threadcodepage.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

using namespace std::string_literals;

namespace {

typedef std::vector<std::wstring> Lines;

// Reads the file as both users of the reader do; also checks that the FALSE which ends
// the file leaves the caller's string alone.
Lines ReadAllLines(LPCWSTR path)
{
    Lines lines;
    CStdioFileEx file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
    {
        ADD_FAILURE() << "cannot open fixture";
        return lines;
    }
    CString line;
    while (file.ReadString(line))
    {
        lines.push_back(line.Str());
        line = L"sentinel";
    }
    EXPECT_EQ(line, lines.empty() ? L"" : L"sentinel");
    file.Close();
    return lines;
}

// Pins the thread's ANSI code page to 936 (GBK) whatever the environment says.
class ChineseThreadLocale
{
public:
    ChineseThreadLocale() : m_old(GetThreadLocale()) { SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT)); }
    ~ChineseThreadLocale() { SetThreadLocale(m_old); }
private:
    LCID m_old;
};

std::wstring FromCodePage(const std::string& bytes, UINT codePage)
{
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
    return out;
}

enum Enc { kAnsi, kUtf8, kUtf16LE, kUtf16BE };
const char* const kEncNames[] = { "ANSI(936)", "UTF-8", "UTF-16LE", "UTF-16BE" };

std::string Encode(const std::wstring& text, Enc enc)
{
    switch (enc)
    {
    case kAnsi: return ToCodePage(text, 936);
    case kUtf8: return "\xEF\xBB\xBF" + ToUtf8(text);
    case kUtf16LE: return "\xFF\xFE" + ToUtf16(text, false);
    case kUtf16BE: return "\xFE\xFF" + ToUtf16(text, true);
    }
    return std::string();
}

// What every encoding must give back: the text split at LF, without CRs, no line
// after a final LF, and each line cut at its first NUL.
Lines ExpectedLines(const std::wstring& text)
{
    Lines lines;
    std::wstring cur;
    bool pending = false;
    for (wchar_t ch : text)
    {
        if (ch == L'\n')
        {
            lines.push_back(cur.substr(0, cur.find(L'\0')));
            cur.clear();
            pending = false;
        }
        else
        {
            pending = true;
            if (ch != L'\r')
                cur += ch;
        }
    }
    if (pending)
        lines.push_back(cur.substr(0, cur.find(L'\0')));
    return lines;
}

struct TextCase
{
    const char* what;
    std::wstring text;
    Lines lines;
    bool utf16Only;  // text that the ANSI code page cannot hold
};

} // namespace

TEST(TextLines, EveryEncodingGivesTheSameLines)
{
    ChineseThreadLocale locale;
    const std::wstring longLine(100000, L'x');
    const std::wstring limitLine(2048, L'y');
    const std::wstring chinese2049 = std::wstring(2047, L'a') + L"中";
    const TextCase cases[] = {
        { "CR LF between lines", L"abc\r\ndef", { L"abc", L"def" }, false },
        { "final CR LF adds no empty line", L"abc\r\n", { L"abc" }, false },
        { "two empty lines", L"\r\n\r\n", { L"", L"" }, false },
        { "lone LF", L"a\nb\n", { L"a", L"b" }, false },
        { "lone CR is dropped, not a break", L"a\rb\n", { L"ab" }, false },
        { "CR at the very end", L"x\r", { L"x" }, false },
        { "LF CR", L"a\n\rb", { L"a", L"b" }, false },
        { "empty file", L"", {}, false },
        { "single LF", L"\n", { L"" }, false },
        { "no final line break", L"one\ntwo", { L"one", L"two" }, false },
        { "line far over 2048 units comes back whole", longLine + L"\r\nnext", { longLine, L"next" }, false },
        { "line of exactly 2048 units", limitLine + L"\r\n" + limitLine, { limitLine, limitLine }, false },
        { "multi-byte character across unit 2048", chinese2049 + L"\n", { chinese2049 }, false },
        { "Chinese text", L"中文行\r\n第二行", { L"中文行", L"第二行" }, false },
        { "NUL ends the line's text", std::wstring(L"ab\0cd\r\nef", 9), { L"ab", L"ef" }, false },
        { "CRs and a NUL far into a line", L"0123456789\rabcdefghij\rklm" + std::wstring(1, L'\0') + L"nop\rq\r\nst",
          { L"0123456789abcdefghijklm", L"st" }, false },
        { "surrogate pair", L"smile \U0001F600 end\r\n", { L"smile \U0001F600 end" }, true },
    };
    CTempDir dir;
    for (const TextCase& c : cases)
    {
        EXPECT_EQ(ExpectedLines(c.text), c.lines) << "fixture table: " << c.what;
        for (Enc enc : { kAnsi, kUtf8, kUtf16LE, kUtf16BE })
        {
            if (c.utf16Only && enc == kAnsi)
                continue;
            CString path = dir / L"lines.txt";
            WriteBytes(path, Encode(c.text, enc));
            EXPECT_EQ(ReadAllLines(path), c.lines) << c.what << " in " << kEncNames[enc];
        }
    }
}

TEST(TextLines, BytesThatAreNotCleanText)
{
    ChineseThreadLocale locale;
    struct ByteCase
    {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const ByteCase cases[] = {
        { "malformed UTF-8 becomes U+FFFD", "\xEF\xBB\xBF" "a\xFF" "b\r\n", { L"a\xFFFD" L"b" } },
        { "truncated UTF-8 sequence at the end", "\xEF\xBB\xBF" "ok\n\xE4\xB8", { L"ok", L"\xFFFD" } },
        { "UTF-8 mark alone", "\xEF\xBB\xBF", {} },
        { "UTF-16 LE mark alone", "\xFF\xFE", {} },
        { "UTF-16 BE mark alone", "\xFE\xFF", {} },
        { "UTF-16 LE odd trailing byte", std::string("\xFF\xFE" "a\0" "b", 5), { L"a\xFFFD" } },
        { "UTF-16 BE odd trailing byte after a line", std::string("\xFE\xFF\0a\0\n" "b", 7), { L"a", L"\xFFFD" } },
        { "UTF-32 LE mark read as UTF-16", std::string("\xFF\xFE\0\0" "a\0\0\0", 8), { L"" } },
        { "UTF-16 NUL unit ends the text", std::string("\xFF\xFE" "a\0\0\0b\0\n\0c\0", 12), { L"a", L"c" } },
        { "mark-like EF BB read as ANSI", "\xEF\xBB" "A\n", { FromCodePage("\xEF\xBB" "A", 936) } },
        { "GBK Chinese in ANSI", "\xD6\xD0\xCE\xC4\r\n\xB2\xE2\xCA\xD4", { L"中文", L"测试" } },
        { "UTF-16 without a mark is ANSI up to the first NUL", std::string("a\0b\0\r\0\n\0", 8), { L"a", L"" } },
    };
    CTempDir dir;
    for (const ByteCase& c : cases)
    {
        CString path = dir / L"bytes.txt";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadAllLines(path), c.lines) << c.what;
    }
}

TEST(TextLines, UnmarkedUtf8IsReadInTheAnsiCodePage)
{
    ChineseThreadLocale locale;
    CTempDir dir;
    CString path = dir / L"u8.txt";
    WriteBytes(path, ToUtf8(L"中文\n"));
    Lines lines = ReadAllLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0], L"中文");
    EXPECT_EQ(lines[0], FromCodePage(ToUtf8(L"中文"), 936));
}

TEST(TextLines, RandomTextReadsBackAsItsLinesInEveryEncoding)
{
    ChineseThreadLocale locale;
    const std::wstring pool = L"abcXYZ 019.,;\t\r\n\r\n中文测试行字符\x00E9\x00FC\xFF21\U0001F600";
    const std::wstring ansiPool = L"abcXYZ 019.,;\t\r\n\r\n中文测试行字符";
    std::mt19937 rng(20261216);
    CTempDir dir;
    for (int round = 0; round < 60; ++round)
    {
        std::uniform_int_distribution<int> lengthDist(0, round % 10 == 0 ? 70000 : 600);
        size_t length = lengthDist(rng);
        for (Enc enc : { kAnsi, kUtf8, kUtf16LE, kUtf16BE })
        {
            const std::wstring& chars = enc == kAnsi ? ansiPool : pool;
            std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
            std::wstring text;
            while (text.size() < length)
            {
                size_t i = pick(rng);
                if (IS_HIGH_SURROGATE(chars[i]) && i + 1 < chars.size())
                    text += chars.substr(i, 2);
                else if (!IS_LOW_SURROGATE(chars[i]))
                    text += chars[i];
            }
            CString path = dir / L"random.txt";
            WriteBytes(path, Encode(text, enc));
            ASSERT_EQ(ReadAllLines(path), ExpectedLines(text)) << "round " << round << " in " << kEncNames[enc];
        }
    }
}

namespace {

// The lines of a file read in pieces of at most nMax units, each line's pieces put together;
// every piece is checked against the limit and against the flag that says the line goes on.
Lines ReadLinesInPieces(LPCWSTR path, size_t nMax)
{
    Lines lines;
    CStdioFileEx file;
    if (!file.Open(path, CFile::modeRead))
    {
        ADD_FAILURE() << "cannot open fixture";
        return lines;
    }
    CString piece;
    bool bGoesOn = false, bOpen = false;
    int nPairsCut = 0;
    while (file.ReadStringPiece(piece, nMax, bGoesOn))
    {
        EXPECT_LE(static_cast<size_t>(piece.GetLength()), std::max<size_t>(nMax, 8));
        // a piece that says the line goes on holds something, and so does the one that follows it
        EXPECT_TRUE(!bGoesOn || !piece.IsEmpty());
        EXPECT_TRUE(!bOpen || !piece.IsEmpty());
        if (!bOpen)
            lines.emplace_back();
        // no piece ends between the two halves of a pair
        if (bOpen && !piece.IsEmpty() && IS_LOW_SURROGATE(piece[0]) && IS_HIGH_SURROGATE(lines.back().back()))
            ++nPairsCut;
        lines.back() += piece.Str();
        bOpen = bGoesOn;
    }
    EXPECT_FALSE(bOpen) << "the file ended inside a line";
    EXPECT_EQ(nPairsCut, 0) << "pieces ended between the halves of a pair";
    return lines;
}

// The lines of a file's bytes, each converted whole: what both ways of reading must give.
Lines DecodedFileLines(const std::string& bytes)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return DecodedLines(bytes.substr(3), encodingUtf8);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0)
        return DecodedLines(bytes.substr(2), encodingUtf16LE);
    if (bytes.compare(0, 2, "\xFE\xFF") == 0)
        return DecodedLines(bytes.substr(2), encodingUtf16BE);
    return DecodedLines(bytes, encodingAnsi);
}

std::string Repeated(const std::string& bytes, size_t n)
{
    std::string out;
    while (n-- > 0)
        out += bytes;
    return out;
}

} // namespace

TEST(TextLines, LinesInPiecesPutTogetherAreTheLinesReadWhole)
{
    // Pieces are converted apart, so they must be cut between two characters wherever the
    // converter would read one: after a multi-byte character, a first byte without its second,
    // a bad UTF-8 sequence or a run of stray continuation bytes. The lines that ReadString
    // gives are what the pieces must make.
    ChineseThreadLocale locale;
    std::wstring longLine;
    while (longLine.size() < 3000)
        longLine += L"中文 text 行😀";
    const std::string gbkLong = ToCodePage(L"中文测试行字符", 936);
    std::wstring pairs;
    while (pairs.size() < 3000)
        pairs += L"\U0001F600a\U0001F600\U0001F600";
    // characters of three bytes whose first is E0: Samaritan, Devanagari, Thai, Tibetan
    std::wstring indic;
    while (indic.size() < 3000)
        indic += L"\x0800\x0815 \x0928\x092E\x0938\x094D\x0924\x0947 \x0E2A\x0E27\x0E31\x0E2A\x0E14\x0E35 \x0F56\x0F7C\x0F51\x0FFF";
    struct
    {
        const char* what;
        std::string bytes;
    } const cases[] = {
        { "UTF-8, mixed and long", "\xEF\xBB\xBF" + ToUtf8(L"short\r\n" + longLine + L"\r\n\r\nlast") },
        { "UTF-8, bad bytes", "\xEF\xBB\xBF" "ab\xE4\xB8" "cd\xE4\xE4\xB8\xAD\xF0\x9F\x98\x80\x80\x80\x80\x80\x80\x80\x80"
                              "\xED\xA0\x80\xC0\x80z\xFF\xFE\xF8\x88\x80\x80\x80\xE4\n\xE4\xB8" },
        { "UTF-8, a NUL and CRs", "\xEF\xBB\xBF" "a\rb\r\xE4\r\xB8\xAD" "cdefghijkl\0mnop\nq\r\n"s },
        { "GBK, long", gbkLong + gbkLong + gbkLong + "\r\n" + gbkLong + "x" + gbkLong },
        { "GBK, first bytes without their seconds", "ab\x9D cd\x81\x7F\x81\xFF\x81\x09" + gbkLong + "\x81\r\n\x81\x81\x81\x81\x81\x81\x81\x81\x81z\x81" },
        { "GBK, a NUL in a character", "\xD6\xD0\xCE\0\xC4\xD6\xD0\nnext"s },
        { "UTF-16 LE, long with pairs", "\xFF\xFE" + ToUtf16(longLine + L"\r\nx\ry", false) + "z" },
        { "UTF-16 BE, a NUL", "\xFE\xFF" + ToUtf16(std::wstring(L"abcdefghij\0klmnop\nqr", 20), true) },
        { "UTF-16 LE, pairs on both sides of every cut", "\xFF\xFE" + ToUtf16(pairs, false) },
        { "UTF-16 BE, pairs on both sides of every cut", "\xFE\xFF" + ToUtf16(L"x" + pairs, true) },
        // a first byte whose sequence a byte that continues nothing breaks, before every cut
        { "UTF-8, E0 41 over and over", "\xEF\xBB\xBF" + Repeated("\xE0\x41", 35000) },
        { "UTF-8, a run of F0", "\xEF\xBB\xBF" + Repeated("\xF0", 300) + "x" + Repeated("\xF0\x90", 200) + "\r\n" + Repeated("\xF0", 9) },
        { "UTF-8, first bytes of every length with part of their sequences",
          "\xEF\xBB\xBF" + Repeated("\xC2\xE0\xA0\xF0\x90\x80\xF4\x8F\xE0\x41\xF0\x90\x41\xDF\xBF\xEF\xF4", 500) },
        { "UTF-8, U+0800 to U+0FFF", "\xEF\xBB\xBF" + ToUtf8(indic + L"\r\n" + indic) },
        // lines that end within a sequence's reach of a piece's end
        { "UTF-8, lines a few bytes longer than a piece", "\xEF\xBB\xBF" "abcdefgh\xE4\xB8\xAD\nabcdefghi\xE4\xB8\nabcdefg"
                                                        "\xF0\x9F\x98\x80\nabcdefghij\xE0\nabcdefgh\xE0\x41\r\nabcdefghijk" },
    };
    CTempDir dir;
    for (const auto& c : cases)
    {
        const CString path = dir / L"pieces.txt";
        WriteBytes(path, c.bytes);
        const Lines whole = ReadAllLines(path);
        EXPECT_EQ(whole, DecodedFileLines(c.bytes)) << c.what << ", read whole";
        for (size_t nMax : { 1, 8, 9, 10, 11, 13, 64, 1000, 65536, 100000 })
        {
            SCOPED_TRACE(testing::Message() << c.what << ", pieces of " << nMax);
            EXPECT_EQ(ReadLinesInPieces(path, nMax), whole);
        }
    }
}

TEST(TextLines, PiecesAreAsLongAsAskedWhereTheTextAllows)
{
    // The view wraps a long line at the length of a piece: a plain line a unit or two longer
    // than a piece is one full piece and the rest, in every encoding; a UTF-8 piece is shorter
    // only where a character would otherwise be cut.
    const std::string a65536(65536, 'a'), a65537(65537, 'a'), a65538(65538, 'a');
    struct
    {
        const char* what;
        std::string bytes;
        std::vector<int> pieces;
    } const cases[] = {
        { "ANSI, 65,537 units", a65537, { 65536, 1 } },
        { "UTF-8, 65,537 units", "\xEF\xBB\xBF" + a65537, { 65536, 1 } },
        { "UTF-8, 65,538 units", "\xEF\xBB\xBF" + a65538, { 65536, 2 } },
        { "UTF-8, 131,073 units", "\xEF\xBB\xBF" + a65537 + std::string(65536, 'b'), { 65536, 65536, 1 } },
        { "UTF-8, a character across the end", "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xE4\xB8\xAD", { 65535, 1 } },
        // a first byte of two in the piece's last bytes cannot reach past the line's end
        { "UTF-8, a character of two bytes across the end", "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xC3\xA9", { 65535, 1 } },
        { "UTF-8, a first byte of two that a plain byte breaks", "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xC3x", { 65536, 1 } },
        // a first byte of three just past the piece reaches nothing of it
        { "UTF-8, a first byte of three ends the line after a full piece", "\xEF\xBB\xBF" + a65536 + "\xE4", { 65536, 1 } },
        // the end in reach of a first byte of the piece: the piece ends three bytes before the line
        { "UTF-8, a line's end cuts a character of three short", "\xEF\xBB\xBF" + std::string(65535, 'a') + "\xE4\xB8", { 65534, 2 } },
        { "UTF-16, 65,537 units", "\xFF\xFE" + ToUtf16(std::wstring(65537, L'a'), false), { 65536, 1 } },
    };
    CTempDir dir;
    for (const auto& c : cases)
    {
        const CString path = dir / L"long.txt";
        WriteBytes(path, c.bytes);
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        CString piece;
        bool bGoesOn = false;
        std::vector<int> pieces;
        while (file.ReadStringPiece(piece, 65536, bGoesOn))
            pieces.push_back(piece.GetLength());
        EXPECT_EQ(pieces, c.pieces) << c.what;
    }
}

TEST(TextLines, EveryUtf8LineEndingNearAPiecesEndReadsAsTheLineReadWhole)
{
    // Where a line ends within a sequence's reach of a piece's end, the piece may end earlier:
    // every ending of up to four bytes, first bytes of two, three and four, bytes that continue
    // them and a plain byte, after plain text that puts it at each place around the end of a
    // piece of eight.
    const unsigned char kBytes[] = { 0xC3, 0xE4, 0xF0, 0x80, 0xBF, 'A' };
    std::string bytes = "\xEF\xBB\xBF";
    int nLines = 0;
    for (size_t nTail = 1; nTail <= 4; ++nTail)
    {
        size_t nEndings = 1;
        for (size_t i = 0; i < nTail; ++i)
            nEndings *= sizeof(kBytes);
        for (size_t k = 0; k < nEndings; ++k)
        {
            std::string tail;
            for (size_t i = 0, r = k; i < nTail; ++i, r /= sizeof(kBytes))
                tail += static_cast<char>(kBytes[r % sizeof(kBytes)]);
            for (size_t nPlain = 4; nPlain <= 9; ++nPlain, ++nLines)
                bytes += std::string(nPlain, 'a') + tail + "\n";
        }
    }
    CTempDir dir;
    const CString path = dir / L"endings.txt";
    WriteBytes(path, bytes);
    const Lines whole = DecodedFileLines(bytes);
    ASSERT_EQ(whole.size(), static_cast<size_t>(nLines));
    EXPECT_EQ(ReadAllLines(path), whole);
    const Lines pieces = ReadLinesInPieces(path, 8);
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ(pieces[i], whole[i]) << "line " << i;
}

TEST(TextLines, RandomBytesReadInPiecesMakeTheLinesReadWhole)
{
    // Bytes of every kind, where characters and bad sequences meet piece boundaries anywhere;
    // and dense runs of first bytes, with and without the bytes that continue them, where
    // a first byte stands before nearly every cut.
    ChineseThreadLocale locale;
    const std::string units[] = { "a", "Z", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\xD6\xD0", "\x81",
                                  "\x9D", "\x80", "\xFF", "\xE4\xB8\xAD", "\xE4", "\xB8", "\xF0\x9F\x98\x80",
                                  "\xED\xA0\x80", "\xEF\xBF\xBD", "?", "\xE0\xA4\x85", "\xE0\xB8\x81" };
    const char* const marks[] = { "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF" };
    CTempDir dir;
    for (unsigned seed : { 20261217u, 1u, 77777u })
    {
        std::mt19937 rng(seed);
        for (int round = 0; round < 240; ++round)
        {
            const bool bDense = round >= 120;
            std::string body;
            for (size_t n = rng() % 400; n > 0; --n)
            {
                if (!bDense)
                {
                    body += units[rng() % (sizeof(units) / sizeof(units[0]))];
                    continue;
                }
                // E0 and F0 most, any first byte from C2 to F4, continuation bytes, plain text
                const unsigned r = rng() % 100;
                body += static_cast<char>(r < 25   ? 0xE0
                                          : r < 45 ? 0xF0
                                          : r < 65 ? 0xC2 + rng() % (0xF5 - 0xC2)
                                          : r < 85 ? 0x80 + rng() % 0x40
                                          : r < 97 ? 'A' + rng() % 26
                                                   : '\n');
            }
            const std::string bytes = marks[round % 4] + body;
            const CString path = dir / L"random.txt";
            WriteBytes(path, bytes);
            const Lines whole = DecodedFileLines(bytes);
            ASSERT_EQ(ReadAllLines(path), whole) << "seed " << seed << ", round " << round << ", read whole";
            const size_t nMax = 8 + rng() % 40;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round << ", pieces of " << nMax);
            ASSERT_EQ(ReadLinesInPieces(path, nMax), whole);
        }
    }
}

TEST(TextLines, AReaderOpenedOnAnotherFileBeginsWithThatFilesFirstLine)
{
    // One piece of a long line read, the reader closed in the middle of it and opened on another
    // file: nothing of the first file's line comes before the second file's text, and a second
    // file without text gives no line at all.
    ChineseThreadLocale locale;
    CTempDir dir;
    const CString first = dir / L"a.txt", second = dir / L"b.txt";
    const struct
    {
        std::wstring text;
        Lines lines;
    } seconds[] = {
        { L"bbb\r\nccc", { L"bbb", L"ccc" } },
        { L"", {} },
    };
    for (Enc enc : { kAnsi, kUtf8, kUtf16LE, kUtf16BE })
    {
        for (const auto& next : seconds)
        {
            SCOPED_TRACE(kEncNames[enc]);
            SCOPED_TRACE(next.lines.empty() ? "an empty second file" : "a second file of two lines");
            WriteBytes(first, Encode(std::wstring(100, L'A') + L"\r\nsecond line", enc));
            WriteBytes(second, Encode(next.text, enc));
            for (bool bWhole : { false, true })
            {
                SCOPED_TRACE(bWhole ? "the new file read line by line" : "the new file read in pieces");
                CStdioFileEx file;
                ASSERT_TRUE(file.Open(first, CFile::modeRead | CFile::typeText));
                CString piece;
                bool bGoesOn = false;
                ASSERT_TRUE(file.ReadStringPiece(piece, 8, bGoesOn));
                EXPECT_EQ(piece, L"AAAAAAAA");
                EXPECT_TRUE(bGoesOn);
                file.Close();
                ASSERT_TRUE(file.Open(second, CFile::modeRead | CFile::typeText));
                Lines lines;
                if (bWhole)
                {
                    CString line;
                    while (file.ReadString(line))
                        lines.push_back(line.Str());
                }
                else
                {
                    while (file.ReadStringPiece(piece, 8, bGoesOn))
                        lines.push_back(piece.Str() + std::wstring(bGoesOn ? L"..." : L""));
                }
                EXPECT_EQ(lines, next.lines);
                file.Close();
            }
        }
    }
}

TEST(TextLines, AnUnmarkedFileIsCutIntoPiecesWhereTheThreadsCodePageEndsACharacter)
{
    // The thread's ANSI code page, not the system's (936 here), says where a character of an
    // unmarked file ends: 932 and 950 pair other bytes than 936 does, and a thread whose code
    // page is UTF-8 cuts as in a marked UTF-8 file. Random lines dense in bytes above 127, first
    // bytes with all kinds of second bytes among them, read in pieces of any small size.
    const UINT kPages[] = { 932, 950, 936, CP_UTF8 };
    int nPages = 0;
    for (UINT nCodePage : kPages)
    {
        CThreadCodePage page(nCodePage);
        if (!page.Has())
            continue;
        ++nPages;
        SCOPED_TRACE(testing::Message() << "code page " << nCodePage);
        const std::string units[] = { "a", "Z", " ", "\r", "\n", "\r\n", std::string(1, '\0'), "\xA4\x51",
                                      "\x82\xA0", "\xFB\xFC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3\xA9" };
        std::mt19937 rng(20261219 + nCodePage);
        CTempDir dir;
        for (int round = 0; round < 120; ++round)
        {
            std::string body;
            for (size_t n = rng() % 300; n > 0; --n)
            {
                const unsigned r = rng() % 100;
                if (r < 30)
                    body += units[rng() % (sizeof(units) / sizeof(units[0]))];
                else if (r < 60)
                    body += static_cast<char>(0x80 + rng() % 0x80);
                else if (r < 90)
                    body += std::string{ static_cast<char>(0x81 + rng() % 0x7E), static_cast<char>(0x40 + rng() % 0xC0) };
                else
                    body += static_cast<char>('A' + rng() % 26);
            }
            // bytes that would be read as a byte-order mark
            if (!body.empty() && (body[0] == '\xEF' || body[0] == '\xFE' || body[0] == '\xFF'))
                body[0] = 'x';
            const CString path = dir / L"unmarked.txt";
            WriteBytes(path, body);
            const Lines whole = DecodedFileLines(body);
            ASSERT_EQ(ReadAllLines(path), whole) << "round " << round << ", read whole";
            const size_t nMax = 8 + rng() % 24;
            SCOPED_TRACE(testing::Message() << "round " << round << ", pieces of " << nMax);
            ASSERT_EQ(ReadLinesInPieces(path, nMax), whole);
        }
    }
    EXPECT_GE(nPages, 3) << "932, 950 and 936 at least";
}

TEST(TextLines, AUtf16LineFeedAcrossTwoBlocksEndsALineAfterANul)
{
    // The reader takes a file's first three bytes alone, then blocks of 64 KiB and larger: a
    // UTF-16 unit at byte 65,538 or 196,610 has its two bytes in two blocks. After a NUL the rest
    // of the line is passed over up to its LF, which may be such a unit; the next line follows.
    const size_t kAcross[] = { (CStdioFile::kBlockSize + 3 - 1 - 2) / 2, (3 * CStdioFile::kBlockSize + 3 - 1 - 2) / 2 };
    CTempDir dir;
    const CString path = dir / L"lines.txt";
    for (Enc enc : { kUtf16LE, kUtf16BE })
    {
        for (size_t nLineFeed : kAcross)
        {
            for (size_t nNul : { size_t(2), nLineFeed - 1 })
            {
                SCOPED_TRACE(testing::Message() << kEncNames[enc] << ", the LF at unit " << nLineFeed << ", the NUL at unit " << nNul);
                std::wstring text(nLineFeed, L'x');
                text[0] = L'a';
                text[1] = L'b';
                text[nNul] = L'\0';
                text += L"\nnext\n";
                const std::string bytes = Encode(text, enc);
                ASSERT_EQ(bytes[2 + 2 * nLineFeed + (enc == kUtf16LE ? 0 : 1)], '\n');
                WriteBytes(path, bytes);
                const Lines expected = { L"ab" + std::wstring(nNul - 2, L'x'), L"next" };
                for (bool bPieces : { false, true })
                {
                    const Lines lines = bPieces ? ReadLinesInPieces(path, 8) : ReadAllLines(path);
                    EXPECT_TRUE(lines == expected) << (bPieces ? "in pieces: " : "line by line: ") << lines.size()
                                                   << " lines, the last " << (lines.empty() ? "none" : testing::PrintToString(lines.back().substr(0, 8)));
                }
            }
        }
    }
}
