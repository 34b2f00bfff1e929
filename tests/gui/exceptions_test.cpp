// An exception in one of the program's handlers: reported once, and the program goes on with
// its windows as they were.
#include "tests/gui/panefixture.h"
#include "res/resource.h"
#include "tests/support/guitest.h"
#include "tests/support/throwcases.h"
#include <algorithm>

namespace {

// Both tests make the shell call throw through the recorder's onCall hook, issue the menu command
// that reaches it, and compare the message boxes captured with the text expected. The first goes
// through the list's context menu, once for each kind of exception; the second posts the command
// while a modal box runs its own loop. Each then clears the hook and searches, to show that later
// messages are still handled.
const int kNotepad = 1;

using ProgramException = PaneTest;

std::vector<std::wstring> Sorted(std::vector<std::wstring> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST_F(ProgramException, InAnActionIsReportedOnceAndTheNextSearchWorks)
{
    File(L"a.txt", "text");
    File(L"b.log");
    Open();
    const std::wstring root = dir.Path().Str();
    for (const ThrowCase& c : ThrowCases())
    {
        SCOPED_TRACE(c.what);
        Search(L"", L"a", 0);
        ASSERT_EQ(ListLines(), std::vector<std::wstring>{ L"a.txt ==> " + root });

        // starting Notepad fails with the exception
        CShellRecorder shell;
        shell.onCall = c.fnThrow;
        CMessageBoxCapture boxes;
        ChooseFromContextMenu(0, kNotepad);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ c.text });
        EXPECT_TRUE(shell.calls.empty());

        // and the dialog goes on: the action again, then a search
        shell.onCall = nullptr;
        ChooseFromContextMenu(0, kNotepad);
        EXPECT_EQ(shell.calls.size(), 1u);
        Search(L"", L".", 0);
        EXPECT_EQ(Sorted(ListLines()), Sorted({ L"a.txt ==> " + root, L"b.log ==> " + root }));
        // The same capture has run since before the failure, so a count of 1 means neither the
        // repeated action nor the search added a box.
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
}

TEST_F(ProgramException, DuringTheAboutBoxLeavesTheMainWindowEnabledAfterIt)
{
    File(L"a.txt", "text");
    Open();
    SelectFolder(L"");
    m_pViews->m_listResults.SetCurSel(0);
    CShellRecorder shell;
    shell.onCall = [] { throw std::bad_alloc(); };
    CMessageBoxCapture boxes;
    bool bMainDisabled = false;
    HWND hAbout = nullptr;
    // SendMessage returns only once the box has closed, so its handle and the main window's
    // disabled state are taken in the second lambda.
    bool bRan = WhileModal([&] { dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX); },
                           [&] {
                               hAbout = FindThreadWindow(L"关于 tarnel");
                               bMainDisabled = !dlg.IsWindowEnabled();
                               // handled inside the About box's loop, which goes on
                               m_pViews->PostMessage(WM_COMMAND, ID_OPEN_NOTEPAD);
                               ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
                           });
    EXPECT_TRUE(bRan);
    EXPECT_NE(hAbout, nullptr);
    EXPECT_TRUE(bMainDisabled) << "the About box is modal";
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"内存不足。" });
    EXPECT_FALSE(IsWindow(hAbout)) << "the About box closed on its button";
    EXPECT_TRUE(dlg.IsWindowEnabled());

    shell.onCall = nullptr;
    Search(L"", L"a", 0);
    EXPECT_EQ(ListLines(), std::vector<std::wstring>{ L"a.txt ==> " + std::wstring(dir.Path().Str()) });
}
