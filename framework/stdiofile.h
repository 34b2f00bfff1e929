#pragma once
// CStdioFile: a file read through a block buffer, as a C stdio stream is.
// Reads, positions and seeks see the file byte by byte; the system is asked in large blocks.
#include "framework/file.h"
#include <memory>
#include <string>

class CStdioFile : public CFile
{
public:
    CStdioFile() = default;
    ~CStdioFile() override;
    BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    // Counted from the buffer: an open file is not asked.
    ULONGLONG GetPosition() const override;
    // A place inside the block in hand is reached without asking the system.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void Close() override;

    // One line of text in the ANSI code page, without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    // typeText unless the file was opened with typeBinary: text mode drops the CR of a CR LF.
    bool IsTextMode() const { return m_bTextMode; }

    // The first block of a file, and the first after a seek that leaves the block in hand.
    static constexpr UINT kBlockSize = 64 * 1024;
    // Each block read whole is followed by one twice as large, up to this: a long file is read
    // in few calls to the system, while a short one costs what one small block costs.
    static constexpr UINT kMaxBlockSize = 256 * 1024;

protected:
    // The bytes up to the next LF, which is consumed but not stored; of a longer line only the
    // first nMaxBytes, the rest passed over, and *pbCut tells. False only when the end of the
    // file comes before any byte.
    bool ReadRawLine(std::string& line, size_t nMaxBytes = static_cast<size_t>(-1), bool* pbCut = nullptr);
    // The next byte, or -1 at the end of the file.
    int ReadByte()
    {
        if (m_nBufPos < m_nBufLen)
            return static_cast<unsigned char>(m_buf[m_nBufPos++]);
        return Refill() ? static_cast<unsigned char>(m_buf[m_nBufPos++]) : -1;
    }
    // Up to nCount bytes from the current position, without moving it; fewer only at the end
    // of the file or of the block in hand. With nothing in hand only these bytes are read, so
    // a look at the start of a file costs one small read.
    UINT Peek(void* lpBuf, UINT nCount);
    // The bytes in hand from the current position, after a read when none are left;
    // nAvail is 0 at the end of the file. Consume moves past some of them.
    const char* Buffered(size_t& nAvail)
    {
        if (m_nBufPos == m_nBufLen)
            Refill();
        nAvail = m_nBufLen - m_nBufPos;
        return m_buf.get() + m_nBufPos;
    }
    void Consume(size_t nCount) { m_nBufPos += nCount; }

private:
    // Reads the next block, nWant bytes or, by default, the block's size now.
    bool Refill(UINT nWant = 0);
    void DropBuffer(ULONGLONG nFilePos)
    {
        m_nBufStart = nFilePos;
        m_nBufPos = m_nBufLen = 0;
    }
    // Leaves a block of the largest size to the next file this thread reads, with nothing in hand.
    void KeepLargeBlock();

    // not zero-filled: each read writes what is then read
    std::unique_ptr<char[]> m_buf;
    size_t m_nBufSize = 0;      // what m_buf holds room for
    UINT m_nBlock = kBlockSize;  // the size of the next block
    ULONGLONG m_nBufStart = 0;  // where in the file the block in hand begins
    size_t m_nBufPos = 0;
    size_t m_nBufLen = 0;
    bool m_bTextMode = true;
};
