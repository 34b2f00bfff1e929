#include "search/folderidentity.h"
#include "framework/extendedpath.h"

bool GetFolderIdentity(LPCWSTR pszFolder, FolderIdentity& id)
{
    return GetPathIdentity(ToExtendedPath(pszFolder), id);
}

bool GetPathIdentity(LPCWSTR pszPath, FolderIdentity& id)
{
    // backup semantics let CreateFile open a folder
    HANDLE h = CreateFileW(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) != FALSE;
    CloseHandle(h);
    if (ok)
    {
        id.dwVolume = info.dwVolumeSerialNumber;
        id.dwIndexHigh = info.nFileIndexHigh;
        id.dwIndexLow = info.nFileIndexLow;
    }
    return ok;
}

bool IsLinkToAncestor(const CString& strFolder, const CString& strName)
{
    FolderIdentity target;
    if (!GetFolderIdentity(strFolder + L'\\' + strName, target))
        return false;
    // strFolder itself, then each folder above it: "C:\a\b", "C:\a", "C:"
    CString strAncestor = strFolder;
    for (;;)
    {
        FolderIdentity id;
        CString strOpen = strAncestor;
        if (strOpen.GetLength() == 2 && strOpen[1] == L':')
            strOpen += L'\\';
        if (GetFolderIdentity(strOpen, id) && id == target)
            return true;
        int nSlash = strAncestor.ReverseFind(L'\\');
        if (nSlash <= 0)
            return false;
        strAncestor = strAncestor.Left(nSlash);
    }
}
