// CStdioFile: reads through its block buffer, and the positions and seeks it counts itself.
#include "framework/stdiofile.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

std::string NumberedBytes(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// The position first, then ten bytes read from there.
void ExpectAt(CStdioFile& file, const std::string& bytes, ULONGLONG pos, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(file.GetPosition(), pos);
    char buf[10] = {};
    ASSERT_EQ(file.Read(buf, 10), 10u);
    EXPECT_EQ(std::string(buf, 10), bytes.substr(static_cast<size_t>(pos), 10));
    EXPECT_EQ(file.GetPosition(), pos + 10);
}

// The reader's blocks, as a reader built on the class takes them.
class CBlockReader : public CStdioFile
{
public:
    // The next block's size, its bytes added to out.
    size_t NextBlock(std::string& out)
    {
        size_t n = 0;
        const char* p = Buffered(n);
        out.append(p, n);
        Consume(n);
        return n;
    }
};

} // namespace

TEST(BufferedFile, BlocksGrowWhileAFileIsReadOnAndStartSmallAgainAfterASeek)
{
    CTempDir dir;
    CString path = dir / L"long.bin";
    const std::string bytes = NumberedBytes(1500000);
    WriteBytes(path, bytes);

    // each block read whole is followed by one twice as large, up to the largest
    std::vector<size_t> expected;
    for (size_t at = 0, n = CStdioFile::kBlockSize; at < bytes.size(); n = std::min<size_t>(2 * n, CStdioFile::kMaxBlockSize))
    {
        expected.push_back(std::min(n, bytes.size() - at));
        at += expected.back();
    }
    CBlockReader file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
    std::string read;
    std::vector<size_t> sizes;
    while (const size_t n = file.NextBlock(read))
        sizes.push_back(n);
    EXPECT_EQ(sizes, expected);
    EXPECT_TRUE(read == bytes);

    // read elsewhere, the blocks begin small again
    EXPECT_EQ(file.Seek(1000, CFile::begin), 1000u);
    read.clear();
    EXPECT_EQ(file.NextBlock(read), CStdioFile::kBlockSize);
    EXPECT_EQ(file.NextBlock(read), 2 * CStdioFile::kBlockSize);
    EXPECT_TRUE(read == bytes.substr(1000, 3 * CStdioFile::kBlockSize));
    // and so in the next file opened
    file.Close();
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
    read.clear();
    EXPECT_EQ(file.NextBlock(read), CStdioFile::kBlockSize);
    EXPECT_TRUE(read == bytes.substr(0, CStdioFile::kBlockSize));
    file.Close();
}

TEST(BufferedFile, PositionAndSeekFollowTheBytesRead)
{
    CTempDir dir;
    CString path = dir / L"bytes.bin";
    const std::string bytes = NumberedBytes(200000);
    WriteBytes(path, bytes);

    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
    ExpectAt(file, bytes, 0, "at the start");
    EXPECT_EQ(file.Seek(5, CFile::current), 15u);
    ExpectAt(file, bytes, 15, "forward inside the block in hand");
    EXPECT_EQ(file.Seek(-20, CFile::current), 5u);
    ExpectAt(file, bytes, 5, "backward inside the block in hand");
    EXPECT_EQ(file.Seek(65530, CFile::begin), 65530u);
    ExpectAt(file, bytes, 65530, "across the end of a block");
    EXPECT_EQ(file.Seek(150000, CFile::begin), 150000u);
    ExpectAt(file, bytes, 150000, "far ahead");
    EXPECT_EQ(file.Seek(-100, CFile::end), 199900u);
    ExpectAt(file, bytes, 199900, "from the end");
    EXPECT_EQ(file.Seek(3, CFile::begin), 3u);
    ExpectAt(file, bytes, 3, "back to the start");

    // a read of many blocks, then the end of the file
    std::string rest(bytes.size(), '\0');
    EXPECT_EQ(file.Read(&rest[0], static_cast<UINT>(rest.size())), bytes.size() - 13);
    EXPECT_EQ(rest.substr(0, bytes.size() - 13), bytes.substr(13));
    EXPECT_EQ(file.GetPosition(), bytes.size());
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
    EXPECT_EQ(file.Seek(0, CFile::end), bytes.size());
    file.Close();
}

TEST(BufferedFile, SeekBeforeTheStartFailsAndKeepsThePosition)
{
    CTempDir dir;
    CString path = dir / L"bytes.bin";
    const std::string bytes = NumberedBytes(1000);
    WriteBytes(path, bytes);

    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
    ExpectAt(file, bytes, 0, "at the start");
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    ExpectAt(file, bytes, 10, "after the failed seek");
    file.Close();
}

TEST(BufferedFile, ClosedFileHasNoPosition)
{
    CStdioFile file;
    EXPECT_THROW(file.GetPosition(), CFileException);
}
