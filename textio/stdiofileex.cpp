#include "textio/stdiofileex.h"
#include "framework/msgbox.h"
#include <algorithm>
#include <cstring>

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

CString Utf8ToWide(const char* psz)
{
    if (!psz)
        return CString();
    return CString(MultiByteToWide(CP_UTF8, psz, strlen(psz)));
}

void CStdioFileEx::ReportFileError(const CFileException& e)
{
    CString msg;
    msg.Format(L"操作文件%s时发生异常!", static_cast<LPCWSTR>(e.m_strFileName));
    AfxMessageBox(msg, MB_OK);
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

    int code = encodingAnsi;
    if (n >= 1 && mark[0] == 0xEF)
        code = (n >= 3 && mark[1] == 0xBB && mark[2] == 0xBF) ? encodingUtf8 : encodingAnsi;
    else if (n >= 1 && mark[0] == 0xFF)
        code = (n >= 2 && mark[1] == 0xFE) ? encodingUtf16LE : encodingAnsi;
    else if (n >= 1 && mark[0] == 0xFE)
        code = (n >= 2 && mark[1] == 0xFF) ? encodingUtf16BE : encodingAnsi;
    return code;
}

BOOL CStdioFileEx::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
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

void CStdioFileEx::SkipMark(UINT nMarkSize)
{
    if (IsOpen() && GetPosition() == 0)
        Seek(nMarkSize, CFile::begin);
}

bool CStdioFileEx::ReadByteLine()
{
    if (!ReadRawLine(m_line))
        return false;
    m_line.erase(std::remove(m_line.begin(), m_line.end(), '\r'), m_line.end());
    size_t nul = m_line.find('\0');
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
    rString = CString(MultiByteToWide(CP_THREAD_ACP, m_line.data(), m_line.size()));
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
    rString = Utf8ToWide(m_line.c_str());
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
        for (;;)
        {
            int b0 = ReadByte();
            if (b0 < 0)
                break;
            any = true;
            int b1 = ReadByte();
            if (b1 < 0)
            {
                // a lone last byte is half a character
                if (!cut)
                    m_wline += L'\xFFFD';
                break;
            }
            wchar_t unit = static_cast<wchar_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
            if (unit == L'\n')
                break;
            if (unit == L'\r' || cut)
                continue;
            if (unit == L'\0')
                cut = true;
            else
                m_wline += unit;
        }
    }
    catch (const CFileException& e)
    {
        ReportFileError(e);
        return FALSE;
    }
    if (!any)
        return FALSE;
    rString = CString(m_wline);
    return TRUE;
}
