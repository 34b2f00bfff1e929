/*
 * Reads a text file line by line with tiny reads, and searches each line for a keyword. Open
 * settles the encoding from the first bytes, and ReadString then picks the matching reader for
 * every line. The file position is the only state carried from line to line, so a line cut at the
 * limit simply goes on in the next call.
 */
#include "bench/unitreader.h"
#include <cstring>
#include <memory>

namespace {

// CUnitReader's m_nEncoding starts as 3 in the header, which is kAnsi here, so the two must change
// together.
enum { kUtf8 = 0, kUtf16LE = 1, kUtf16BE = 2, kAnsi = 3, kUnreadable = 4 };
// Counted in bytes for ANSI and UTF-8, in wide characters for UTF-16. It must stay even: the
// two-unit readers test it only after storing a pair, and the buffers have just one element to
// spare.
const int kLineLimit = 2048;

CString Utf8ToWideOld(const char* psz)
{
    if (!psz)
        return CString();
    // The length of -1 means up to the terminating null, so a null byte inside a line ends the
    // converted text there.
    int n = MultiByteToWideChar(CP_UTF8, 0, psz, -1, nullptr, 0);
    std::unique_ptr<wchar_t[]> wide(new wchar_t[n + 1]());
    MultiByteToWideChar(CP_UTF8, 0, psz, -1, wide.get(), n);
    return CString(wide.get());
}

} // namespace

// Anything without a complete mark counts as ANSI, files too short to hold one included: EF BB
// alone gives kAnsi.
int CUnitReader::DetectEncoding(LPCWSTR lpszFileName)
{
    CFile file;
    if (!file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return kUnreadable;
    unsigned char mark[3] = {};
    UINT n = 0;
    try
    {
        n = file.Read(mark, 3);
    }
    catch (const CFileException&)
    {
        return kUnreadable;
    }
    if (n >= 1 && mark[0] == 0xEF)
        return n >= 3 && mark[1] == 0xBB && mark[2] == 0xBF ? kUtf8 : kAnsi;
    if (n >= 1 && mark[0] == 0xFF)
        return n >= 2 && mark[1] == 0xFE ? kUtf16LE : kAnsi;
    if (n >= 1 && mark[0] == 0xFE)
        return n >= 2 && mark[1] == 0xFF ? kUtf16BE : kAnsi;
    return kAnsi;
}

BOOL CUnitReader::Open(LPCWSTR lpszFileName)
{
    // Detection uses a CFile of its own, so m_file still stands at 0 when SkipMark first looks.
    m_nEncoding = DetectEncoding(lpszFileName);
    return m_file.Open(lpszFileName, CFile::modeRead | CFile::shareDenyNone);
}

BOOL CUnitReader::ReadString(CString& rString)
{
    try
    {
        switch (m_nEncoding)
        {
        case kUtf8: return ReadUtf8String(rString);
        case kUtf16LE:
        case kUtf16BE: return ReadUtf16String(rString);
        case kAnsi: return ReadAnsiString(rString);
        default: return FALSE;
        }
    }
    catch (const CFileException&)
    {
        // A read error looks like the end of the file to the caller's loop.
        return FALSE;
    }
}

void CUnitReader::SkipMark(UINT nMarkSize)
{
    // Called for every line, but it only moves at position 0, before the first line has been read.
    if (m_file.IsOpen() && m_file.GetPosition() == 0)
        m_file.Seek(nMarkSize, CFile::begin);
}

BOOL CUnitReader::ReadAnsiString(CString& rString)
{
    std::unique_ptr<char[]> line(new char[kLineLimit + 1]());
    int count = 0;
    BOOL result = TRUE;
    for (;;)
    {
        char unit = 0;
        if (m_file.Read(&unit, 1) == 0)
        {
            // The end of the file is a failure only when nothing was collected; a last line
            // without a line end is still returned. A blank line returns TRUE with an empty
            // string.
            if (count == 0)
                result = FALSE;
            break;
        }
        if (unit == '\n')
            break;
        if (unit != '\r')
            line[count++] = unit;
        if (count >= kLineLimit)
            break;
    }
    int n = MultiByteToWideChar(CP_THREAD_ACP, 0, line.get(), -1, nullptr, 0);
    std::unique_ptr<wchar_t[]> wide(new wchar_t[n + 1]());
    MultiByteToWideChar(CP_THREAD_ACP, 0, line.get(), -1, wide.get(), n);
    rString = CString(wide.get());
    return result;
}

BOOL CUnitReader::ReadUtf8String(CString& rString)
{
    SkipMark(3);
    std::unique_ptr<char[]> line(new char[kLineLimit + 1]());
    int count = 0;
    for (;;)
    {
        char unit[2] = {};
        UINT n = m_file.Read(unit, 2);
        if (n == 0)
        {
            if (count == 0)
                return FALSE;
            break;
        }
        // Both bytes are stored before the test, so the line end stays in the string, unlike in
        // ReadAnsiString. When only one byte was left, the second is the zero from the initialiser
        // and ends the text.
        line[count++] = unit[0];
        line[count++] = unit[1];
        if ((unit[0] == '\r' && unit[1] == '\n') || (unit[0] == '\n' && unit[1] == '\r') || n < 2 || count >= kLineLimit)
            break;
    }
    rString = Utf8ToWideOld(line.get());
    return TRUE;
}

BOOL CUnitReader::ReadUtf16String(CString& rString)
{
    SkipMark(2);
    std::unique_ptr<wchar_t[]> line(new wchar_t[kLineLimit + 1]());
    int count = 0;
    for (;;)
    {
        unsigned char unit[4] = {};
        UINT n = m_file.Read(unit, 4);
        if (n == 0)
            break;
        wchar_t first = static_cast<wchar_t>(unit[0] | (unit[1] << 8));
        wchar_t second = static_cast<wchar_t>(unit[2] | (unit[3] << 8));
        if (m_nEncoding == kUtf16BE)
        {
            // Big-endian files hold the high byte first: 4E 2D becomes 0x4E2D.
            first = static_cast<wchar_t>(unit[1] | (unit[0] << 8));
            second = static_cast<wchar_t>(unit[3] | (unit[2] << 8));
        }
        line[count++] = first;
        line[count++] = second;
        if ((first == L'\r' && second == L'\n') || n < 4 || count >= kLineLimit)
            break;
    }
    rString = CString(line.get(), count);
    // Empty only when nothing was read, as the line end is kept: a blank line still holds its CR
    // LF and does not stop the caller.
    return !rString.IsEmpty();
}

// Stops at the first line that matches. Each line is searched alone, so a keyword that lies across
// a cut at kLineLimit is not found. A file that can't be opened gives false, as one without the
// keyword does.
bool UnitReaderFindsKeyword(LPCWSTR lpszFileName, const CString& strKeyword)
{
    CUnitReader reader;
    if (!reader.Open(lpszFileName))
        return false;
    CString strLine;
    bool found = false;
    while (!found && reader.ReadString(strLine))
        found = strLine.Find(strKeyword) >= 0;
    reader.Close();
    return found;
}
