#include "panes/handoverpath.h"
#include "framework/extendedpath.h"
#include "search/folderidentity.h"
#include <cwchar>
#include <initializer_list>

GETSHORTPATHNAMEW_FN g_pfnGetShortPathName = ::GetShortPathNameW;

namespace {

// The short form of a \\?\ path, in that form too; empty where the volume keeps no short names.
CString ShortPathName(const CString& strExtended)
{
    // to a buffer too small the answer is the size needed, the terminating null included
    const DWORD nSize = g_pfnGetShortPathName(strExtended, nullptr, 0);
    if (nSize == 0)
        return CString();
    CString strShort;
    const DWORD nGot = g_pfnGetShortPathName(strExtended, strShort.GetBuffer(static_cast<int>(nSize)), nSize);
    strShort.ReleaseBuffer(nGot > 0 && nGot < nSize ? static_cast<int>(nGot) : 0);
    return strShort;
}

// A path that every program takes ("C:\..." or "\\server\share\...", no \\?\ or \\.\ form, shorter
// than MAX_PATH), and that Win32 hands to the file system as it is written.
bool IsKeptAsWritten(const CString& strPath)
{
    return (IsDrivePath(strPath) || IsNetworkPath(strPath)) && strPath.GetLength() < MAX_PATH &&
           !IsDeviceName(strPath) && FullPathName(strPath) == strPath;
}

// A short path is seen to reach the file before it is handed over: "nul.txt" is its own short
// name, and the folder may change meanwhile. A device is never opened.
bool ReachesAsWritten(const CString& strPath, const FolderIdentity& file)
{
    FolderIdentity reached;
    return IsKeptAsWritten(strPath) && GetPathIdentity(strPath, reached) && reached == file;
}

bool IsDeviceNumber(wchar_t ch)
{
    // the superscript digits one to three name the same ports
    return (ch >= L'1' && ch <= L'9') || ch == L'\x00B9' || ch == L'\x00B2' || ch == L'\x00B3';
}

// The extension of the path's last step, its dot included; empty for none.
std::wstring ExtensionOf(LPCWSTR pszPath)
{
    const std::wstring path = pszPath;
    const size_t nStep = path.find_last_of(L"\\/") + 1;
    const size_t nDot = path.rfind(L'.');
    if (nDot == std::wstring::npos || nDot < nStep || nDot + 1 == path.size())
        return std::wstring();
    return path.substr(nDot);
}

} // namespace

bool IsDeviceName(LPCWSTR pszPath)
{
    std::wstring step = pszPath;
    step = step.substr(step.find_last_of(L"\\/") + 1);
    // the device's name is what comes before an extension (or a stream), trailing spaces dropped
    step = step.substr(0, step.find_first_of(L".:"));
    step.erase(step.find_last_not_of(L' ') + 1);
    for (LPCWSTR pszDevice : { L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$" })
    {
        if (_wcsicmp(step.c_str(), pszDevice) == 0)
            return true;
    }
    return step.size() == 4 && (_wcsnicmp(step.c_str(), L"COM", 3) == 0 || _wcsnicmp(step.c_str(), L"LPT", 3) == 0) &&
           IsDeviceNumber(step[3]);
}

bool HasSameExtension(LPCWSTR pszPath, LPCWSTR pszOther)
{
    const std::wstring ext = ExtensionOf(pszPath), other = ExtensionOf(pszOther);
    if (ext.empty() || other.empty())
        return ext.empty() && other.empty();
    return CompareStringOrdinal(ext.c_str(), static_cast<int>(ext.size()), other.c_str(), static_cast<int>(other.size()),
                                TRUE) == CSTR_EQUAL;
}

bool GetHandoverPath(const CString& strFullPath, CString& strHanded, bool bForShell)
{
    if (IsKeptAsWritten(strFullPath))
    {
        strHanded = strFullPath;
        return true;
    }
    const CString strExtended = ToExtendedPath(strFullPath);
    FolderIdentity file;
    if (!GetPathIdentity(strExtended, file))
        return false;
    // A short name has no trailing dot or space and few characters. The file's own name after the
    // short form of its folder comes first: the program shows that name, and the shell chooses
    // the program by the file's own extension ("report.docx" is "REPORT~1.DOC" in short).
    const int nSlash = strExtended.ReverseFind(L'\\');
    const CString strNamed = FromExtendedPath(ShortPathName(strExtended.Left(nSlash))) + strExtended.Mid(nSlash);
    if (ReachesAsWritten(strNamed, file))
    {
        strHanded = strNamed;
        return true;
    }
    const CString strShort = FromExtendedPath(ShortPathName(strExtended));
    if (!ReachesAsWritten(strShort, file) || (bForShell && !HasSameExtension(strShort, strFullPath)))
        return false;
    strHanded = strShort;
    return true;
}
