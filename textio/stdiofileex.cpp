#include "textio/stdiofileex.h"
#include "framework/msgbox.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

static std::wstring MultiByteToWide(UINT nCodePage, const char* p, size_t n)
{
    std::wstring wide;
    if (n == 0)
        return wide;
    int len = MultiByteToWideChar(nCodePage, 0, p, static_cast<int>(n), nullptr, 0);
    if (len > 0)
    {
        wide.resize(len);
        MultiByteToWideChar(nCodePage, 0, p, static_cast<int>(n), &wide[0], len);
    }
    return wide;
}

// The same conversion into the caller's string, in one pass and without a new allocation once
// the string has held a line as long: no byte makes more than one UTF-16 unit in UTF-8 or in
// an ANSI code page, so n units are always room enough.
static void AssignMultiByte(CString& rString, UINT nCodePage, const char* p, size_t n)
{
    int len = 0;
    if (n > 0)
    {
        len = MultiByteToWideChar(nCodePage, 0, p, static_cast<int>(n), rString.GetBuffer(static_cast<int>(n)),
                                  static_cast<int>(n));
        if (len == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        {
            rString = CString(MultiByteToWide(nCodePage, p, n));
            return;
        }
    }
    rString.ReleaseBuffer(len);
}

// The index of the first CR or NUL byte, or n; eight bytes a step.
static size_t FindCrOrNul(const char* p, size_t n)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = 0x8080808080808080ull;
    const uint64_t crs = 0x0D0D0D0D0D0D0D0Dull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t v;
        memcpy(&v, p + i, 8);
        const uint64_t c = v ^ crs;
        // a byte of v is 0, or of c is 0 (a CR in v), when this sets its high bit
        if (((v - ones) & ~v & highs) | ((c - ones) & ~c & highs))
            break;
    }
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\0')
            return i;
    return n;
}

static int EncodingOfMark(const unsigned char* mark, UINT n)
{
    if (n >= 1 && mark[0] == 0xEF)
        return (n >= 3 && mark[1] == 0xBB && mark[2] == 0xBF) ? encodingUtf8 : encodingAnsi;
    if (n >= 1 && mark[0] == 0xFF)
        return (n >= 2 && mark[1] == 0xFE) ? encodingUtf16LE : encodingAnsi;
    if (n >= 1 && mark[0] == 0xFE)
        return (n >= 2 && mark[1] == 0xFF) ? encodingUtf16BE : encodingAnsi;
    return encodingAnsi;
}

CString Utf8ToWide(const char* psz)
{
    if (!psz)
        return CString();
    return CString(MultiByteToWide(CP_UTF8, psz, strlen(psz)));
}

void CStdioFileEx::ReportFileError(const CFileException& e)
{
    AfxMessageBox(e.GetErrorMessage(), MB_OK);
}

int CStdioFileEx::DetectEncoding(LPCWSTR lpszFileName)
{
    CFile file;
    if (!file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return encodingUnreadable;

    unsigned char mark[3] = {};
    UINT n = 0;
    try
    {
        n = file.Read(mark, sizeof(mark));
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return encodingUnreadable;
    }

    return EncodingOfMark(mark, n);
}

int CStdioFileEx::DetectOpenEncoding()
{
    unsigned char mark[3] = {};
    UINT n = 0;
    try
    {
        n = Peek(mark, sizeof(mark));
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return encodingUnreadable;
    }
    return EncodingOfMark(mark, n);
}

BOOL CStdioFileEx::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A reader judges the mark through the handle it reads with, instead of opening the file
    // twice; a writer needs the encoding first, to choose the stream's type.
    if (!(nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)))
    {
        if (!CStdioFile::Open(lpszFileName, nOpenFlags | CFile::shareDenyNone, pError))
        {
            m_nEncoding = DetectEncoding(lpszFileName);
            return FALSE;
        }
        m_nEncoding = DetectOpenEncoding();
        return TRUE;
    }

    m_nEncoding = DetectEncoding(lpszFileName);
    if (nOpenFlags & CFile::modeReadWrite)
    {
        switch (m_nEncoding)
        {
        case encodingUtf8:
        case encodingUtf16LE:
        case encodingUtf16BE:
            nOpenFlags = (nOpenFlags & ~CFile::typeText) | CFile::typeBinary;
            break;
        case encodingAnsi:
            nOpenFlags = (nOpenFlags & ~CFile::typeBinary) | CFile::typeText;
            break;
        }
    }
    nOpenFlags |= CFile::shareDenyNone;
    return CStdioFile::Open(lpszFileName, nOpenFlags, pError);
}

