#include "framework/msgbox.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

namespace {

// A message box that no test waits for: the framework reports an exception of a handler in one.
int UnexpectedBox(LPCWSTR text, LPCWSTR, UINT)
{
    ADD_FAILURE() << "message box: " << ToUtf8(text);
    return IDOK;
}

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
    return RUN_ALL_TESTS();
}
