#include "framework/extendedpath.h"
#include <vector>

namespace {

const wchar_t kPrefix[] = L"\\\\?\\";
const wchar_t kUncPrefix[] = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& s, const wchar_t* prefix)
{
    return s.compare(0, wcslen(prefix), prefix) == 0;
}

// Steps that only Win32 resolves: the \\?\ form would take them as names.
bool HasRelativeSteps(const std::wstring& s)
{
    // after the root: "X:\" or the "\\" of a network path
    size_t start = IsNetworkPath(s.c_str()) ? 2 : 0;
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

} // namespace

bool IsDrivePath(LPCWSTR pszPath)
{
    // a drive's letter is one of A to Z
    const wchar_t letter = pszPath[0] & ~0x20;
    return letter >= L'A' && letter <= L'Z' && pszPath[1] == L':' && pszPath[2] == L'\\';
}

bool IsNetworkPath(LPCWSTR pszPath)
{
    if (pszPath[0] != L'\\' || pszPath[1] != L'\\' || pszPath[2] == L'\0' || pszPath[2] == L'\\')
        return false;
    // "\\?\" and "\\.\" begin the system's own forms, not a server's name
    const bool bOwnForm = (pszPath[2] == L'?' || pszPath[2] == L'.') && (pszPath[3] == L'\\' || pszPath[3] == L'\0');
    return !bOwnForm;
}

CString FullPathName(LPCWSTR pszPath)
{
    // to a buffer too small the answer is the size needed, the terminating null included
    DWORD n = GetFullPathNameW(pszPath, 0, nullptr, nullptr);
    while (n > 0)
    {
        CString strFull;
        const DWORD nGot = GetFullPathNameW(pszPath, n, strFull.GetBuffer(static_cast<int>(n)), nullptr);
        if (nGot > 0 && nGot < n)
        {
            strFull.ReleaseBuffer(static_cast<int>(nGot));
            return strFull;
        }
        // the current folder changed meanwhile
        n = nGot;
    }
    return CString();
}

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
    if (!(IsDrivePath(s.c_str()) || IsNetworkPath(s.c_str())) || HasRelativeSteps(s))
    {
        // a path the system makes nothing of is left as it is
        const CString strFull = FullPathName(s.c_str());
        if (!strFull.IsEmpty())
            s = strFull.Str();
    }
    if (IsDrivePath(s.c_str()))
        return CString(kPrefix + s);
    if (IsNetworkPath(s.c_str()))
        return CString(kUncPrefix + s.substr(2));
    return CString(s);
}

CString FromExtendedPath(LPCWSTR pszPath)
{
    std::wstring s = pszPath ? pszPath : L"";
    if (StartsWith(s, kUncPrefix))
        return CString(L"\\\\" + s.substr(wcslen(kUncPrefix)));
    // only a drive's path and a network path have an ordinary form: "\\?\Volume{...}\" and
    // "\\?\GLOBALROOT\..." given without the prefix would name something else, or nothing
    if (StartsWith(s, kPrefix) && IsDrivePath(s.c_str() + wcslen(kPrefix)))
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
