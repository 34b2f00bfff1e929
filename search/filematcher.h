#pragma once
// The test the search makes of each file it meets: its name, and in content mode the text of
// a .txt file. It needs no window: the keyword is handed to it when the search begins.
#include "search/contentmatch.h"

class CFileMatcher
{
public:
    // The keyword as typed; it is lower-cased here, the letters A to Z only.
    CFileMatcher(const CString& strKeyword, int nSearchMode);

    // Whether the file is a hit: its name holds the keyword, its letters A to Z lower-cased;
    // or, in content mode, it is a .txt file with a line that holds it. dwAttributes are the
    // file's own, as its folder's listing gave them.
    bool IsHit(const CString& strName, const CString& strFolder, DWORD dwAttributes);

    // Whether the name, its letters A to Z lower-cased, holds the keyword.
    bool NameHolds(LPCWSTR pszName) const;
    // Whether the file can be a hit, told from its name alone: its name holds the keyword, or
    // in content mode it is a .txt file. A file that cannot is no hit.
    bool MayHit(LPCWSTR pszName) const;

private:
    CString m_strKeyword;
    int m_nSearchMode;
    CContentMatch m_content;
};

// A file whose data is not on the disk (a cloud placeholder, a file moved to offline storage):
// reading it would fetch it first. Its name is tested, its text is not.
bool IsDataElsewhere(DWORD dwAttributes);
