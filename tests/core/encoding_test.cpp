/*
 * Writes chosen bytes to a file and checks which encoding the reader derives from them. Only a
 * byte-order mark moves a readable file away from ANSI, and a file that cannot be opened gets
 * encodingUnreadable. DetectEncoding and m_nEncoding after Open must agree, since that code then
 * governs line reading and, for read-write opens, the stream type. The last test takes the UTF-8
 * conversion alone, without a file.
 */
#include "textio/stdiofileex.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>

namespace {

struct DetectCase
{
    const char* what;
    // A plain literal converts only up to its first NUL, so an entry that must keep zero bytes
    // passes a length, as the four-byte UTF-32 LE mark does.
    std::string bytes;
    int code;
};

} // namespace

TEST(EncodingDetection, FollowsTheByteOrderMarkTable)
{
    // FF FE 00 00 begins with the UTF-16 LE mark and gets that code. Literals are split after a
    // mark because a hex escape takes in the hex digits that follow: \xBFabc would be one escape.
    const DetectCase cases[] = {
        { "empty file", "", encodingAnsi },
        { "one plain byte", "a", encodingAnsi },
        { "UTF-8 mark", "\xEF\xBB\xBF" "abc", encodingUtf8 },
        { "UTF-8 mark alone", "\xEF\xBB\xBF", encodingUtf8 },
        { "EF BB then not BF", "\xEF\xBB" "A", encodingAnsi },
        { "EF BB, two bytes only", "\xEF\xBB", encodingAnsi },
        { "EF alone", "\xEF", encodingAnsi },
        { "UTF-16 LE mark", "\xFF\xFE" "a\0", encodingUtf16LE },
        { "UTF-16 LE mark alone", "\xFF\xFE", encodingUtf16LE },
        { "UTF-32 LE mark", std::string("\xFF\xFE\0\0", 4), encodingUtf16LE },
        { "FF then not FE", "\xFF" "a", encodingAnsi },
        { "FF alone", "\xFF", encodingAnsi },
        { "UTF-16 BE mark", std::string("\xFE\xFF\0a", 4), encodingUtf16BE },
        { "UTF-16 BE mark alone", "\xFE\xFF", encodingUtf16BE },
        { "FE then not FF", "\xFE\xFE", encodingAnsi },
        { "UTF-8 text without mark", "\xE4\xB8\xAD", encodingAnsi },
        { "UTF-16 text without mark", std::string("a\0b\0", 4), encodingAnsi },
    };
    CTempDir dir;
    for (const DetectCase& c : cases)
    {
        CString path = dir / L"f.txt";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(CStdioFileEx::DetectEncoding(path), c.code) << c.what;

        CStdioFileEx file;
        EXPECT_EQ(file.m_nEncoding, encodingAnsi);
        ASSERT_TRUE(file.Open(path, CFile::modeRead)) << c.what;
        EXPECT_EQ(file.m_nEncoding, c.code) << c.what;
        file.Close();
    }
}

TEST(EncodingDetection, FileThatCannotBeOpenedIsUnreadableAndSilent)
{
    CTempDir dir;
    CMessageBoxCapture boxes;
    EXPECT_EQ(CStdioFileEx::DetectEncoding(dir / L"missing.txt"), encodingUnreadable);

    // held open by someone who shares nothing
    CString locked = dir / L"locked.txt";
    WriteBytes(locked, "\xEF\xBB\xBF" "abc");
    HANDLE h = CreateFileW(locked, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The file does begin with a UTF-8 mark, so this result shows that the refused open decides,
    // not the bytes.
    EXPECT_EQ(CStdioFileEx::DetectEncoding(locked), encodingUnreadable);
    CStdioFileEx file;
    EXPECT_FALSE(file.Open(locked, CFile::modeRead | CFile::typeText));
    EXPECT_EQ(file.m_nEncoding, encodingUnreadable);
    CloseHandle(h);

    CStdioFileEx missing;
    EXPECT_FALSE(missing.Open(dir / L"missing.txt", CFile::modeRead));
    EXPECT_EQ(missing.m_nEncoding, encodingUnreadable);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(EncodingDetection, UnreadableCodeYieldsNoLinesEvenWhenTheFileOpens)
{
    CTempDir dir;
    CString path = dir / L"f.txt";
    WriteBytes(path, "abc\r\n");
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    file.m_nEncoding = encodingUnreadable;  // as if the look at the mark had failed
    CString line = L"untouched";
    // A line is there to read, yet the code alone makes ReadString return FALSE and leave the
    // caller's string as it was.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, L"untouched");
}

TEST(EncodingDetection, ReadWriteOpenPicksTheStreamTypeFromTheEncoding)
{
    struct FlagCase
    {
        const char* what;
        std::string bytes;
        UINT flags;
        bool textMode;
    };
    // For read-write the encoding overrules the requested type: ANSI asked as binary opens as
    // text, and marked files open as binary. Read-only keeps the request, so the same ANSI bytes
    // with typeBinary stay binary.
    const FlagCase cases[] = {
        { "read-write UTF-8 asking text", "\xEF\xBB\xBF" "a", CFile::modeReadWrite | CFile::typeText, false },
        { "read-write UTF-16 LE", "\xFF\xFE" "a", CFile::modeReadWrite | CFile::typeText, false },
        { "read-write UTF-16 BE", "\xFE\xFF" "a", CFile::modeReadWrite, false },
        { "read-write ANSI asking binary", "abc", CFile::modeReadWrite | CFile::typeBinary, true },
        { "read-only UTF-8 keeps text", "\xEF\xBB\xBF" "a", CFile::modeRead | CFile::typeText, true },
        { "read-only ANSI keeps binary", "abc", CFile::modeRead | CFile::typeBinary, false },
    };
    CTempDir dir;
    for (const FlagCase& c : cases)
    {
        CString path = dir / L"f.txt";
        WriteBytes(path, c.bytes);
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, c.flags)) << c.what;
        EXPECT_EQ(file.IsTextMode(), c.textMode) << c.what;
    }
}

TEST(EncodingDetection, OpenSharesTheFileWithOtherWriters)
{
    CTempDir dir;
    CString path = dir / L"shared.txt";
    WriteBytes(path, "one\n");
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    // The writer must share reading because the reader already holds the file for that; the open
    // then succeeds only if the reader shared writing.
    HANDLE writer = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}

TEST(EncodingDetection, Utf8ToWideStopsAtNulAndMarksMalformedBytes)
{
    EXPECT_EQ(Utf8ToWide(nullptr), L"");
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(Utf8ToWide("abc\0def"), L"abc");
    // F0 9F 98 80 is U+1F600, which needs two units: less 0x10000 it leaves 0xF600, whose upper
    // ten bits give D83D and lower ten DE00.
    EXPECT_EQ(Utf8ToWide("\xE4\xB8\xAD\xF0\x9F\x98\x80"), L"\x4E2D\xD83D\xDE00");
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\xFFFD" L"b");
}
