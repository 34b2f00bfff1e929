// How the framework reaches the file system: paths in the \\?\ form, the program's own path
// however long, sharing with other programs, and listings on Windows before 7.
#include "framework/extendedpath.h"
#include "framework/filefind.h"
#include "search/folderidentity.h"
#include "textio/stdiofileex.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <algorithm>

// The prefix turns off Win32's own tidying of a path, so ToExtendedPath must do the needed part
// itself: slashes turned, doubled backslashes merged, "." and ".." resolved. Trailing dots and
// spaces and names such as nul.txt stay, because files so named can be reached only in this form.
TEST(ExtendedPath, AbsolutePathsAreHandedOnAsTheyAreSpelt)
{
    const struct
    {
        LPCWSTR path, extended;
    } cases[] = {
        { L"C:\\data\\a.txt", L"\\\\?\\C:\\data\\a.txt" },
        { L"C:\\data\\report.", L"\\\\?\\C:\\data\\report." },
        { L"C:\\data\\report ", L"\\\\?\\C:\\data\\report " },
        { L"C:\\data.\\nul.txt", L"\\\\?\\C:\\data.\\nul.txt" },
        { L"C:\\", L"\\\\?\\C:\\" },
        { L"C:\\data/sub/a.txt", L"\\\\?\\C:\\data\\sub\\a.txt" },
        { L"C:\\data\\.\\sub\\..\\a.txt", L"\\\\?\\C:\\data\\a.txt" },
        { L"C:\\data\\\\a.txt", L"\\\\?\\C:\\data\\a.txt" },
        { L"\\\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt" },
        { L"\\\\?\\C:\\data\\a.", L"\\\\?\\C:\\data\\a." },
        { L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share" },
        { L"", L"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToExtendedPath(c.path), c.extended) << testing::PrintToString(std::wstring(c.path));
}

TEST(ExtendedPath, OnlyADrivesPathAndANetworkPathLoseThePrefix)
{
    // what users read and other programs are handed: only these two have an ordinary form
    const struct
    {
        // Where both columns are equal, the prefix must stay. "\\?\C:" is one such case: bare "C:"
        // would mean the current folder of that drive, not the drive itself.
        LPCWSTR extended, ordinary;
    } cases[] = {
        { L"\\\\?\\C:\\data\\report.", L"C:\\data\\report." },
        { L"\\\\?\\z:\\", L"z:\\" },
        { L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a" },
        { L"C:\\data", L"C:\\data" },
        // a volume by its name, and the object manager's own paths: without the prefix, a
        // relative path or another server
        { L"\\\\?\\Volume{12345678-9abc-def0-1234-56789abcdef0}\\data\\a.txt",
          L"\\\\?\\Volume{12345678-9abc-def0-1234-56789abcdef0}\\data\\a.txt" },
        { L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\a.txt", L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\a.txt" },
        { L"\\\\?\\\x00C4:\\data", L"\\\\?\\\x00C4:\\data" },
        { L"\\\\?\\1:\\data", L"\\\\?\\1:\\data" },
        { L"\\\\?\\C:", L"\\\\?\\C:" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromExtendedPath(c.extended), c.ordinary) << testing::PrintToString(std::wstring(c.extended));
}

TEST(ExtendedPath, DrivePathsAndNetworkPathsAreToldFromTheSystemsOwnForms)
{
    const struct
    {
        LPCWSTR path;
        // A drive path needs an ASCII letter, a colon and a backslash, so "C:data", which depends
        // on the drive's current folder, is neither kind. A network path needs a server name after
        // two backslashes: "\\.server\share" has one, while "\\.\" and "\\?" lead to the system's
        // own forms.
        bool bDrive, bNetwork;
    } cases[] = {
        { L"C:\\data", true, false },
        { L"z:\\", true, false },
        { L"C:data", false, false },
        { L"C:", false, false },
        { L"1:\\data", false, false },
        { L"\x00C4:\\data", false, false },
        { L"\\\\server\\share\\a.txt", false, true },
        { L"\\\\s", false, true },
        { L"\\\\.server\\share", false, true },
        { L"\\\\?\\C:\\data", false, false },
        { L"\\\\?\\UNC\\server\\share", false, false },
        { L"\\\\.\\PhysicalDrive0", false, false },
        { L"\\\\?", false, false },
        { L"\\\\\\server", false, false },
        { L"\\\\", false, false },
        { L"\\data", false, false },
        { L"", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(IsDrivePath(c.path), c.bDrive);
        EXPECT_EQ(IsNetworkPath(c.path), c.bNetwork);
    }
}

TEST(ExtendedPath, TheFullPathNameIsWhatWin32MakesOfAPathHoweverLong)
{
    // Unlike ToExtendedPath, this follows the ordinary Win32 rules to the end: "sub\.." cancels
    // out and the dot and space that close the name are dropped.
    EXPECT_EQ(FullPathName(L"C:\\data\\.\\sub\\..\\report. "), L"C:\\data\\report");
    EXPECT_EQ(FullPathName(L"\\\\server\\share\\notes.txt"), L"\\\\server\\share\\notes.txt");
    // 3 + 400 + 6 makes 409 characters, well over MAX_PATH. Nothing of that name has to exist, as
    // only the text of the path is worked on.
    const std::wstring deep = L"C:\\" + std::wstring(400, L'd') + L"\\a.txt";
    EXPECT_EQ(FullPathName(deep.c_str()).Str(), deep);
    EXPECT_EQ(FullPathName(L""), L"") << "nothing made of nothing";
}

TEST(ExtendedPath, RelativePathsAreMadeWholeFirst)
{
    wchar_t szCurrent[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, szCurrent), 0u);
    CString strCurrent(szCurrent);
    // Only a root such as "C:\" comes back with its backslash; "C:\work" needs one added before
    // the file name. The assertion above keeps the index from running on an empty string.
    if (strCurrent[strCurrent.GetLength() - 1] != L'\\')
        strCurrent += L'\\';
    EXPECT_EQ(ToExtendedPath(L"a.txt"), L"\\\\?\\" + strCurrent + L"a.txt");
}

TEST(ExtendedPath, TheProgramsPathIsWholeHoweverShortTheFirstBufferIs)
{
    // a buffer far shorter than the path stands for MAX_PATH and a path beyond it: Wine cannot
    // start a program that lies deeper than MAX_PATH
    const CString strWhole = GetModulePath(nullptr, 32768);
    ASSERT_GT(strWhole.GetLength(), 12);
    EXPECT_EQ(strWhole.Right(14), L"\\test_core.exe");
    const DWORD nLength = static_cast<DWORD>(strWhole.GetLength());
    // The last two sizes are the boundary: nLength units hold the text but not its closing NUL, so
    // a larger buffer is needed, while nLength + 1 is the first that fits.
    for (DWORD nFirst : { DWORD(1), DWORD(2), DWORD(8), nLength, nLength + 1 })
        EXPECT_EQ(GetModulePath(nullptr, nFirst), strWhole) << "first buffer of " << nFirst;
}

TEST(FileSharing, AnotherProgramMayRenameOrDeleteAFileWhileItIsRead)
{
    CTempDir dir;
    const CString path = dir / L"open.txt";
    WriteBytes(path, "line one\r\nline two\r\n");
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // Windows lets an open file be renamed or deleted only if its holder shared deletion, so both
    // calls fail unless Open asked for FILE_SHARE_DELETE.
    EXPECT_TRUE(MoveFileW(path, dir / L"moved.txt")) << "error " << GetLastError();
    EXPECT_TRUE(DeleteFileW(dir / L"moved.txt")) << "error " << GetLastError();
    file.Close();

    // sharing modes added together widen, never narrow to an exclusive open
    const struct
    {
        UINT flags;
        // The flags name what others are refused, this mask what they may still do: shareDenyWrite
        // leaves FILE_SHARE_READ. shareDenyNone wins over whatever it is combined with, and
        // shareCompat shares nothing, like shareExclusive.
        DWORD share;
    } modes[] = {
        { CFile::shareDenyNone, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE },
        { CFile::shareDenyWrite | CFile::shareDenyNone, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE },
        { CFile::shareDenyRead | CFile::shareDenyNone, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE },
        { CFile::shareExclusive | CFile::shareDenyNone, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE },
        { CFile::shareDenyWrite, FILE_SHARE_READ },
        { CFile::shareDenyRead, FILE_SHARE_WRITE },
        { CFile::shareExclusive, 0 },
        { CFile::shareCompat, 0 },
    };
    for (const auto& m : modes)
        EXPECT_EQ(CFile::ShareModeOf(m.flags), m.share) << "flags " << std::hex << m.flags;
}

namespace {

// Windows Vista: a listing asked for with the basic information or large fetches is refused.
HANDLE WINAPI FindFirstFileExAsVista(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS op,
                                     LPVOID filter, DWORD flags)
{
    if (level != FindExInfoStandard || flags != 0)
    {
        // The error speaks of the arguments, not of a missing folder, so a finder that asked for
        // more can repeat the call with the standard level and no flags, which goes through below.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return ::FindFirstFileExW(pattern, level, data, op, filter, flags);
}

// Gives the sorted names without the dot entries. A refused listing yields one made-up name
// instead of an empty list, so it cannot pass for an empty folder.
std::vector<std::wstring> Listing(const CString& pattern)
{
    std::vector<std::wstring> names;
    CFileFind finder;
    if (!finder.FindFile(pattern))
        return { L"(cannot list)" };
    for (BOOL bMore = TRUE; bMore;)
    {
        // FindNextFile loads an entry and tells whether another follows, so the name is read after
        // the call even when it returned FALSE; testing bMore first would lose the last entry.
        bMore = finder.FindNextFile();
        if (!finder.IsDots())
            names.push_back(finder.GetFileName().Str());
    }
    // The order of a listing depends on the file system, so it is sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileFind, ListsAFolderOnWindowsBefore7AndAtAnyDepth)
{
    CTempDir dir;
    WriteBytes(dir / L"a.txt", "a");
    // By Win32 custom "*.*" also matches names without a dot, so this file and the folder "sub"
    // must both be listed.
    WriteBytes(dir / L"txt", "no dot");
    MakeDir(dir / L"sub");
    const std::vector<std::wstring> expected = { L"a.txt", L"sub", L"txt" };
    EXPECT_EQ(Listing(dir.Path() + L"\\*.*"), expected);

    FINDFIRSTFILEEXW_FN pfnOld = g_pfnFindFirstFileEx;
    g_pfnFindFirstFileEx = FindFirstFileExAsVista;
    const std::vector<std::wstring> onVista = Listing(dir.Path() + L"\\*.*");
    // The pointer is global: left in place, the replacement would serve the deep listing below and
    // later tests too.
    g_pfnFindFirstFileEx = pfnOld;
    EXPECT_EQ(onVista, expected);

    // a pattern far longer than MAX_PATH
    CString deep = dir.Path();
    // CreateDirectoryW makes only the last folder of a path, so the tree grows one level a round.
    // Each adds 29 characters until the path reaches 520.
    while (deep.GetLength() < 2 * MAX_PATH)
    {
        deep += L"\\a-folder-name-of-some-length";
        ASSERT_TRUE(CreateDirectoryW(ToExtendedPath(deep), nullptr));
    }
    HANDLE h = CreateFileW(ToExtendedPath(deep + L"\\deep.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // The direct Win32 calls above were given the extended form by hand. Here and in Open the
    // plain long path is passed, so the finder and the reader must convert it themselves.
    EXPECT_EQ(Listing(deep + L"\\*.*"), std::vector<std::wstring>{ L"deep.txt" });
    CStdioFileEx file;
    EXPECT_TRUE(file.Open(deep + L"\\deep.txt", CFile::modeRead));
    file.Close();
}

TEST(FolderLinks, TheWalkUpFromAFolderStopsAtItsRoot)
{
    // a link back up is looked for in every folder above the one it lies in, up to the root of
    // its drive or network share, and never beyond: "\\" alone is the current drive's root
    struct
    {
        LPCWSTR folder;
        // An empty parent ends the walk: "\\server\share\a" leads to "\\server\share" and then to
        // nothing, since a server alone is no folder. A drive's root is spelt "C:" here, without
        // its backslash.
        LPCWSTR parent;
    } const cases[] = {
        { L"C:\\a\\b", L"C:\\a" },
        { L"C:\\a", L"C:" },
        { L"C:", L"" },
        { L"\\\\server\\share\\a\\b", L"\\\\server\\share\\a" },
        { L"\\\\server\\share\\a", L"\\\\server\\share" },
        { L"\\\\server\\share", L"" },
        { L"\\\\server", L"" },
        { L"name", L"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParentFolder(c.folder), c.parent) << ToUtf8(c.folder);
}
