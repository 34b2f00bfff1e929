/*
 * Checks what a caller of CStdioFileEx sees when a system read fails part-way through a file. Each
 * test writes the same text in four encodings, opens it, swaps the reader's handle for one that
 * cannot read, and reads on. Expected each time are an end to the reading, a string left as the
 * caller set it, and one message box, caught by CMessageBoxCapture, that names the full path.
 */
#include "textio/stdiofileex.h"
#include "framework/msgbox.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>

namespace {

// Puts a handle that cannot read in place of the reader's own, so the next system read fails.
void BreakHandle(CStdioFileEx& file, LPCWSTR path)
{
    CloseHandle(file.m_hFile);
    // Opened for writing only, so the handle is valid but a read through it is refused. Bytes the
    // reader has already buffered are not affected.
    file.m_hFile = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file.m_hFile, INVALID_HANDLE_VALUE);
}

struct ErrorCase
{
    const char* what;
    std::string mark;
    // True when the text must go through Widen. The byte order is then told from the mark.
    bool utf16;
};

// Puts a zero byte before each character for big-endian or after it for little-endian: "a" becomes
// 00 61 or 61 00. This holds for ASCII only, where the high byte is zero.
std::string Widen(const std::string& ascii, bool bigEndian)
{
    std::string out;
    for (char ch : ascii)
    {
        out += bigEndian ? '\0' : ch;
        out += bigEndian ? ch : '\0';
    }
    return out;
}

const ErrorCase kEncodings[] = {
    { "ANSI", "", false },
    { "UTF-8", "\xEF\xBB\xBF", false },
    { "UTF-16LE", "\xFF\xFE", true },
    { "UTF-16BE", "\xFE\xFF", true },
};

} // namespace

TEST(ReaderErrors, ReadFailureIsReportedOnceWithTheFullPathAndEndsTheFile)
{
    CTempDir dir;
    CString path = dir / L"big file.txt";
    std::string text;
    int total = 0;
    while (text.size() < 300000)
        text += "line " + std::to_string(total++) + "\r\n";

    for (const ErrorCase& c : kEncodings)
    {
        WriteBytes(path, c.mark + (c.utf16 ? Widen(text, c.mark == "\xFE\xFF") : text));
        // Made anew for each encoding, so the count of boxes starts at zero.
        CMessageBoxCapture boxes;
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText)) << c.what;
        CString line;
        ASSERT_TRUE(file.ReadString(line)) << c.what;
        EXPECT_EQ(line, L"line 0") << c.what;

        BreakHandle(file, path);
        int read = 1;
        line = L"before";
        while (file.ReadString(line))
        {
            ++read;
            line = L"before";
        }
        EXPECT_EQ(line, L"before") << c.what << ": the failed read must not touch the string";
        // Lines already buffered may still come out after the swap, so only an upper limit can be
        // checked.
        EXPECT_LT(read, total) << c.what << ": reading must stop at the failure";
        ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
        EXPECT_EQ(boxes.texts[0], L"操作文件" + path.Str() + L"时发生异常!") << c.what;
        EXPECT_EQ(boxes.captions[0], AfxGetAppName());
        file.Close();
    }
}

TEST(ReaderErrors, FailureOnTheFirstReadGivesNoLine)
{
    CTempDir dir;
    CString path = dir / L"small.txt";
    for (const ErrorCase& c : kEncodings)
    {
        WriteBytes(path, c.mark + (c.utf16 ? Widen("abc\r\n", c.mark == "\xFE\xFF") : std::string("abc\r\n")));
        CMessageBoxCapture boxes;
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead)) << c.what;
        // Swapped before any line is asked for, so the first ReadString is the call that meets the
        // failure.
        BreakHandle(file, path);
        CString line = L"untouched";
        EXPECT_FALSE(file.ReadString(line)) << c.what;
        EXPECT_EQ(line, L"untouched") << c.what;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
        EXPECT_EQ(boxes.texts[0], L"操作文件" + path.Str() + L"时发生异常!") << c.what;
        file.Close();
    }
}

TEST(ReaderErrors, FailureWhileTheTextIsTakenInBlocksIsReportedOnce)
{
    CTempDir dir;
    CString path = dir / L"blocks.txt";
    std::string text;
    while (text.size() < 300000)
        text += "some text in a line\r\n";
    for (const ErrorCase& c : kEncodings)
    {
        WriteBytes(path, c.mark + (c.utf16 ? Widen(text, c.mark == "\xFE\xFF") : text));
        CMessageBoxCapture boxes;
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText)) << c.what;
        const char* p = nullptr;
        size_t n = 0;
        ASSERT_TRUE(file.ReadTextBytes(p, n)) << c.what;
        BreakHandle(file, path);
        size_t nBlocks = 0;
        while (file.ReadTextBytes(p, n))
            ++nBlocks;
        EXPECT_EQ(nBlocks, 0u) << c.what << ": the block after the failure";
        ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
        EXPECT_EQ(boxes.texts[0], L"操作文件" + path.Str() + L"时发生异常!") << c.what;
        file.Close();
    }
}
