#pragma once
// The one way the program lists a folder: the folder tree, the listing of a selected folder and
// the search's walk all go through it.
#include "framework/filefind.h"

// The entries of one folder but "." and "..", in the order the file system gives them.
class CFolderEntries
{
public:
    // Starts the listing; a folder that cannot be listed has no entries.
    explicit CFolderEntries(const CString& strFolder);
    CFolderEntries(const CFolderEntries&) = delete;
    CFolderEntries& operator=(const CFolderEntries&) = delete;

    // Moves to the next entry; false after the last.
    bool Next();
    const CFileFind& Entry() const { return m_finder; }
    const CString& Folder() const { return m_strFolder; }

private:
    CString m_strFolder;
    CFileFind m_finder;
    BOOL m_bMore;
};
