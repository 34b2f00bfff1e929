#pragma once
// Folder links (symbolic links to folders) for fixtures.
#include "framework/cstring.h"
#include <string>

// A link at a path to a folder, removed again, the link alone, when the object goes.
// Under Wine, CreateSymbolicLinkW reports success and makes nothing, so there the link
// is made on the Unix side, by ln.
class CFolderLink
{
public:
    CFolderLink(LPCWSTR link, LPCWSTR target);
    ~CFolderLink();
    CFolderLink(const CFolderLink&) = delete;
    CFolderLink& operator=(const CFolderLink&) = delete;

    // False when the link could not be made: outside Wine the test may skip then, under Wine it
    // fails, as a link can always be made there.
    bool Made() const { return m_bMade; }

private:
    CString m_strLink;
    std::string m_strUnixLink;  // under Wine: where the link lies for ln and rm
    bool m_bMade = false;
};
