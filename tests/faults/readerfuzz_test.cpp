// The text reader on random bytes: whatever a file holds, in whichever encoding its mark
// announces, reading ends, and the lines joined with LF give back the decoded text without CRs.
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
// (lead and trail bytes, broken UTF-8), and in UTF-16 the units of LF, CR, NUL and surrogates.
std::string RandomBody(std::mt19937& rng, size_t length, const Encoding& enc)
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
    while (body.size() < length)
    {
        int p = percent(rng);
        body += static_cast<char>(p < 5 ? '\n' : p < 9 ? '\r' : p < 12 ? '\0' : p < 45 ? 0x80 + byte(rng) / 2 : byte(rng));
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

} // namespace

TEST(ReaderFuzz, RandomBytesInEveryEncodingReadBackAsTheirDecodedLines)
{
    // the ANSI code page of the thread is fixed at 936, whatever the environment says
    const LCID oldLocale = GetThreadLocale();
    SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT));
    const unsigned kSeed = 20240917;
    std::mt19937 rng(kSeed);
    // mostly short files, some longer than a line buffer, a few across several 64 KB blocks
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<size_t> shortLength(0, 400), longLength(400, 9000), hugeLength(60000, 200000);
    CTempDir dir;
    const CString path = dir / L"random.txt";
    CMessageBoxCapture boxes;
    for (int round = 0; round < 300; ++round)
    {
        for (const Encoding& enc : kEncodings)
        {
            int k = kind(rng);
            size_t length = k < 80 ? shortLength(rng) : k < 97 ? longLength(rng) : hugeLength(rng);
            const std::string body = RandomBody(rng, length, enc);
            WriteBytes(path, enc.mark + body);

            CStdioFileEx file;
            ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
            ASSERT_EQ(file.m_nEncoding, enc.nCode) << enc.name << ", round " << round;
            std::vector<std::wstring> lines;
            CString line;
            while (file.ReadString(line))
            {
                lines.push_back(line.Str());
                ASSERT_LE(lines.size(), body.size() + 1) << "reading must end";
            }
            file.Close();

            const std::vector<std::wstring> expected = ExpectedLines(body, enc.nCode);
            ASSERT_EQ(Joined(lines), Joined(expected)) << enc.name << ", seed " << kSeed << ", round " << round << ", "
                                                       << body.size() << " bytes";
            ASSERT_EQ(lines.size(), expected.size()) << enc.name << ", round " << round;
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
    SetThreadLocale(oldLocale);
}
