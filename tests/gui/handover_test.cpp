// The path handed to other programs for a listed file: the file's own when Win32 leaves it as it
// is, else its short form when that reaches the very same file, else none. (Names that only the
// Unix side can make are in tests/faults/names_test.cpp.)
#include "panes/handoverpath.h"
#include "panes/shellexecute.h"
#include "framework/extendedpath.h"
#include "tests/gui/panefixture.h"
#include "tests/support/association.h"
#include "tests/support/fileapihooks.h"
#include "tests/support/underwine.h"
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

TEST(HandoverPath, DeviceNamesAreKnownInTheLastStepWithAnyExtensionAndCase)
{
    struct Case
    {
        LPCWSTR path;
        bool bDevice;
    };
    const Case cases[] = {
        { L"C:\\a\\nul", true },
        { L"C:\\a\\NUL.txt", true },
        { L"C:\\a\\Con.tar.gz", true },
        { L"C:\\a\\aux. .", true },
        { L"C:\\a\\prn  .txt", true },
        { L"C:\\a\\com1.log", true },
        { L"C:\\a\\LPT9", true },
        { L"C:\\a\\com\x00B9.txt", true },
        { L"C:\\a\\lpt\x00B3", true },
        { L"C:\\a\\conin$", true },
        { L"C:\\a\\CONOUT$.txt", true },
        { L"\\\\server\\share\\nul.txt", true },
        { L"nul.txt", true },
        { L"C:\\a\\nul\\notes.txt", false },
        { L"C:\\a\\null.txt", false },
        { L"C:\\a\\xnul", false },
        { L"C:\\a\\notes.nul", false },
        { L"C:\\a\\console.txt", false },
        { L"C:\\a\\com10.txt", false },
        { L"C:\\a\\lpt", false },
        { L"C:\\a\\comA", false },
        { L"C:\\a\\con$", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDeviceName(c.path), c.bDevice) << testing::PrintToString(std::wstring(c.path));
}

namespace {

// A chain of folders that takes a file past the path limit, made through the \\?\ form.
class HandoverPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::wstring folder = m_dir.Path().Str();
        while (folder.size() < 300)
        {
            folder += L"\\a-folder-with-a-name-of-forty-characters";
            ASSERT_TRUE(CreateDirectoryW(ToExtendedPath(folder.c_str()), nullptr));
        }
        m_strFar = CString(folder) + L"\\far away.txt";
        WriteBytes(ToExtendedPath(m_strFar), "far away");
        m_strNear = m_dir / L"near by.txt";
        WriteBytes(m_strNear, "near by");
    }
    void TearDown() override
    {
        DeleteFileW(ToExtendedPath(m_strFar));
        for (CString folder = m_strFar.Left(m_strFar.ReverseFind(L'\\')); folder != m_dir.Path();
             folder = folder.Left(folder.ReverseFind(L'\\')))
            RemoveDirectoryW(ToExtendedPath(folder));
    }

    CTempDir m_dir;
    CString m_strFar, m_strNear;
};

// Hands out one answer to every question for a short path, while it exists.
class CShortNameAnswer
{
public:
    explicit CShortNameAnswer(const std::wstring& answer)
    {
        s_answer = answer;
        g_pfnGetShortPathName = Answer;
    }
    ~CShortNameAnswer() { g_pfnGetShortPathName = ::GetShortPathNameW; }
    CShortNameAnswer(const CShortNameAnswer&) = delete;
    CShortNameAnswer& operator=(const CShortNameAnswer&) = delete;

private:
    static DWORD WINAPI Answer(LPCWSTR, LPWSTR pszShort, DWORD cchShort)
    {
        if (s_answer.empty())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        if (cchShort <= s_answer.size())
            return static_cast<DWORD>(s_answer.size() + 1);
        wcscpy(pszShort, s_answer.c_str());
        return static_cast<DWORD>(s_answer.size());
    }
    static std::wstring s_answer;
};
std::wstring CShortNameAnswer::s_answer;

