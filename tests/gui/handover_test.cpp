// The path handed to other programs for a listed file: the file's own when Win32 leaves it as it
// is, else its short form when that reaches the very same file, else none. (Names that only the
// Unix side can make are in tests/faults/names_test.cpp.)
#include "panes/handoverpath.h"
#include "framework/extendedpath.h"
#include "tests/gui/panefixture.h"
#include "tests/support/underwine.h"
#include <cwchar>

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

TEST_F(HandoverPathTest, TheShellIsHandedAShortFormOnlyWithTheFilesOwnExtension)
{
    // a short form of the far file's whole path, as a name of it near the top, by another link
    struct Case
    {
        LPCWSTR shortName;
        bool bForShell;  // the shell may be handed it: it chooses the program by this extension
    };
    const Case cases[] = {
        { L"FARAWA~1.TXT", true },
        { L"FARAWA~2.HTA", false },
        { L"FARAWA~3.TX", false },
        { L"FARAWA~4", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.shortName)));
        const CString strLink = m_dir / c.shortName;
        ASSERT_TRUE(CreateHardLinkW(strLink, ToExtendedPath(m_strFar), nullptr)) << GetLastError();
        // the same answer for the folder: the folder's short form and the file's own name reach nothing
        CShortNameAnswer answer(L"\\\\?\\" + strLink.Str());
        CString strHanded;
        EXPECT_TRUE(GetHandoverPath(m_strFar, strHanded)) << "Notepad and Explorer open the path itself";
        EXPECT_EQ(strHanded.Str(), strLink.Str());
        strHanded = L"(unchanged)";
        EXPECT_EQ(GetHandoverPath(m_strFar, strHanded, true), c.bForShell);
        EXPECT_EQ(strHanded.Str(), c.bForShell ? strLink.Str() : L"(unchanged)");
        DeleteFileW(strLink);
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path) + L" | " + c.other));
        EXPECT_EQ(HasSameExtension(c.path, c.other), c.bSame);
        EXPECT_EQ(HasSameExtension(c.other, c.path), c.bSame);
    }
}

TEST(HandoverPath, ANetworkPathThatWin32KeepsIsHandedAsItIs)
{
    // the path alone decides: no short form is asked for, and no share is reached
    CLongNamesOnly longNames;
    for (LPCWSTR path : { L"\\\\server\\share\\notes.txt", L"\\\\server\\share\\dir\\report final.docx" })
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        for (bool bForShell : { false, true })
        {
            CString strHanded;
            EXPECT_TRUE(GetHandoverPath(path, strHanded, bForShell));
            EXPECT_EQ(strHanded, path);
        }
    }
    EXPECT_EQ(longNames.nCalls, 0);
}
