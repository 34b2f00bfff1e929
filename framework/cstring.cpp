/*
 * Searches, slices, formats and loads text held in a std::wstring, clamping the counts of a slice
 * to what is there and reporting a failed search as -1. Code that lets Win32 write into the string
 * takes the buffer first and must release it afterwards, since the length is provisional in
 * between.
 */
#include "framework/cstring.h"
#include "framework/textunit.h"
#include <cstdarg>
#include <cwchar>
#include <vector>

int CString::Find(LPCWSTR pszSub, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    // A null pszSub is searched as an empty string, which is found at nStart itself.
    size_t pos = m_str.find(pszSub ? pszSub : L"", nStart);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(wchar_t ch, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = m_str.find(ch, nStart);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    return CString(m_str.substr(0, nCount));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcd" gives "abc".
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= GetLength() || nCount <= 0)
        return CString();
    return CString(m_str.substr(nFirst, nCount));
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    if (nCount >= GetLength())
        return *this;
    return CString(m_str.substr(m_str.size() - nCount));
}

CString& CString::MakeLower()
{
    for (wchar_t& ch : m_str)
        ch = LowerAToZ(ch);
    return *this;
}

void CString::Format(LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // Measuring uses up an argument list, so it gets a copy and the original is left for the
    // output.
    va_list probe;
    va_copy(probe, args);
    int n = _vscwprintf(pszFormat, probe);
    va_end(probe);
    std::vector<wchar_t> buf(n > 0 ? n + 1 : 1);
    if (n > 0)
        _vsnwprintf(buf.data(), n, pszFormat, args);
    va_end(args);
    m_str.assign(buf.data(), n > 0 ? n : 0);
}

BOOL CString::LoadString(UINT nID)
{
    // With a zero buffer length LoadStringW hands back a read-only pointer into the resource.
    LPCWSTR pRes = nullptr;
    int n = ::LoadStringW(GetModuleHandleW(nullptr), nID, reinterpret_cast<LPWSTR>(&pRes), 0);
    if (n <= 0 || !pRes)
    {
        m_str.clear();
        return FALSE;
    }
    // Strings in the resource are not NUL-terminated, so the length has to come from n.
    m_str.assign(pRes, n);
    return TRUE;
}

LPWSTR CString::GetBuffer(int nMinLength)
{
    // Only grows: the text is kept and padded with NULs, which count in the length until
    // ReleaseBuffer.
    if (nMinLength > GetLength())
        m_str.resize(nMinLength);
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(wcslen(m_str.c_str()));
    m_str.resize(nNewLength);
}
