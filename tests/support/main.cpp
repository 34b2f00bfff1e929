#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

namespace {

// ctest shows a test that ends with this code as skipped (SKIP_RETURN_CODE in tests/CMakeLists.txt)
const int kSkippedExitCode = 77;

} // namespace

int main(int argc, char** argv)
{
    // A crash must fail the test run, not wait for someone to close a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // as the program does first: the tree and the other common controls
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    int result = RUN_ALL_TESTS();
    // a run that failed nothing but skipped something does not pass silently
    if (result == 0 && tests.skipped_test_count() > 0)
        return kSkippedExitCode;
    return result;
}
