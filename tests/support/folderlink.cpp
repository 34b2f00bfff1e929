#include "folderlink.h"
#include "underwine.h"

namespace {

bool IsLink(LPCWSTR path)
{
    DWORD attr = GetFileAttributesW(path);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The folder a path lies in.
CString ParentOf(const CString& path)
{
    const int nSlash = path.ReverseFind(L'\\');
    return nSlash > 0 ? path.Left(nSlash) : path;
}

} // namespace

CFolderLink::CFolderLink(LPCWSTR link, LPCWSTR target) : m_strLink(link)
{
    if (!UnderWine())
    {
        // unprivileged creation needs developer mode; without it the link is simply not made
        const DWORD kAllowUnprivileged = 0x2;
        m_bMade = CreateSymbolicLinkW(link, target, SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) && IsLink(link);
        return;
    }
    const std::string unixLink = UnixPath(link), unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty())
        return;
    m_strUnixLink = unixLink;
    m_bMade = RunUnixScript(ParentOf(m_strLink), "ln -s -- " + ShellWord(unixTarget) + " " + ShellWord(unixLink)) &&
              IsLink(link);
}

CFolderLink::~CFolderLink()
{
    if (!m_bMade)
        return;
    if (!UnderWine())
    {
        RemoveDirectoryW(m_strLink);
        return;
    }
    // Wine's RemoveDirectoryW follows the link and refuses a target that holds anything
    RunUnixScript(ParentOf(m_strLink), "rm -f -- " + ShellWord(m_strUnixLink));
}