// Says that one drive is mapped to a share, and every other is a disk, while it exists.
class CRemoteDrive
{
public:
    explicit CRemoteDrive(wchar_t letter)
    {
        s_letter = towupper(letter);
        s_asked.clear();
        g_pfnGetDriveType = Answer;
    }
    ~CRemoteDrive() { g_pfnGetDriveType = ::GetDriveTypeW; }
    CRemoteDrive(const CRemoteDrive&) = delete;
    CRemoteDrive& operator=(const CRemoteDrive&) = delete;
    static std::vector<std::wstring> s_asked;   // the roots asked about

private:
    static UINT WINAPI Answer(LPCWSTR pszRoot)
    {
        s_asked.push_back(pszRoot);
        return towupper(pszRoot[0]) == s_letter ? DRIVE_REMOTE : DRIVE_FIXED;
    }
    static wchar_t s_letter;
};
wchar_t CRemoteDrive::s_letter = L'\0';
std::vector<std::wstring> CRemoteDrive::s_asked;

} // namespace

TEST_F(HandoverPathTest, AnOrdinaryPathIsHandedAsItIsWithoutAskingForAShortForm)
{
    CLongNamesOnly longNames;
    CString strHanded;
    ASSERT_TRUE(GetHandoverPath(m_strNear, strHanded));
    EXPECT_EQ(strHanded.Str(), m_strNear.Str());
    EXPECT_EQ(longNames.nCalls, 0);
}

TEST_F(HandoverPathTest, APathPastTheLimitIsHandedAsTheShortFormOfItsFolderAndTheFilesOwnName)
{
    ASSERT_GE(m_strFar.GetLength(), MAX_PATH);
    CString strHanded;
    const bool bHanded = GetHandoverPath(m_strFar, strHanded);
    // Wine makes a short name for every long one; Windows only where the volume keeps them
    if (UnderWine())
    {
        ASSERT_TRUE(bHanded);
    }
    if (!bHanded)
        GTEST_SKIP() << "this volume keeps no short names";
    EXPECT_LT(strHanded.GetLength(), MAX_PATH);
    EXPECT_EQ(ReadAsWritten(strHanded), "far away") << testing::PrintToString(strHanded.Str());
    // the program shows the file's name, and the shell knows it by its own extension
    EXPECT_EQ(strHanded.Mid(strHanded.ReverseFind(L'\\')).Str(), L"\\far away.txt");
}

