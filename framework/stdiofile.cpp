#include "framework/stdiofile.h"
#include <algorithm>
#include <cstring>

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DropBuffer();
    m_bTextMode = !(nOpenFlags & typeBinary);
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

bool CStdioFile::Refill()
{
    if (m_buf.size() != kBlockSize)
        m_buf.resize(kBlockSize);
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_nBufLen = CFile::Read(m_buf.data(), kBlockSize);
    return m_nBufLen > 0;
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
        memcpy(out + done, m_buf.data() + m_nBufPos, n);
        m_nBufPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_nBufLen - m_nBufPos);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (nFrom == current)
        lOff -= static_cast<LONGLONG>(m_nBufLen - m_nBufPos);
    DropBuffer();
    return CFile::Seek(lOff, nFrom);
}

void CStdioFile::Close()
{
    DropBuffer();
    CFile::Close();
}

bool CStdioFile::ReadRawLine(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;)
    {
        if (m_nBufPos == m_nBufLen && !Refill())
            return any;
        any = true;
        const char* start = m_buf.data() + m_nBufPos;
        size_t avail = m_nBufLen - m_nBufPos;
        const char* lf = static_cast<const char*>(memchr(start, '\n', avail));
        if (lf)
        {
            line.append(start, lf - start);
            m_nBufPos += (lf - start) + 1;
            return true;
        }
        line.append(start, avail);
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
