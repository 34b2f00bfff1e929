#include "textio/stdiofileex.h"
#include "framework/msgbox.h"
#include "framework/textunit.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

// A first byte of UTF-8 announces at most three more.
static constexpr size_t kUtf8Reach = 3;
// How many bytes a first byte of UTF-8 announces after it: none for any other byte.
static size_t Utf8Announced(unsigned char b)
{
    return b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
}
// ReadString takes a line in pieces of this many units: most lines are one piece, and a longer
// one is never held whole as bytes.
static constexpr size_t kLinePiece = 64 * 1024;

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
    // a reader opened again begins the new file's first line, whatever it left of the last
    ForgetLine();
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
    bool bGoesOn = false;
    if (!TakePiece(kLinePiece, bGoesOn))
        return FALSE;
    // most lines are one piece, converted straight into the caller's string
    if (!bGoesOn)
    {
        PutPiece(rString, 0);
        return TRUE;
    }
    // a longer one is put together apart, so that a read error leaves the string as it was
    CString strLine;
    PutPiece(strLine, 0);
    while (bGoesOn)
    {
        if (!TakePiece(kLinePiece, bGoesOn))
            return FALSE;
        PutPiece(strLine, strLine.GetLength());
    }
    rString = std::move(strLine);
    return TRUE;
}

