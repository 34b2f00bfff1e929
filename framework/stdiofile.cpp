#include "framework/stdiofile.h"
#include <algorithm>
#include <cstring>

namespace {

// Under Wine, making and freeing a block of 128 KiB or more costs more than reading a megabyte
// into it: the large block of a file closed is kept, one for each thread, for the next long file.
thread_local std::unique_ptr<char[]> t_pSpareBlock;

} // namespace

CStdioFile::~CStdioFile()
{
    KeepLargeBlock();
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DropBuffer(0);
    m_nBlock = kBlockSize;
    m_bTextMode = !(nOpenFlags & typeBinary);
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

bool CStdioFile::Refill(UINT nWant)
{
    const bool bBlock = nWant == 0;
    if (bBlock)
        nWant = m_nBlock;
    DropBuffer(m_nBufStart + m_nBufLen);
    if (m_nBufSize < nWant)
    {
        // Nothing in hand to keep. A first small read makes room for the block after it; a long
        // file has the largest block at once, the thread's spare when there is one.
        const UINT nSize = nWant <= kBlockSize ? kBlockSize : kMaxBlockSize;
        m_buf.reset();
        m_nBufSize = 0;
        if (nSize == kMaxBlockSize && t_pSpareBlock)
            m_buf = std::move(t_pSpareBlock);
        else
            m_buf.reset(new char[nSize]);
        m_nBufSize = nSize;
    }
    m_nBufLen = CFile::Read(m_buf.get(), nWant);
    if (bBlock && m_nBufLen == nWant && m_nBlock < kMaxBlockSize)
        m_nBlock *= 2;
    return m_nBufLen > 0;
}

UINT CStdioFile::Peek(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (m_nBufPos == m_nBufLen)
        Refill(std::min(nCount, kBlockSize));
    size_t n = std::min<size_t>(nCount, m_nBufLen - m_nBufPos);
    memcpy(lpBuf, m_buf.get() + m_nBufPos, n);
    return static_cast<UINT>(n);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    char* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount)
    {
        if (m_nBufPos == m_nBufLen && !Refill())
            break;
        size_t n = std::min<size_t>(nCount - done, m_nBufLen - m_nBufPos);
        memcpy(out + done, m_buf.get() + m_nBufPos, n);
        m_nBufPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

ULONGLONG CStdioFile::GetPosition() const
{
    // a closed file fails as the system call would
    if (!IsOpen())
        return CFile::GetPosition();
    return m_nBufStart + m_nBufPos;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (IsOpen() && nFrom != end)
    {
        LONGLONG target = nFrom == current ? static_cast<LONGLONG>(GetPosition()) + lOff : lOff;
        if (target >= static_cast<LONGLONG>(m_nBufStart) && target <= static_cast<LONGLONG>(m_nBufStart + m_nBufLen))
        {
            m_nBufPos = static_cast<size_t>(target - static_cast<LONGLONG>(m_nBufStart));
            return static_cast<ULONGLONG>(target);
        }
        lOff = target;
        nFrom = begin;
    }
    ULONGLONG pos = CFile::Seek(lOff, nFrom);
    DropBuffer(pos);
    // reading elsewhere: small blocks again, until the reads show a long run
    m_nBlock = kBlockSize;
    return pos;
}

void CStdioFile::Close()
{
    DropBuffer(0);
    KeepLargeBlock();
    CFile::Close();
}

void CStdioFile::KeepLargeBlock()
{
    if (m_nBufSize == kMaxBlockSize && !t_pSpareBlock)
    {
        t_pSpareBlock = std::move(m_buf);
        m_nBufSize = 0;
    }
}

bool CStdioFile::ReadRawLine(std::string& line, size_t nMaxBytes, bool* pbCut)
{
    line.clear();
    bool any = false;
    bool cut = false;
    for (;;)
    {
        if (m_nBufPos == m_nBufLen && !Refill())
        {
            if (pbCut)
                *pbCut = cut;
            return any;
        }
        any = true;
        const char* start = m_buf.get() + m_nBufPos;
        size_t avail = m_nBufLen - m_nBufPos;
        const char* lf = static_cast<const char*>(memchr(start, '\n', avail));
        const size_t n = lf ? static_cast<size_t>(lf - start) : avail;
        const size_t room = nMaxBytes - line.size();
        line.append(start, n < room ? n : room);
        cut = cut || n > room;
        if (lf)
        {
            m_nBufPos += n + 1;
            if (pbCut)
                *pbCut = cut;
            return true;
        }
        m_nBufPos = m_nBufLen;
    }
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    if (!ReadRawLine(line))
        return FALSE;
    if (m_bTextMode && !line.empty() && line.back() == '\r')
        line.pop_back();
    int n = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), &wide[0], n);
    rString = CString(wide);
    return TRUE;
}