TEST_F(HandoverPathTest, AShortFormThatIsMissingTooLongOrLeadsElsewhereIsNotHanded)
{
    const std::wstring folder = m_dir.Path().Str();
    struct Case
    {
        const char* what;
        std::wstring answer;  // empty: GetShortPathNameW fails
    };
    const Case cases[] = {
        { "no short form", L"" },
        { "the long path itself, as on a volume without short names", ToExtendedPath(m_strFar).Str() },
        { "another file", L"\\\\?\\" + m_strNear.Str() },
        { "a device's name", L"\\\\?\\" + folder + L"\\nul.txt" },
        { "a file that is not there", L"\\\\?\\" + folder + L"\\FAR~1.TXT" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CShortNameAnswer answer(c.answer);
        CString strHanded = L"(unchanged)";
        EXPECT_FALSE(GetHandoverPath(m_strFar, strHanded));
        EXPECT_EQ(strHanded.Str(), L"(unchanged)");
    }
}

TEST_F(HandoverPathTest, TheShellIsHandedAShortFormWithTheFilesOwnExtensionOrToldTheClassOfIt)
{
    // a program of the test's own for one extension; none for another
    CTestAssociation program(L".tarnelhand", L"\"C:\\nowhere\\open.exe\" \"%1\"");
    ASSERT_TRUE(program.m_bMade);
    ASSERT_TRUE(HasOpenProgram(L".tarnelhand"));
    ASSERT_FALSE(HasOpenProgram(L".tarnelnone"));
    // a class whose only verb is another, and one whose open verb runs an empty command
    CTestAssociation editOnly(L".tarneledit", L"\"C:\\nowhere\\edit.exe\" \"%1\"", L"edit");
    CTestAssociation emptyOpen(L".tarnelempty", L"");
    ASSERT_TRUE(editOnly.m_bMade && emptyOpen.m_bMade);
    const std::wstring folder = m_strFar.Left(m_strFar.ReverseFind(L'\\')).Str();
    struct Case
    {
        LPCWSTR name;       // of a file in the far folder
        LPCWSTR shortName;  // a short form of its whole path, made a name of it near the top by another link
        bool bHanded;
        LPCWSTR cls;        // the class the shell is told; empty where the path's own extension chooses
    };
    const Case cases[] = {
        { L"far away.txt", L"FARAWA~1.TXT", true, L"" },
        { L"far away.tarnelhand", L"FARAWA~2.TARNELHAND", true, L"" },
        // the shell would choose by the short form's extension
        { L"far away.tarnelhand", L"FARAWA~3.HTA", true, L".tarnelhand" },
        { L"far away.tarnelhand", L"FARAWA~4.TAR", true, L".tarnelhand" },
        { L"far away.tarnelhand", L"FARAWA~5", true, L".tarnelhand" },
        { L"far case.TarnelHand", L"FARCAS~1.TAR", true, L".TarnelHand" },
        // a class that no program opens
        { L"far away.tarnelnone", L"FARAWA~6.TAR", false, nullptr },
        { L"far away.tarnelnone", L"FARAWA~7.TARNELNONE", true, L"" },
        { L"far away.tarneledit", L"FARAWA~A.TAR", false, nullptr },
        { L"far away.tarnelempty", L"FARAWA~B.TAR", false, nullptr },
        // a space after the dot: the shell reads no extension in the name
        { L"far away.tarnelhand x", L"FARAWA~8.TAR", false, nullptr },
        { L"far away.tarnelhand x", L"FARAWA~9", true, L"" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name) + L" as " + c.shortName));
        const CString strFile = CString(folder) + L"\\" + c.name;
        WriteBytes(ToExtendedPath(strFile), "far away");
        const CString strLink = m_dir / c.shortName;
        ASSERT_TRUE(CreateHardLinkW(strLink, ToExtendedPath(strFile), nullptr)) << GetLastError();
        // the same answer for the folder: the folder's short form and the file's own name reach nothing
        CShortNameAnswer answer(L"\\\\?\\" + strLink.Str());
        CString strHanded;
        EXPECT_TRUE(GetHandoverPath(strFile, strHanded)) << "Notepad and Explorer open the path itself";
        EXPECT_EQ(strHanded.Str(), strLink.Str());
        strHanded = L"(unchanged)";
        CString strClass = L"(unchanged)";
        EXPECT_EQ(GetShellHandover(strFile, strHanded, strClass), c.bHanded);
        EXPECT_EQ(strHanded.Str(), c.bHanded ? strLink.Str() : L"(unchanged)");
        EXPECT_EQ(strClass.Str(), c.cls ? c.cls : L"(unchanged)");
        DeleteFileW(strLink);
        DeleteFileW(ToExtendedPath(strFile));
    }
}

TEST_F(HandoverPathTest, AFullPathOf259CharactersIsHandedAsItIsAndOneOf260NeverIs)
{
    // Win32 takes a path shorter than MAX_PATH (260) characters, its terminating null aside
    for (int nLength : { MAX_PATH - 1, MAX_PATH })
    {
        SCOPED_TRACE(nLength);
        const int nName = nLength - m_dir.Path().GetLength() - 1;
        ASSERT_GT(nName, 4);
        const CString strFile = m_dir / (std::wstring(nName - 4, L'n') + L".txt").c_str();
        ASSERT_EQ(strFile.GetLength(), nLength);
        WriteBytes(ToExtendedPath(strFile), "exactly");
        CString strHanded, strClass;
        const bool bHanded = GetHandoverPath(strFile, strHanded);
        const bool bShell = GetShellHandover(strFile, strHanded, strClass);
        if (nLength < MAX_PATH)
        {
            EXPECT_TRUE(bHanded);
            EXPECT_TRUE(bShell);
            EXPECT_EQ(strHanded.Str(), strFile.Str());
        }
        // Wine makes a short name for every long one; Windows only where the volume keeps them
        else if (bHanded || UnderWine())
        {
            EXPECT_TRUE(bHanded);
            EXPECT_TRUE(bShell);
            EXPECT_NE(strHanded.Str(), strFile.Str());
            EXPECT_LT(strHanded.GetLength(), MAX_PATH) << testing::PrintToString(strHanded.Str());
            EXPECT_EQ(ReadAsWritten(strHanded), "exactly") << testing::PrintToString(strHanded.Str());
        }
        EXPECT_EQ(strClass.Str(), L"") << "a short form of a .txt file keeps its extension";
        DeleteFileW(ToExtendedPath(strFile));
    }
}

