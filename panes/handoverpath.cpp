#include "panes/handoverpath.h"
#include "framework/extendedpath.h"
#include "search/folderidentity.h"
#include <cwchar>
#include <initializer_list>
#include <shlwapi.h>

GETSHORTPATHNAMEW_FN g_pfnGetShortPathName = ::GetShortPathNameW;
GETDRIVETYPEW_FN g_pfnGetDriveType = ::GetDriveTypeW;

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

// "\\server\share\..." or "Z:\..." where Z: is a share mapped to a letter: the server's file
// system, not this one, decides what a name reaches.
bool IsOnShare(const CString& strPath)
{
    if (IsNetworkPath(strPath))
        return true;
    if (!IsDrivePath(strPath))
        return false;
    const wchar_t szRoot[] = { strPath[0], L':', L'\\', L'\0' };
    return g_pfnGetDriveType(szRoot) == DRIVE_REMOTE;
}

bool IsDeviceNumber(wchar_t ch)
{
    // the superscript digits one to three name the same ports
    return (ch >= L'1' && ch <= L'9') || ch == L'\x00B9' || ch == L'\x00B2' || ch == L'\x00B3';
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

CString ShellExtensionOf(LPCWSTR pszPath)
{
    const std::wstring path = pszPath;
    // the shell's own reading, of the last step alone: a slash is no step to it
    const std::wstring step = path.substr(path.find_last_of(L"\\/") + 1);
    const CString strExtension = ::PathFindExtensionW(step.c_str());
    // "notes.hta." has no extension, however the shell spells it
    return strExtension.GetLength() > 1 ? strExtension : CString();
}

bool HasSameExtension(LPCWSTR pszPath, LPCWSTR pszOther)
{
    const CString strExtension = ShellExtensionOf(pszPath), strOther = ShellExtensionOf(pszOther);
    return CompareStringOrdinal(strExtension, strExtension.GetLength(), strOther, strOther.GetLength(), TRUE) == CSTR_EQUAL;
}

bool HasOpenProgram(LPCWSTR pszClass)
{
    // A program may take the verb through a COM object it names (DelegateExecute) and register no
    // command line at all. With no buffer the answer is the size of the string; a class nobody
    // registered has none, and the one for unknown files ("open with ...") does not count.
    for (ASSOCSTR what : { ASSOCSTR_COMMAND, ASSOCSTR_DELEGATEEXECUTE })
    {
        DWORD nSize = 0;
        const HRESULT hr = ::AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, what, pszClass, L"open", nullptr, &nSize);
        if (SUCCEEDED(hr) && nSize > 1)
            return true;
    }
    return false;
}

bool GetHandoverPath(const CString& strFullPath, CString& strHanded)
{
    if (IsKeptAsWritten(strFullPath))
    {
        strHanded = strFullPath;
        return true;
    }
    // a share's short names and file identities are the server's: a path Win32 would read as
    // another is not looked for there
    if (IsOnShare(strFullPath) && (IsDeviceName(strFullPath) || FullPathName(strFullPath) != strFullPath))
        return false;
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
    if (!ReachesAsWritten(strShort, file))
        return false;
    strHanded = strShort;
    return true;
}

bool GetShellHandover(const CString& strFullPath, CString& strHanded, CString& strClass)
{
    CString strPath;
    if (!GetHandoverPath(strFullPath, strPath))
        return false;
    if (HasSameExtension(strPath, strFullPath))
    {
        strHanded = strPath;
        strClass.Empty();
        return true;
    }
    // Without a class the short form's extension would choose ("x.bat." as "X~~~~VK0.BAT" runs
    // as a batch file); and a class that opens nothing would leave the shell to look elsewhere.
    const CString strOwn = ShellExtensionOf(strFullPath);
    if (strOwn.IsEmpty() || !HasOpenProgram(strOwn))
        return false;
    strHanded = strPath;
    strClass = strOwn;
    return true;
}
