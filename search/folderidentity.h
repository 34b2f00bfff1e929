#pragma once
// Which file or folder a path reaches, and with it a folder link that leads back to a folder
// above it, so that a walk does not go round.
#include "framework/cstring.h"

// The volume and file index of a folder or file; a link and its target share them.
struct FolderIdentity
{
    DWORD dwVolume = 0;
    DWORD dwIndexHigh = 0;
    DWORD dwIndexLow = 0;
    bool operator==(const FolderIdentity& o) const
    {
        return dwVolume == o.dwVolume && dwIndexHigh == o.dwIndexHigh && dwIndexLow == o.dwIndexLow;
    }
};

bool GetFolderIdentity(LPCWSTR pszFolder, FolderIdentity& id);

// The identity of what the path reaches when opened as it is written: an ordinary path as
// Win32 rewrites it for any program, a \\?\ path as the file system spells it.
bool GetPathIdentity(LPCWSTR pszPath, FolderIdentity& id);

// True when the folder strFolder + "\" + strName is a link to strFolder or to one of its ancestors.
bool IsLinkToAncestor(const CString& strFolder, const CString& strName);

// The folder that holds a folder, for a walk up to the root: "C:\a" of "C:\a\b", "C:" of "C:\a",
// "\\server\share" of "\\server\share\a"; empty for a root, which nothing holds.
CString ParentFolder(const CString& strFolder);