TEST(HandoverPath, TheExtensionIsTheLastStepsFromItsLastDotWithoutCase)
{
    struct Case
    {
        LPCWSTR path, other;
        bool bSame;
    };
    const Case cases[] = {
        { L"C:\\a\\report.docx", L"C:\\A~1\\REPORT.DOCX", true },
        { L"C:\\a\\report.docx", L"C:\\a\\REPORT~1.DOC", false },
        { L"C:\\a\\notes.htaccess ", L"C:\\a\\NOTE~2KA.HTA", false },
        { L"C:\\a\\notes.txt ", L"C:\\a\\NOTES~1.TXT", false },
        { L"C:\\a\\x.tar.gz", L"C:\\a\\X~1.GZ", true },
        { L"C:\\a.b\\readme", L"C:\\A~1.B\\README~1", true },
        { L"C:\\a.b\\readme", L"C:\\A~1.B\\README~1.B", false },
        { L"C:\\a\\report.", L"C:\\a\\REPORT~1", true },
        { L"C:\\a\\\x00C9T\x00C9.\x00C9T\x00C9", L"C:\\a\\\x00E9t\x00E9.\x00E9t\x00E9", true },
        // a name that ends in a dot, or in a dot and a space, has none of its own
        { L"C:\\a\\x.bat.", L"C:\\a\\X~~~~VK0.BAT", false },
        { L"C:\\a\\x.bat.", L"C:\\a\\x.bat", false },
        { L"C:\\a\\notes.hta.", L"C:\\a\\NOTES~1.HTA", false },
        { L"C:\\a\\x.hta .", L"C:\\a\\X~1.HTA", false },
        { L"C:\\a\\x.hta .", L"C:\\a\\x.hta", false },
        { L"C:\\a\\x.bat..", L"C:\\a\\X~1", true },
        // nor one with a space after its last dot, as the shell reads it
        { L"C:\\a\\report.docx ", L"C:\\a\\report.docx", false },
        { L"C:\\a\\readme.  ", L"C:\\a\\README~1", true },
        { L"C:\\a\\x.do cx", L"C:\\a\\X~1.DOC", false },
        // a folder's extension is not the file's
        { L"C:\\v1.hta\\readme ", L"C:\\V1~1.HTA\\README~1", true },
        { L"C:\\v1.hta\\readme ", L"C:\\a\\README~1.HTA", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path) + L" | " + c.other));
        EXPECT_EQ(HasSameExtension(c.path, c.other), c.bSame);
        EXPECT_EQ(HasSameExtension(c.other, c.path), c.bSame);
    }
}

