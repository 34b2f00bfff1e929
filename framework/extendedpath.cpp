#include "framework/extendedpath.h"
#include <cwctype>
#include <vector>

namespace {

const wchar_t kPrefix[] = L"\\\\?\\";
const wchar_t kUncPrefix[] = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& s, const wchar_t* prefix)
{
    return s.compare(0, wcslen(prefix), prefix) == 0;
}

bool IsDriveAbsolute(const std::wstring& s)
{
    return s.size() >= 3 && iswalpha(s[0]) && s[1] == L':' && s[2] == L'\\';
}

bool IsUnc(const std::wstring& s)
{
    return s.size() >= 3 && s[0] == L'\\' && s[1] == L'\\' && s[2] != L'\\';
}

// Steps that only Win32 resolves: the \\?\ form would take them as names.
bool HasRelativeSteps(const std::wstring& s)
{
    // after the root: "X:\" or the "\\" of a network path
    size_t start = IsUnc(s) ? 2 : 0;
    while (start <= s.size())
    {
        size_t end = s.find(L'\\', start);
        if (end == std::wstring::npos)
            end = s.size();
        const size_t n = end - start;
        const bool bDots = (n == 1 || n == 2) && s[start] == L'.' && s[end - 1] == L'.';
        // an empty step in the middle is a doubled backslash; one at the end a trailing one
        if (bDots || (n == 0 && end < s.size() && start > 0))
            return true;
        start = end + 1;
    }
    return false;
}

std::wstring FullPathName(const std::wstring& s)
{
    DWORD n = GetFullPathNameW(s.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return s;
    std::vector<wchar_t> buf(n);
    DWORD len = GetFullPathNameW(s.c_str(), n, buf.data(), nullptr);
    return len > 0 && len < n ? std::wstring(buf.data(), len) : s;
}

} // namespace

CString ToExtendedPath(LPCWSTR pszPath)
{
    std::wstring s = pszPath ? pszPath : L"";
    if (s.empty() || StartsWith(s, kPrefix) || StartsWith(s, L"\\\\.\\") || StartsWith(s, L"\\??\\"))
        return CString(s);
    for (wchar_t& ch : s)
    {
        if (ch == L'/')
            ch = L'\\';
    }
    if (!(IsDriveAbsolute(s) || IsUnc(s)) || HasRelativeSteps(s))
        s = FullPathName(s);
    if (IsDriveAbsolute(s))
        return CString(kPrefix + s);
    if (IsUnc(s))
        return CString(kUncPrefix + s.substr(2));
    return CString(s);
}

CString FromExtendedPath(LPCWSTR pszPath)
{
    std::wstring s = pszPath ? pszPath : L"";
    if (StartsWith(s, kUncPrefix))
        return CString(L"\\\\" + s.substr(wcslen(kUncPrefix)));
    if (StartsWith(s, kPrefix) && IsDriveAbsolute(s.substr(wcslen(kPrefix))))
        return CString(s.substr(wcslen(kPrefix)));
    return CString(s);
}

CString GetModulePath(HMODULE hModule, DWORD nFirstTry)
{
    // a path may be as long as the \\?\ form allows; the answer fills the buffer when it is cut
    const DWORD kLongest = 32768;
    std::vector<wchar_t> buf;
    for (DWORD n = nFirstTry ? nFirstTry : 1;; n = n < kLongest ? n * 2 : n)
    {
        buf.assign(n, L'\0');
        DWORD len = GetModuleFileNameW(hModule, buf.data(), n);
        if (len == 0)
            return CString();
        if (len < n || n >= kLongest)
            return FromExtendedPath(std::wstring(buf.data(), len < n ? len : n).c_str());
    }
}
