#include "framework/msgbox.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>

namespace {

// A message box that no test waits for: the framework reports an exception of a handler in one.
int UnexpectedBox(HWND, LPCWSTR text, LPCWSTR, UINT)
{
    ADD_FAILURE() << "message box: " << ToUtf8(text);
    return IDOK;
}

// A fatal assertion returns from the function it is in: in a helper or a lambda it would let the
// test go on. Thrown as gtest's own exception for it, it ends the whole test; gtest counts it as
// the failure already reported.
class CFatalFailureEndsTheTest : public testing::EmptyTestEventListener
{
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.fatally_failed())
            throw testing::AssertionException(result);
    }
};

// ctest shows a test that ends with this code as skipped (SKIP_RETURN_CODE in tests/CMakeLists.txt)
const int kSkippedExitCode = 77;

} // namespace

int main(int argc, char** argv)
{
    // A crash must fail the test run, not wait for someone to close a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // and so must a message box, unless the test captures it
    AfxSetMessageBoxHook(UnexpectedBox);
    // as the program does first: the tree and the other common controls
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    // last, so that the printers have shown the failure before it is thrown
    tests.listeners().Append(new CFatalFailureEndsTheTest);
    int result = RUN_ALL_TESTS();
    // a filter that matches no test (a test renamed, a suite left empty) tests nothing: that fails
    if (result == 0 && tests.test_to_run_count() == 0)
    {
        std::printf("no test matches the filter \"%s\": nothing was tested\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    // a run that failed nothing but skipped something does not pass silently
    if (result == 0 && tests.skipped_test_count() > 0)
        return kSkippedExitCode;
    return result;
}