TEST(HandoverPath, TheShellsExtensionIsThatOfTheLastStepAsTheShellReadsIt)
{
    struct Case
    {
        LPCWSTR path, extension;
    };
    const Case cases[] = {
        { L"C:\\a\\report.docx", L".docx" },   { L"C:\\a\\Report.DocX", L".DocX" },
        { L"C:\\a\\x.tar.gz", L".gz" },        { L"C:\\a\\.txt", L".txt" },
        { L"C:\\a b\\c d.txt", L".txt" },      { L"C:\\a\\report", L"" },
        { L"C:\\a\\x.bat.", L"" },             { L"C:\\a\\notes.hta.", L"" },
        { L"C:\\a\\x.hta .", L"" },            { L"C:\\a\\x.bat..", L"" },
        { L"C:\\a\\report.docx ", L"" },       { L"C:\\a\\x.do cx", L"" },
        { L"C:\\v1.hta\\readme ", L"" },       { L"C:\\v1.hta\\readme", L"" },
        { L"C:/v1.hta/readme", L"" },          { L"x", L"" },
        { L"C:\\a\\\x00E9t\x00E9.\x00E9t\x00E9", L".\x00E9t\x00E9" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellExtensionOf(c.path).Str(), c.extension) << testing::PrintToString(std::wstring(c.path));
}

TEST(HandoverPath, ANetworkPathThatWin32WouldRewriteIsRefusedWithoutReachingTheShare)
{
    // "data." would open "data", the trailing space would be dropped, "nul.txt" is the null device
    CLongNamesOnly longNames;
    std::vector<std::wstring> reached;
    CFileApiHooks hooks;
    hooks.onPath = [&](LPCWSTR path) { reached.push_back(path); };
    const std::wstring paths[] = { L"\\\\server\\share\\data.\\notes.txt", L"\\\\server\\share\\report ",
                                   L"\\\\server\\share\\nul.txt", L"\\\\server\\share\\x.hta .",
                                   L"\\\\server\\share\\v1.hta\\readme ",
                                   // past the path limit, where only a short form would do
                                   L"\\\\server\\share\\data.\\" + std::wstring(MAX_PATH, L'n') + L".txt" };
    for (const std::wstring& path : paths)
    {
        SCOPED_TRACE(testing::PrintToString(path));
        CString strHanded = L"(unchanged)", strClass = L"(unchanged)";
        EXPECT_FALSE(GetHandoverPath(path.c_str(), strHanded));
        EXPECT_FALSE(GetShellHandover(path.c_str(), strHanded, strClass));
        EXPECT_EQ(strHanded.Str(), L"(unchanged)");
        EXPECT_EQ(strClass.Str(), L"(unchanged)");
    }
    EXPECT_EQ(longNames.nCalls, 0) << "the share was asked for a short name";
    EXPECT_EQ(reached, std::vector<std::wstring>()) << "the share was reached";
}

TEST(HandoverPath, ANetworkPathThatWin32KeepsIsHandedAsItIs)
{
    // the path alone decides: no short form is asked for, and no share is reached
    CLongNamesOnly longNames;
    for (LPCWSTR path : { L"\\\\server\\share\\notes.txt", L"\\\\server\\share\\dir\\report final.docx" })
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        CString strHanded, strClass = L"(unchanged)";
        EXPECT_TRUE(GetHandoverPath(path, strHanded));
        EXPECT_EQ(strHanded, path);
        strHanded.Empty();
        EXPECT_TRUE(GetShellHandover(path, strHanded, strClass));
        EXPECT_EQ(strHanded, path);
        EXPECT_EQ(strClass.Str(), L"") << "its own extension chooses";
    }
    EXPECT_EQ(longNames.nCalls, 0);
}

TEST_F(HandoverPathTest, APathOnADriveMappedToAShareThatWin32WouldRewriteIsRefusedWithoutReachingTheShare)
{
    // Wine maps no share: the test's own drive is said to be one, its files made by their names
    const CString strDir = m_dir.Path();
    ASSERT_TRUE(IsDrivePath(strDir));
    const std::wstring root = std::wstring(1, towupper(strDir[0])) + L":\\";
    ASSERT_TRUE(CreateDirectoryW(ToExtendedPath(m_dir / L"data."), nullptr));
    ASSERT_TRUE(CreateDirectoryW(ToExtendedPath(m_dir / L"v1.hta"), nullptr));
    const CString files[] = { m_dir / L"data.\\notes.txt", m_dir / L"report ", m_dir / L"x.hta .",
                              m_dir / L"v1.hta\\readme " };
    for (const CString& strFile : files)
        WriteBytes(ToExtendedPath(strFile), "on the share");
    for (const CString& strFile : files)
    {
        SCOPED_TRACE(testing::PrintToString(strFile.Str()));
        CString strHanded, strClass;
        // on a disk a short form reaches each (Wine makes one for every such name)
        if (UnderWine())
        {
            EXPECT_TRUE(GetHandoverPath(strFile, strHanded)) << "the fixture shows nothing";
        }
        CRemoteDrive remote(strDir[0]);
        CLongNamesOnly longNames;
        std::vector<std::wstring> reached;
        CFileApiHooks hooks;
        hooks.onPath = [&](LPCWSTR path) { reached.push_back(path); };
        strHanded = L"(unchanged)";
        strClass = L"(unchanged)";
        EXPECT_FALSE(GetHandoverPath(strFile, strHanded));
        EXPECT_FALSE(GetShellHandover(strFile, strHanded, strClass));
        EXPECT_EQ(strHanded.Str(), L"(unchanged)");
        EXPECT_EQ(strClass.Str(), L"(unchanged)");
        EXPECT_EQ(longNames.nCalls, 0) << "the share was asked for a short name";
        EXPECT_EQ(reached, std::vector<std::wstring>()) << "the share was reached";
        EXPECT_NE(std::find(remote.s_asked.begin(), remote.s_asked.end(), root), remote.s_asked.end());
    }
    {
        // a name Win32 keeps is handed as it is
        CRemoteDrive remote(strDir[0]);
        CLongNamesOnly longNames;
        CString strHanded, strClass = L"(unchanged)";
        EXPECT_TRUE(GetShellHandover(m_strNear, strHanded, strClass));
        EXPECT_EQ(strHanded.Str(), m_strNear.Str());
        EXPECT_EQ(strClass.Str(), L"");
        EXPECT_EQ(longNames.nCalls, 0);
    }
    for (const CString& strFile : files)
        DeleteFileW(ToExtendedPath(strFile));
    RemoveDirectoryW(ToExtendedPath(m_dir / L"data."));
    RemoveDirectoryW(ToExtendedPath(m_dir / L"v1.hta"));
}