BOOL CStdioFileEx::ReadStringPiece(CString& rString, size_t nMaxUnits, bool& bGoesOn)
{
    // a character takes at most four bytes: a piece of eight always ends between two; and the
    // units taken beyond a piece must not wrap the count around
    nMaxUnits = std::min<size_t>(std::max<size_t>(nMaxUnits, 8), SIZE_MAX / 2);
    if (!TakePiece(nMaxUnits, bGoesOn))
        return FALSE;
    PutPiece(rString, 0);
    return TRUE;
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

// --- the reading core: a line in pieces ---

void CStdioFileEx::ForgetLine()
{
    m_pending.clear();
    m_wpending.clear();
    m_nPiece = 0;
    m_bGuarded = m_bLineOpen = m_bLineTaken = m_bLineBegun = false;
}

bool CStdioFileEx::TakePiece(size_t nMaxUnits, bool& bGoesOn)
{
    const bool bUtf16 = IsUtf16();
    if (m_nEncoding != encodingUtf8 && m_nEncoding != encodingAnsi && !bUtf16)
        return false;
    if (!m_bLineOpen)
        ForgetLine();
    try
    {
        if (m_nEncoding != encodingAnsi)
            SkipMark(bUtf16 ? 2 : 3);
        // One more unit than a piece holds tells whether the line goes on after it; in bytes,
        // three more are what the guard after a piece stands in for (see PutPiece).
        if (!m_bLineTaken)
            m_bLineTaken = bUtf16 ? TakeLineUnits(nMaxUnits + 1) : TakeLineBytes(nMaxUnits + kUtf8Reach);
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        m_bLineOpen = false;
        return false;
    }
    if (!m_bLineOpen && !m_bLineBegun)
        return false;

    const size_t nHeld = bUtf16 ? m_wpending.size() : m_pending.size();
    bGoesOn = nHeld > nMaxUnits;
    m_bGuarded = false;
    if (!bGoesOn)
        m_nPiece = nHeld;
    else
        m_nPiece = bUtf16 ? UnitPieceEnd(nMaxUnits) : BytePieceEnd(nMaxUnits, m_bGuarded);
    m_bLineOpen = bGoesOn;
    return true;
}

void CStdioFileEx::PutPiece(CString& rOut, int nAt)
{
    const int n = static_cast<int>(m_nPiece);
    if (IsUtf16())
    {
        wmemcpy(rOut.GetBuffer(nAt + n) + nAt, m_wpending.data(), n);
        rOut.ReleaseBuffer(nAt + n);
        m_wpending.erase(0, n);
        return;
    }
    // The guard bytes stand in for the bytes after the piece while it is converted: ASCII,
    // which ends any sequence before it and is a unit of its own.
    const int nGuard = m_bGuarded ? static_cast<int>(kUtf8Reach) : 0;
    // a line that ends within the guard's reach has room made for it, given back after
    const size_t nHeld = m_pending.size();
    if (static_cast<size_t>(n + nGuard) > nHeld)
        m_pending.resize(n + nGuard);
    char* const p = &m_pending[0];
    char saved[kUtf8Reach];
    memcpy(saved, p + n, nGuard);
    memset(p + n, ' ', nGuard);
    // no byte makes more than one unit in UTF-8 or in an ANSI code page: as many units as bytes
    // are room enough, and a string that held as long a line needs no new allocation
    const UINT nCodePage = ByteCodePage();
    const int nIn = n + nGuard;
    int len = 0;
    if (nIn > 0)
    {
        len = MultiByteToWideChar(nCodePage, 0, p, nIn, rOut.GetBuffer(nAt + nIn) + nAt, nIn);
        if (len == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        {
            const int nNeed = MultiByteToWideChar(nCodePage, 0, p, nIn, nullptr, 0);
            len = MultiByteToWideChar(nCodePage, 0, p, nIn, rOut.GetBuffer(nAt + nNeed) + nAt, nNeed);
        }
    }
    memcpy(p + n, saved, nGuard);
    m_pending.resize(nHeld);
    rOut.ReleaseBuffer(nAt + std::max(len - nGuard, 0));
    m_pending.erase(0, n);
}

size_t CStdioFileEx::BytePieceEnd(size_t nMax, bool& bGuarded) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_pending.data());
    CPINFOEXW info = {};
    const bool bKnown = GetCPInfoExW(ByteCodePage(), 0, &info) != FALSE;
    if (bKnown && info.CodePage == CP_UTF8)
    {
        // In the middle of a text the converter ends a bad sequence before the first byte that
        // does not continue it and goes on from that byte; a first byte whose sequence the text
        // ends before swallows the rest of it. So a piece ends where no sequence begun before
        // takes the next byte: before a byte that continues nothing, or after three that continue
        // something, since no sequence is longer than four bytes. One of the last four places is
        // such an end. The piece is converted with guard bytes in place of the bytes after it, so
        // that its end is as in the middle of the line. At the line's end the converter lets a
        // first byte whose sequence the end cuts short swallow the rest: where the end is in reach
        // of a first byte of the piece, the piece ends more than three bytes before the line's
        // end, which no first byte of it can then reach. (A first byte of two before the piece's
        // end never reaches past the line's.)
        bGuarded = true;
        const size_t nHeld = m_pending.size();
        const size_t nSafe = nHeld - kUtf8Reach;
        bool bEndInReach = false;
        for (size_t i = nSafe; i < nMax; ++i)
            bEndInReach = bEndInReach || i + Utf8Announced(p[i]) >= nHeld;
        const size_t nLast = bEndInReach ? nSafe : nMax;
        auto bContinues = [p](size_t i) { return (p[i] & 0xC0) == 0x80; };
        size_t n = nLast;
        while (n > nLast - kUtf8Reach && bContinues(n))
            --n;
        return bContinues(n) ? nLast : n;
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

size_t CStdioFileEx::UnitPieceEnd(size_t nMax) const
{
    // the two halves of a pair stay together
    return IS_HIGH_SURROGATE(m_wpending[nMax - 1]) && IS_LOW_SURROGATE(m_wpending[nMax]) ? nMax - 1 : nMax;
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
        // runs of text between the CRs, which are dropped, up to a NUL, which ends the text
        for (size_t i = 0;;)
        {
            const size_t nRun = FindCrOrNul(p + i, n - i);
            m_pending.append(p + i, nRun);
            i += nRun;
            if (i == n)
                break;
            if (p[i] == '\0')
            {
                Consume(i);
                SkipRestOfLine();
                return true;
            }
            ++i;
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
            const wchar_t unit = Utf16Unit(static_cast<unsigned char>(b0), static_cast<unsigned char>(b1), bigEndian);
            if (unit == L'\n')
                return true;
            if (unit == L'\0')
            {
                SkipRestOfLine();
                return true;
            }
            if (unit != L'\r')
                m_wpending += unit;
            continue;
        }
        // the whole units in hand, without a call per byte
        size_t i = 0;
        for (; i + 1 < nAvail && m_wpending.size() < nWant; i += 2)
        {
            const wchar_t unit = Utf16Unit(p[i], p[i + 1], bigEndian);
            if (unit > L'\r')
            {
                m_wpending += unit;
                continue;
            }
            if (unit == L'\n')
            {
                Consume(i + 2);
                return true;
            }
            if (unit == L'\0')
            {
                Consume(i + 2);
                SkipRestOfLine();
                return true;
            }
            if (unit != L'\r')
                m_wpending += unit;
        }
        Consume(i);
    }
    return false;
}

void CStdioFileEx::SkipRestOfLine()
{
    const bool bUtf16 = IsUtf16();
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
            if (b1 >= 0 && Utf16Unit(static_cast<unsigned char>(b0), static_cast<unsigned char>(b1), bigEndian) == L'\n')
                return;
            continue;
        }
        size_t i = 0;
        for (; i + 1 < nAvail; i += 2)
        {
            if (Utf16Unit(p[i], p[i + 1], bigEndian) == L'\n')
            {
                Consume(i + 2);
                return;
            }
        }
        Consume(i);
    }
}