BOOL CStdioFileEx::ReadString(CString& rString)
{
    switch (m_nEncoding)
    {
    case encodingUtf8:
        return ReadUtf8String(rString);
    case encodingUtf16LE:
    case encodingUtf16BE:
        return ReadUtf16String(rString);
    case encodingAnsi:
        return ReadAnsiString(rString);
    default:
        return FALSE;
    }
}

bool CStdioFileEx::ReadTextBytes(const char*& pBytes, size_t& nBytes)
{
    try
    {
        switch (m_nEncoding)
        {
        case encodingUtf8: SkipMark(3); break;
        case encodingUtf16LE:
        case encodingUtf16BE: SkipMark(2); break;
        case encodingAnsi: break;
        default: return false;
        }
        pBytes = Buffered(nBytes);
        Consume(nBytes);
        return nBytes > 0;
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return false;
    }
}

void CStdioFileEx::SkipMark(UINT nMarkSize)
{
    if (IsOpen() && GetPosition() == 0)
        Seek(nMarkSize, CFile::begin);
}

bool CStdioFileEx::ReadByteLine()
{
    // four bytes for each unit asked for give at least that many units in any byte encoding:
    // a character of three bytes makes one unit, one of four makes two
    const size_t nMaxBytes = m_nLineLimit ? 4 * m_nLineLimit : static_cast<size_t>(-1);
    m_bLineCut = false;
    if (!ReadRawLine(m_line, nMaxBytes, &m_bLineCut))
        return false;
    // Most lines hold no CR but the one before their LF, and no NUL: they are looked at
    // before anything is rewritten.
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    const size_t first = FindCrOrNul(m_line.data(), m_line.size());
    if (first == m_line.size())
        return true;
    m_line.erase(std::remove(m_line.begin() + first, m_line.end(), '\r'), m_line.end());
    size_t nul = m_line.find('\0', first);
    if (nul != std::string::npos)
    {
        // the line's text ends here, whatever was passed over after it
        m_line.resize(nul);
        m_bLineCut = false;
    }
    return true;
}

BOOL CStdioFileEx::ReadAnsiString(CString& rString)
{
    try
    {
        if (!ReadByteLine())
            return FALSE;
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return FALSE;
    }
    AssignMultiByte(rString, CP_THREAD_ACP, m_line.data(), m_line.size());
    return TRUE;
}

BOOL CStdioFileEx::ReadUtf8String(CString& rString)
{
    try
    {
        SkipMark(3);
        if (!ReadByteLine())
            return FALSE;
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return FALSE;
    }
    // the line ends at its first NUL already, as Utf8ToWide would cut it
    AssignMultiByte(rString, CP_UTF8, m_line.data(), m_line.size());
    return TRUE;
}

BOOL CStdioFileEx::ReadUtf16String(CString& rString)
{
    const bool bigEndian = m_nEncoding == encodingUtf16BE;
    m_wline.clear();
    m_bLineCut = false;
    bool any = false;
    bool cut = false;
    try
    {
        SkipMark(2);
        for (bool done = false; !done;)
        {
            size_t nAvail = 0;
            const unsigned char* p = reinterpret_cast<const unsigned char*>(Buffered(nAvail));
            if (nAvail == 0)
                break;
            any = true;
            if (nAvail == 1)
            {
                // a unit split between two blocks, or a lone last byte, which is half a character
                int b0 = ReadByte();
                int b1 = ReadByte();
                if (b1 < 0)
                {
                    if (!cut)
                        m_wline += L'\xFFFD';
                    break;
                }
                done = AddUtf16Unit(static_cast<wchar_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0), cut);
                continue;
            }
            // the whole units in hand, without a call per byte
            size_t i = 0;
            for (; i + 1 < nAvail && !done; i += 2)
                done = AddUtf16Unit(static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]), cut);
            Consume(i);
        }
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return FALSE;
    }
    if (!any)
        return FALSE;
    // copied into the caller's own buffer, which a loop of reads reuses
    const int n = static_cast<int>(m_wline.size());
    wmemcpy(rString.GetBuffer(n), m_wline.data(), n);
    rString.ReleaseBuffer(n);
    return TRUE;
}

bool CStdioFileEx::AddUtf16Unit(wchar_t unit, bool& cut)
{
    if (unit == L'\n')
        return true;
    if (unit == L'\r' || cut)
        return false;
    if (unit == L'\0')
    {
        cut = true;
        return false;
    }
    // a line's units beyond the limit are passed over, as those after a NUL
    if (m_nLineLimit && m_wline.size() >= m_nLineLimit)
    {
        m_bLineCut = true;
        cut = true;
        return false;
    }
    m_wline += unit;
    return false;
}
