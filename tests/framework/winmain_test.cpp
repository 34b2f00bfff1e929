// The program's start: where libraries may come from, and an exception before any window.
#include "framework/winapp.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <functional>
#include <new>

namespace {

// An application object whose start runs the test's own steps.
class CTestApp : public CWinApp
{
public:
    explicit CTestApp(std::function<BOOL()> start) : m_start(std::move(start)) {}
    BOOL InitInstance() override { return m_start(); }
    int ExitInstance() override { return 7; }

private:
    std::function<BOOL()> m_start;
};

} // namespace

TEST(WinMain, LibrariesComeFromTheSystemFolderBeforeTheApplicationStarts)
{
    // built beside the test programs (tests/core/planted_library.cpp): loading it by name
    // finds it there, as long as the search is not limited
    const wchar_t kPlanted[] = L"tarnel_planted.dll";
    HMODULE hBefore = LoadLibraryW(kPlanted);
    ASSERT_NE(hBefore, nullptr) << "the planted library was not built beside the test program";
    ASSERT_TRUE(FreeLibrary(hBefore));

    bool bStarted = false;
    HMODULE hDuringStart = nullptr;
    CTestApp app([&] {
        bStarted = true;
        hDuringStart = LoadLibraryW(kPlanted);
        return FALSE;
    });
    EXPECT_EQ(AfxWinMain(GetModuleHandleW(nullptr)), 7) << "a start that returns FALSE ends with ExitInstance";
    EXPECT_TRUE(bStarted);
    EXPECT_EQ(hDuringStart, nullptr) << "a library beside the program was loaded by name";
    if (hDuringStart)
        FreeLibrary(hDuringStart);
}

TEST(WinMain, AnExceptionAsTheProgramStartsIsReportedAndEndsIt)
{
    struct
    {
        const char* what;
        std::function<void()> raise;
        const wchar_t* text;
    } const cases[] = {
        { "out of memory", [] { throw std::bad_alloc(); }, L"内存不足。" },
        { "anything else", [] { throw 42; }, L"程序内部错误。" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMessageBoxCapture boxes;
        CTestApp app([&]() -> BOOL {
            c.raise();
            return TRUE;
        });
        int nExit = 0;
        EXPECT_NO_THROW(nExit = AfxWinMain(GetModuleHandleW(nullptr)));
        EXPECT_EQ(nExit, -1);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ c.text });
    }
}