namespace {

// What ShellStart handed the shell, while it exists; the shell answers that a program started.
class CShellExecuteExRecorder
{
public:
    CShellExecuteExRecorder()
    {
        s_pThis = this;
        g_pfnShellExecuteEx = Record;
    }
    ~CShellExecuteExRecorder()
    {
        g_pfnShellExecuteEx = ::ShellExecuteExW;
        s_pThis = nullptr;
    }
    CShellExecuteExRecorder(const CShellExecuteExRecorder&) = delete;
    CShellExecuteExRecorder& operator=(const CShellExecuteExRecorder&) = delete;

    int nCalls = 0;
    DWORD cbSize = 0;
    ULONG fMask = 0;
    HWND hwnd = nullptr;
    std::wstring verb, file, parameters, directory, cls;
    int nShow = -1;

private:
    static std::wstring TextOrNone(LPCWSTR psz) { return psz ? psz : L"(none)"; }
    static BOOL WINAPI Record(SHELLEXECUTEINFOW* pInfo)
    {
        CShellExecuteExRecorder& r = *s_pThis;
        ++r.nCalls;
        r.cbSize = pInfo->cbSize;
        r.fMask = pInfo->fMask;
        r.hwnd = pInfo->hwnd;
        r.verb = TextOrNone(pInfo->lpVerb);
        r.file = TextOrNone(pInfo->lpFile);
        r.parameters = TextOrNone(pInfo->lpParameters);
        r.directory = TextOrNone(pInfo->lpDirectory);
        r.nShow = pInfo->nShow;
        r.cls = pInfo->fMask & SEE_MASK_CLASSNAME ? TextOrNone(pInfo->lpClass) : L"(not read)";
        pInfo->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
        return TRUE;
    }
    static CShellExecuteExRecorder* s_pThis;
};
CShellExecuteExRecorder* CShellExecuteExRecorder::s_pThis = nullptr;

} // namespace

TEST(ShellStart, AClassGoesToTheShellWithTheVerbTheWindowStateAndAnOwnerForTheShellsOwnBox)
{
    // the shell would otherwise take its default verb (which may print), start the program
    // hidden, or fail without a word, or with a box that belongs to no window
    const HWND hOwner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    for (INT nShow : { SW_SHOW, SW_SHOWMAXIMIZED })
    {
        SCOPED_TRACE(nShow);
        CShellExecuteExRecorder shell;
        const HINSTANCE hStarted =
            ShellStart(hOwner, L"open", L"C:\\A\\REPORT~1.DOC", L"(parameters)", L"C:\\A", nShow, L".docx");
        ASSERT_EQ(shell.nCalls, 1);
        EXPECT_EQ(hStarted, reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42)));
        EXPECT_EQ(shell.cbSize, sizeof(SHELLEXECUTEINFOW));
        EXPECT_EQ(shell.fMask & SEE_MASK_CLASSNAME, static_cast<ULONG>(SEE_MASK_CLASSNAME));
        EXPECT_EQ(shell.fMask & SEE_MASK_FLAG_NO_UI, 0u) << "the shell would not say why nothing started";
        EXPECT_EQ(shell.hwnd, hOwner);
        EXPECT_EQ(shell.verb, L"open");
        EXPECT_EQ(shell.file, L"C:\\A\\REPORT~1.DOC");
        EXPECT_EQ(shell.parameters, L"(parameters)");
        EXPECT_EQ(shell.directory, L"C:\\A");
        EXPECT_EQ(shell.nShow, nShow);
        EXPECT_EQ(shell.cls, L".docx");
    }
}
