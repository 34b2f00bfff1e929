// The text reader on random bytes: whatever a file holds, in whichever encoding its mark
// announces, reading ends, and the lines joined with LF give back the decoded text without CRs,
// whether each line is read whole or in pieces.
#include "tests/faults/faultsupport.h"
#include "textio/stdiofileex.h"
#include <gtest/gtest.h>
#include <random>

namespace {

struct Encoding
{
    const char* name;
    int nCode;
    std::string mark;
};

const Encoding kEncodings[] = {
    { "ANSI", encodingAnsi, "" },
    { "UTF-8", encodingUtf8, "\xEF\xBB\xBF" },
    { "UTF-16LE", encodingUtf16LE, "\xFF\xFE" },
    { "UTF-16BE", encodingUtf16BE, "\xFE\xFF" },
};

// Random bytes rich in what the reader treats specially: line ends, NULs, bytes above 127
// (lead and trail bytes, broken UTF-8), and in UTF-16 the units of LF, CR, NUL and surrogates;
// or, bDense, nearly all first bytes of UTF-8 sequences and bytes that continue them.
std::string RandomBody(std::mt19937& rng, size_t length, const Encoding& enc, bool bDense)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string body;
    if (enc.nCode == encodingUtf16LE || enc.nCode == encodingUtf16BE)
    {
        const bool bigEndian = enc.nCode == encodingUtf16BE;
        while (body.size() + 1 < length)
        {
            int p = percent(rng);
            unsigned unit = p < 6 ? 0x0A : p < 10 ? 0x0D : p < 13 ? 0 : p < 18 ? 0xD800 + byte(rng) * 8
                          : p < 23 ? 0xDC00 + byte(rng) * 4 : p < 60 ? byte(rng) : byte(rng) << 8 | byte(rng);
            body += static_cast<char>(bigEndian ? unit >> 8 : unit & 0xFF);
            body += static_cast<char>(bigEndian ? unit & 0xFF : unit >> 8);
        }
        if (body.size() < length)
            body += static_cast<char>(byte(rng));
        return body;
    }
    while (body.size() < length && !bDense)
    {
        int p = percent(rng);
        body += static_cast<char>(p < 5 ? '\n' : p < 9 ? '\r' : p < 12 ? '\0' : p < 45 ? 0x80 + byte(rng) / 2 : byte(rng));
    }
    // runs of UTF-8 first bytes, E0 and F0 most, with and without the bytes that continue them
    while (body.size() < length && bDense)
    {
        int p = percent(rng);
        body += static_cast<char>(p < 25 ? 0xE0 : p < 45 ? 0xF0 : p < 65 ? 0xC2 + byte(rng) % 0x33
                                  : p < 85 ? 0x80 + byte(rng) % 0x40 : p < 98 ? 'a' + byte(rng) % 26 : '\n');
    }
    // an ANSI file must not begin like a mark, or it would be read in another encoding
    if (enc.nCode == encodingAnsi && !body.empty() && (body[0] == '\xEF' || body[0] == '\xFE' || body[0] == '\xFF'))
        body[0] = 'x';
    return body;
}

std::wstring Joined(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? L"\n" : L"") + lines[i];
    return text;
}

// The lines of the open file read in pieces of at most nMax units, each line's pieces put
// together; reading must end.
std::vector<std::wstring> LinesInPieces(CStdioFileEx& file, size_t nMax, size_t nBytes)
{
    std::vector<std::wstring> lines;
    CString piece;
    bool bGoesOn = false, bOpen = false;
    for (size_t n = 0; file.ReadStringPiece(piece, nMax, bGoesOn); ++n)
    {
        if (!bOpen)
            lines.emplace_back();
        lines.back() += piece.Str();
        bOpen = bGoesOn;
        if (n > nBytes + 1)
        {
            ADD_FAILURE() << "reading must end";
            break;
        }
    }
    return lines;
}

} // namespace

TEST(ReaderFuzz, RandomBytesInEveryEncodingReadBackAsTheirDecodedLines)
{
    // the ANSI code page of the thread is fixed at 936, whatever the environment says
    const LCID oldLocale = GetThreadLocale();
    SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT));
    CTempDir dir;
    const CString path = dir / L"random.txt";
    CMessageBoxCapture boxes;
    for (const unsigned kSeed : { 20240917u, 4u })
    {
        std::mt19937 rng(kSeed);
        // mostly short files, some longer than a line buffer, a few across several 64 KB blocks
        std::uniform_int_distribution<int> kind(0, 99);
        std::uniform_int_distribution<size_t> shortLength(0, 400), longLength(400, 9000), hugeLength(60000, 200000);
        // pieces as small as they come, of the search's and the view's size, and of any size
        std::uniform_int_distribution<size_t> smallPiece(8, 64), anyPiece(65, 150000);
        for (int round = 0; round < 300; ++round)
        {
            for (const Encoding& enc : kEncodings)
            {
                int k = kind(rng);
                size_t length = k < 80 ? shortLength(rng) : k < 97 ? longLength(rng) : hugeLength(rng);
                const bool bDense = enc.nCode != encodingUtf16LE && enc.nCode != encodingUtf16BE && kind(rng) < 30;
                const std::string body = RandomBody(rng, length, enc, bDense);
                WriteBytes(path, enc.mark + body);
                const int p = kind(rng);
                const size_t nMax = p < 50 ? smallPiece(rng) : p < 75 ? 64 * 1024 : anyPiece(rng);
                const std::vector<std::wstring> expected = DecodedLines(body, enc.nCode);
                SCOPED_TRACE(testing::Message() << enc.name << ", seed " << kSeed << ", round " << round << ", "
                                                << body.size() << (bDense ? " bytes of first bytes" : " bytes"));

                CStdioFileEx file;
                ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
                ASSERT_EQ(file.m_nEncoding, enc.nCode);
                std::vector<std::wstring> lines;
                CString line;
                while (file.ReadString(line))
                {
                    lines.push_back(line.Str());
                    ASSERT_LE(lines.size(), body.size() + 1) << "reading must end";
                }
                file.Close();
                ASSERT_EQ(Joined(lines), Joined(expected));
                ASSERT_EQ(lines.size(), expected.size());

                ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
                lines = LinesInPieces(file, nMax, body.size());
                file.Close();
                ASSERT_EQ(Joined(lines), Joined(expected)) << "in pieces of " << nMax;
                ASSERT_EQ(lines.size(), expected.size()) << "in pieces of " << nMax;
            }
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
    SetThreadLocale(oldLocale);
}
