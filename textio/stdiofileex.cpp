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
    if (!ReadRawLine(m_line))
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
    // the line's text ends here
    if (nul != std::string::npos)
        m_line.resize(nul);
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
                done = AddUtf16Unit(m_wline, static_cast<wchar_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0), cut);
                continue;
            }
            // the whole units in hand, without a call per byte
            size_t i = 0;
            for (; i + 1 < nAvail && !done; i += 2)
                done = AddUtf16Unit(m_wline, static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]), cut);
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

bool CStdioFileEx::AddUtf16Unit(std::wstring& out, wchar_t unit, bool& cut)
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
    out += unit;
    return false;
}

// --- a line in pieces ---

BOOL CStdioFileEx::ReadStringPiece(CString& rString, size_t nMaxUnits, bool& bGoesOn)
{
    const bool bUtf16 = m_nEncoding == encodingUtf16LE || m_nEncoding == encodingUtf16BE;
    if (m_nEncoding != encodingUtf8 && m_nEncoding != encodingAnsi && !bUtf16)
        return FALSE;
    // a character takes at most four bytes: a piece of eight always ends between two
    nMaxUnits = std::max<size_t>(nMaxUnits, 8);
    if (!m_bLineOpen)
    {
        m_pending.clear();
        m_wpending.clear();
        m_bLineTaken = m_bLineBegun = false;
    }
    try
    {
        if (m_nEncoding != encodingAnsi)
            SkipMark(bUtf16 ? 2 : 3);
        // one more unit than a piece holds tells whether the line goes on after it
        if (!m_bLineTaken)
            m_bLineTaken = bUtf16 ? TakeLineUnits(nMaxUnits + 1) : TakeLineBytes(nMaxUnits + 1);
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        m_bLineOpen = false;
        return FALSE;
    }
    if (!m_bLineOpen && !m_bLineBegun)
        return FALSE;

    const size_t nHeld = bUtf16 ? m_wpending.size() : m_pending.size();
    bGoesOn = nHeld > nMaxUnits;
    if (bUtf16)
    {
        const size_t n = bGoesOn ? nMaxUnits : nHeld;
        wmemcpy(rString.GetBuffer(static_cast<int>(n)), m_wpending.data(), n);
        rString.ReleaseBuffer(static_cast<int>(n));
        m_wpending.erase(0, n);
    }
    else
    {
        const UINT nCodePage = m_nEncoding == encodingUtf8 ? CP_UTF8 : CP_THREAD_ACP;
        const size_t n = bGoesOn ? PieceEnd(nCodePage, nMaxUnits) : nHeld;
        AssignMultiByte(rString, nCodePage, m_pending.data(), n);
        m_pending.erase(0, n);
    }
    m_bLineOpen = bGoesOn;
    return TRUE;
}

bool CStdioFileEx::TakeLineBytes(size_t nWant)
{
    while (m_pending.size() < nWant)
    {
        size_t nAvail = 0;
        const char* p = Buffered(nAvail);
        if (nAvail == 0)
            return true;
        m_bLineBegun = true;
        const char* lf = static_cast<const char*>(memchr(p, '\n', nAvail));
        const size_t nLine = lf ? static_cast<size_t>(lf - p) : nAvail;
        // no more than is wanted, were none of it a CR
        const size_t n = std::min(nLine, nWant - m_pending.size());
        const char* nul = static_cast<const char*>(memchr(p, '\0', n));
        const size_t nText = nul ? static_cast<size_t>(nul - p) : n;
        for (size_t i = 0; i < nText;)
        {
            const size_t nRun = FindCrOrNul(p + i, nText - i);
            m_pending.append(p + i, nRun);
            i += nRun + 1;  // past the CR
        }
        if (nul)
        {
            Consume(nText);
            SkipRestOfLine();
            return true;
        }
        Consume(n);
        if (lf && n == nLine)
        {
            Consume(1);
            return true;
        }
    }
    return false;
}

bool CStdioFileEx::TakeLineUnits(size_t nWant)
{
    const bool bigEndian = m_nEncoding == encodingUtf16BE;
    bool cut = false;
    while (m_wpending.size() < nWant)
    {
        size_t nAvail = 0;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(Buffered(nAvail));
        if (nAvail == 0)
            return true;
        m_bLineBegun = true;
        if (nAvail == 1)
        {
            // a unit split between two blocks, or a lone last byte, which is half a character
            const int b0 = ReadByte();
            const int b1 = ReadByte();
            if (b1 < 0)
            {
                m_wpending += L'\xFFFD';
                return true;
            }
            if (AddUtf16Unit(m_wpending, static_cast<wchar_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0), cut))
                return true;
        }
        else
        {
            size_t i = 0;
            bool done = false;
            for (; i + 1 < nAvail && !done && !cut && m_wpending.size() < nWant; i += 2)
                done = AddUtf16Unit(m_wpending, static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]), cut);
            Consume(i);
            if (done)
                return true;
        }
        if (cut)
        {
            SkipRestOfLine();
            return true;
        }
    }
    return false;
}

void CStdioFileEx::SkipRestOfLine()
{
    const bool bUtf16 = m_nEncoding == encodingUtf16LE || m_nEncoding == encodingUtf16BE;
    const bool bigEndian = m_nEncoding == encodingUtf16BE;
    for (;;)
    {
        size_t nAvail = 0;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(Buffered(nAvail));
        if (nAvail == 0)
            return;
        if (!bUtf16)
        {
            const void* lf = memchr(p, '\n', nAvail);
            if (lf)
            {
                Consume(static_cast<size_t>(static_cast<const unsigned char*>(lf) - p) + 1);
                return;
            }
            Consume(nAvail);
            continue;
        }
        if (nAvail == 1)
        {
            const int b0 = ReadByte();
            const int b1 = ReadByte();
            if (b1 >= 0 && (bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0) == '\n')
                return;
            continue;
        }
        size_t i = 0;
        for (; i + 1 < nAvail; i += 2)
        {
            if ((bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]) == '\n')
            {
                Consume(i + 2);
                return;
            }
        }
        Consume(i);
    }
}

size_t CStdioFileEx::PieceEnd(UINT nCodePage, size_t nMax) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_pending.data());
    CPINFOEXW info = {};
    const bool bKnown = GetCPInfoExW(nCodePage, 0, &info) != FALSE;
    if (bKnown && info.CodePage == CP_UTF8)
    {
        // The converter takes a first byte and as many more as it announces, or, when the text
        // ends before them, everything to its end. A piece ends cleanly where no sequence begun
        // in its last three bytes reaches past it.
        auto bReachesPast = [p](size_t n) {
            for (size_t i = n > 3 ? n - 3 : 0; i < n; ++i)
            {
                const unsigned char b = p[i];
                const size_t nMore = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : 0;
                if (i + 1 + nMore > n)
                    return true;
            }
            return false;
        };
        for (size_t n = nMax; n > 0; --n)
        {
            if (!bReachesPast(n))
                return n;
        }
        // nothing but first bytes without their sequences: at least before a byte that begins one
        for (size_t n = nMax; n > 0; --n)
        {
            if ((p[n] & 0xC0) != 0x80)
                return n;
        }
        return nMax;
    }
    if (bKnown && info.MaxCharSize == 2)
    {
        // the piece begins a character, and a first byte takes the byte after it
        size_t n = 0;
        while (n < nMax)
        {
            const size_t next = n + (IsDBCSLeadByteEx(info.CodePage, p[n]) ? 2 : 1);
            if (next > nMax)
                break;
            n = next;
        }
        return n;
    }
    return nMax;
}
