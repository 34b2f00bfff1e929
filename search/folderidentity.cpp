#include "search/folderidentity.h"
#include "framework/extendedpath.h"
#include "framework/file.h"

bool GetFolderIdentity(LPCWSTR pszFolder, FolderIdentity& id)
{
    return GetPathIdentity(ToExtendedPath(pszFolder), id);
}

bool GetPathIdentity(LPCWSTR pszPath, FolderIdentity& id)
{
    // backup semantics let CreateFile open a folder
    HANDLE h = g_pfnCreateFile(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

namespace {

// The part of a folder path that no step up goes past: the drive of "C:\a", the share of
// "\\server\share\a".
int RootLength(const CString& strFolder)
{
    const int n = strFolder.GetLength();
    if (n >= 2 && strFolder[1] == L':')
        return 2;
    if (n >= 2 && strFolder[0] == L'\\' && strFolder[1] == L'\\')
    {
        const int nServerEnd = strFolder.Find(L'\\', 2);
        const int nShareEnd = nServerEnd < 0 ? -1 : strFolder.Find(L'\\', nServerEnd + 1);
        return nShareEnd < 0 ? n : nShareEnd;
    }
    return 0;
}

} // namespace

CString ParentFolder(const CString& strFolder)
{
    const int nSlash = strFolder.ReverseFind(L'\\');
    if (nSlash < RootLength(strFolder) || nSlash <= 0)
        return CString();
    return strFolder.Left(nSlash);
}

bool IsLinkToAncestor(const CString& strFolder, const CString& strName)
{
    FolderIdentity target;
    if (!GetFolderIdentity(strFolder + L'\\' + strName, target))
        return false;
    // strFolder itself, then each folder above it: "C:\a\b", "C:\a", "C:"
    for (CString strAncestor = strFolder; !strAncestor.IsEmpty(); strAncestor = ParentFolder(strAncestor))
    {
        FolderIdentity id;
        // a root is opened as the root folder itself: "C:" alone is the drive's current folder
        const CString strOpen = strAncestor.GetLength() == RootLength(strAncestor) ? strAncestor + L'\\' : strAncestor;
        if (GetFolderIdentity(strOpen, id) && id == target)
            return true;
    }
    return false;
}
