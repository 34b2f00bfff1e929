#pragma once
// The one way the program lists a folder: the folder tree, the listing of a selected folder
// and the search's walk all go through it.
#include "framework/filefind.h"

// Calls onEntry(const CFileFind&) for each entry of the folder but "." and "..", in the order
// the file system gives them. False when the folder cannot be listed.
template <class OnEntry>
bool ForEachEntry(const CString& strFolder, OnEntry&& onEntry)
{
    CFileFind finder;
    if (!finder.FindFile(strFolder + L"\\*.*"))
        return false;
    for (BOOL bMore = TRUE; bMore;)
    {
        bMore = finder.FindNextFile();
        if (!finder.IsDots())
            onEntry(static_cast<const CFileFind&>(finder));
    }
    finder.Close();
    return true;
}
