// An exception that a handler lets out: caught where Windows called into the program, reported
// once in a message box, and the windows go on as they were.
#include "framework/dialog.h"
#include "framework/menubutton.h"
#include "framework/msgbox.h"
#include "framework/msgloop.h"
#include "framework/redrawpause.h"
#include "framework/visualmanager.h"
#include "framework/winapp.h"
#include "tests/support/guitest.h"
#include "tests/support/testfiles.h"
#include "tests/support/throwcases.h"
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Ids of tests/framework/test_dialogs.rc.
const UINT kDlgPaneLike = 9101;
const int kIdButton = 1014;

// An ON_COMMAND id, so WM_COMMAND with this value, high word 0 and lParam 0 arrives as a menu
// command would and runs OnThrowCommand.
const UINT kCmdThrow = 40001;   // its handler runs the dialog's m_fnCommand
const UINT kCmdAnswer = 40002;  // its handler counts: the dialog still responds
const UINT kMsgThrowEarly = WM_APP + 1;   // PreTranslateMessage runs m_fnPreTranslate for it

// The handlers of CThrowingDlg go through here because calling an empty std::function throws
// std::bad_function_call. A hook that a test has not armed must do nothing, or it would put an
// exception of its own into the result.
void Run(const std::function<void()>& fn)
{
    if (fn)
        fn();
}

// A dialog whose handlers throw what the test gives them.
class CThrowingDlg : public CDialog
{
public:
    explicit CThrowingDlg(CWnd* pParent = nullptr) : CDialog(kDlgPaneLike, pParent) {}

    // All four start empty, and an armed one goes on throwing at each call until the test replaces
    // it or sets it to nullptr.
    std::function<void()> m_fnInit, m_fnPaint, m_fnCommand, m_fnPreTranslate;
    int m_nAnswered = 0;

    // A message loop calls this before the message is dispatched, so an exception from here leaves
    // through the loop and not through a window procedure. That is the path the kMsgThrowEarly
    // tests are about.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == kMsgThrowEarly)
            Run(m_fnPreTranslate);
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // The base class finishes its part first, so the hook throws from a dialog that is otherwise
    // set up. TRUE lets the system place the initial focus.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        Run(m_fnInit);
        return TRUE;
    }
    void OnThrowCommand() { Run(m_fnCommand); }
    void OnAnswer() { ++m_nAnswered; }
    void OnPaint()
    {
        // before BeginPaint: the window is still waiting for its paint
        Run(m_fnPaint);
        // Constructing CPaintDC calls BeginPaint, which empties the update region. The object has
        // to exist even though nothing is drawn with it: without it the window stays invalid and
        // WM_PAINT is produced again and again.
        CPaintDC dc(this);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingDlg, CDialog)
    ON_COMMAND(kCmdThrow, &CThrowingDlg::OnThrowCommand)
    ON_COMMAND(kCmdAnswer, &CThrowingDlg::OnAnswer)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A plain window whose procedure throws at one message, or whose object throws as it is attached.
class CThrowingWnd : public CWnd
{
public:
    // 0 is WM_NULL, which window creation does not send, so a case that leaves it at 0 does not
    // throw from WindowProc.
    UINT m_nThrowAt = 0;
    bool m_bThrowWhenAttached = false;

protected:
    void PreSubclassWindow() override
    {
        if (m_bThrowWhenAttached)
            throw std::bad_alloc();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nThrowAt)
            throw CInvalidArgException();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs at most n queued messages: a window that asks for its paint again and again would
// keep an unbounded pump going for ever.
int PumpAtMost(int n)
{
    MSG msg;
    int i = 0;
    // The count is tested before PeekMessageW, so on reaching n no further message is taken from
    // the queue and lost. A result below n means that the queue ran empty.
    for (; i < n && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        // TRUE means the message has been used up already; dispatching it as well would handle it
        // twice.
        if (!AfxPreTranslateMessage(&msg, nullptr))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        AfxDeleteTempWindows();
    }
    return i;
}

bool HasUpdateRegion(HWND hWnd)
{
    // FALSE for the last argument keeps the call from erasing the background, so asking leaves the
    // window's paint state as it was.
    return GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
}

class HandlerException : public testing::Test
{
protected:
    void TearDown() override
    {
        // Windows go while the dialog objects behind them still exist. The m_hWnd test passes over
        // a dialog that the test never created, or whose creation failed, and the bounded pump
        // then clears leftovers out of the queue for the next test.
        for (CWnd* p : { static_cast<CWnd*>(&m_dlg), static_cast<CWnd*>(&m_owner) })
            if (p->m_hWnd)
                p->DestroyWindow();
        PumpAtMost(200);
    }

    CThrowingDlg m_dlg;
    CThrowingDlg m_owner;
};

} // namespace

// One dialog goes through all the cases, so each case also depends on the dialog having survived
// the exceptions of the earlier ones.
TEST_F(HandlerException, IsReportedOnceWithItsOwnTextAndTheDialogGoesOn)
{
    ASSERT_TRUE(m_dlg.Create(kDlgPaneLike));
    for (const ThrowCase& c : ThrowCases())
    {
        SCOPED_TRACE(c.what);
        m_dlg.m_fnCommand = c.fnThrow;
        // The counter runs on from case to case, so it is compared with its value at the start of
        // this pass. The capture below is new in each pass and therefore holds this case's boxes
        // alone.
        const int nAnswered = m_dlg.m_nAnswered;
        CMessageBoxCapture boxes;
        EXPECT_EQ(m_dlg.SendMessage(WM_COMMAND, kCmdThrow), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ c.text });
        EXPECT_EQ(boxes.captions, std::vector<std::wstring>{ AfxGetAppName() });
        m_dlg.SendMessage(WM_COMMAND, kCmdAnswer);
        EXPECT_EQ(m_dlg.m_nAnswered, nAnswered + 1) << "the dialog answers the next message";
        // Checked again after the second message: an ordinary command must not report the earlier
        // exception a second time.
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
}

TEST_F(HandlerException, PaintThatThrowsIsNotAskedForAgain)
{
    ASSERT_TRUE(m_dlg.Create(kDlgPaneLike));
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Lets the first paint pass while m_fnPaint is still empty, so the boxes captured below come
    // from the Invalidate call and not from showing the dialog.
    PumpAtMost(200);
    m_dlg.m_fnPaint = [] { throw std::bad_alloc(); };
    CMessageBoxCapture boxes;
    m_dlg.Invalidate();
    // PeekMessageW makes a WM_PAINT whenever the queue is empty and a window is still invalid. A
    // paint left pending would therefore use up all 200 turns, while a lower count shows that the
    // region was cleared after the exception.
    EXPECT_LT(PumpAtMost(200), 200) << "the paint keeps coming back";
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"内存不足。" });
    EXPECT_FALSE(HasUpdateRegion(m_dlg.m_hWnd));

    // the next paint that is due runs the handler again, which now draws
    m_dlg.m_fnPaint = nullptr;
    m_dlg.Invalidate();
    PumpAtMost(200);
    EXPECT_FALSE(HasUpdateRegion(m_dlg.m_hWnd));
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(HandlerException, InACreationMessageTheCreationFails)
{
    struct Case
    {
        const char* what;
        UINT nThrowAt;
        bool bThrowWhenAttached;
    };
    // The third case gives message 0, so its exception comes from PreSubclassWindow and not from
    // WindowProc.
    const Case cases[] = {
        { "WM_NCCREATE", WM_NCCREATE, false },
        { "WM_CREATE", WM_CREATE, false },
        { "the object attached as the window is born", 0, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CThrowingWnd wnd;
        wnd.m_nThrowAt = c.nThrowAt;
        wnd.m_bThrowWhenAttached = c.bThrowWhenAttached;
        CMessageBoxCapture boxes;
        // CreateWindowExW knows nothing of wnd. The hook ties the object to the window while it is
        // being created, early enough for WindowProc to see WM_NCCREATE and WM_CREATE.
        AfxHookWindowCreate(&wnd);
        HWND hWnd = CreateWindowExW(0, L"Static", L"thrower", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    AfxGetInstanceHandle(), nullptr);
        // Ended straight after the creation, whether it worked or not, because wnd dies at the end
        // of this pass and a later creation must not find it.
        AfxUnhookWindowCreate();
        // Windows gives up a creation, and CreateWindowExW returns null, when WM_NCCREATE is
        // answered with 0 or WM_CREATE with -1. The exception has to be turned into such an
        // answer, and the object must not keep the dead handle.
        EXPECT_EQ(hWnd, nullptr);
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_EQ(boxes.texts.size(), 1u);
        if (hWnd)
            DestroyWindow(hWnd);
    }

    // a dialog's creation message is WM_INITDIALOG
    m_dlg.m_fnInit = [] { throw CInvalidArgException(); };
    // Declared after the loop, so it starts empty and sees the dialog's box alone.
    CMessageBoxCapture boxes;
    EXPECT_FALSE(m_dlg.Create(kDlgPaneLike));
    EXPECT_EQ(m_dlg.m_hWnd, nullptr);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"参数无效。" });
}

TEST_F(HandlerException, InAModalDialogTheLoopGoesOnAndTheOwnerIsEnabledAgain)
{
    ASSERT_TRUE(m_owner.Create(kDlgPaneLike));
    m_owner.ShowWindow(SW_SHOWNOACTIVATE);
    struct Case
    {
        const char* what;
        std::function<void(CThrowingDlg&)> arm;  // where the dialog will throw
        UINT nPost;                              // what the test posts to it inside the loop
        // -1 stands for a dialog that could not be created. The checks below also use it to tell
        // that no modal loop ran.
        INT_PTR nResult;
    };
    const Case cases[] = {
        { "a command handler", [](CThrowingDlg& d) { d.m_fnCommand = [] { throw std::bad_alloc(); }; }, WM_COMMAND, IDOK },
        { "PreTranslateMessage, called by the loop itself",
          [](CThrowingDlg& d) { d.m_fnPreTranslate = [] { throw std::bad_alloc(); }; }, kMsgThrowEarly, IDOK },
        { "OnInitDialog: no loop", [](CThrowingDlg& d) { d.m_fnInit = [] { throw std::bad_alloc(); }; }, 0, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each pass has a new dialog but the same owner, so an owner left disabled by one pass
        // would show in the next.
        CThrowingDlg dlg(&m_owner);
        c.arm(dlg);
        CMessageBoxCapture boxes;
        // 0 is neither IDOK, which is 1, nor -1, so a DoModal that never returned a value fails
        // every case.
        INT_PTR nResult = 0;
        bool bOwnerDisabled = false;
        // The first function blocks in DoModal and the second runs while the dialog's loop is
        // active. The result tells whether the second ran at all, which it must not when
        // OnInitDialog throws.
        bool bRan = WhileModal([&] { nResult = dlg.DoModal(); },
                               [&] {
                                   bOwnerDisabled = !m_owner.IsWindowEnabled();
                                   // Posted rather than sent, so that the dialog's own loop
                                   // fetches the message and passes it through
                                   // PreTranslateMessage. The command id goes along for
                                   // WM_COMMAND; kMsgThrowEarly needs no parameter.
                                   dlg.PostMessage(c.nPost, c.nPost == WM_COMMAND ? kCmdThrow : 0);
                                   dlg.PostMessage(WM_COMMAND, kCmdAnswer);
                                   // Posted messages keep their order: the throwing one, the
                                   // answer, then IDOK. The loop has to outlive the first to count
                                   // one answer and to end with IDOK.
                                   dlg.PostMessage(WM_COMMAND, IDOK);
                               });
        EXPECT_EQ(bRan, c.nResult != -1);
        EXPECT_EQ(nResult, c.nResult);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"内存不足。" });
        if (bRan)
        {
            EXPECT_TRUE(bOwnerDisabled) << "the dialog was modal";
            EXPECT_EQ(dlg.m_nAnswered, 1) << "the dialog answered after the exception";
        }
        EXPECT_TRUE(m_owner.IsWindowEnabled());
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(HandlerException, TheApplicationsLoopGoesOn)
{
    ASSERT_TRUE(m_dlg.Create(kDlgPaneLike));
    // Carries a path of its own, so the expected text shows that the box is filled from this
    // exception's data and not from a fixed sentence for its type.
    m_dlg.m_fnPreTranslate = [] { throw CFileException(CFileException::hardIO, ERROR_CRC, L"D:\\x.txt"); };
    CWinApp app;
    CMessageBoxCapture boxes;
    m_dlg.PostMessage(kMsgThrowEarly);
    m_dlg.PostMessage(WM_COMMAND, kCmdAnswer);
    // WM_QUIT is handed out after the posted messages, so Run deals with the throwing message and
    // the command first. Then it ends with the exit code 0 given here.
    PostQuitMessage(0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"操作文件D:\\x.txt时发生异常!" });
    EXPECT_EQ(m_dlg.m_nAnswered, 1);
}

namespace {
// The message box hook is a plain function pointer and cannot capture anything, so the dialog and
// the count reach it through these two variables.
CThrowingDlg* s_pNested = nullptr;
int s_nBoxes = 0;

// While its box shows, the program's windows go on handling messages; one of them throws.
int BoxThatRunsAThrowingHandler(HWND, LPCWSTR, LPCWSTR, UINT)
{
    ++s_nBoxes;
    // Sent, so the second exception happens while the first report is still inside this function.
    // If that one opened a box too, this function would call itself without end.
    s_pNested->SendMessage(WM_COMMAND, kCmdThrow);
    return IDOK;
}
} // namespace

TEST_F(HandlerException, WhileItsBoxShowsAnotherIsNotStacked)
{
    ASSERT_TRUE(m_dlg.Create(kDlgPaneLike));
    m_dlg.m_fnCommand = [] { throw std::bad_alloc(); };
    s_pNested = &m_dlg;
    s_nBoxes = 0;
    AFX_MSGBOX_HOOK old = AfxSetMessageBoxHook(BoxThatRunsAThrowingHandler);
    // The command throws and opens box 1; the command sent from inside the box throws again and
    // opens none, so the count stays at 1. The second send below starts with no box showing and
    // brings it to 2.
    m_dlg.SendMessage(WM_COMMAND, kCmdThrow);
    EXPECT_EQ(s_nBoxes, 1);
    // once the box is closed, the next exception has a box of its own
    m_dlg.SendMessage(WM_COMMAND, kCmdThrow);
    EXPECT_EQ(s_nBoxes, 2);
    AfxSetMessageBoxHook(old);
    s_pNested = nullptr;
}

namespace {

// A visual manager that cannot draw a button's face.
class CThrowingVisualManager : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CThrowingVisualManager)
public:
    // Does not call the base class, so each time the button draws its face the exception comes up
    // through the button's own drawing code.
    void OnDrawPushButtonFace(HWND, HDC, const CRect&, ButtonState) override { throw std::bad_alloc(); }
};
IMPLEMENT_DYNCREATE(CThrowingVisualManager, CMFCVisualManager)

class CBoundButtonDlg : public CDialog
{
public:
    CBoundButtonDlg() : CDialog(kDlgPaneLike) {}
    CMFCMenuButton m_btn;

protected:
    // Binds the control to m_btn when the dialog is created, which is the one difference from the
    // plain CDialog of the unbound case.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kIdButton, m_btn); }
};

} // namespace

TEST(MenuButtonException, DrawingThatThrowsIsReportedAndNotAskedForAgain)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CThrowingVisualManager));
    // a button that no object has bound is drawn by the class's own procedure
    CDialog unbound(kDlgPaneLike);
    CBoundButtonDlg bound;
    struct Case
    {
        const char* what;
        CDialog* pDlg;
    };
    for (const Case& c : { Case{ "unbound", &unbound }, Case{ "bound", &bound } })
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.pDlg->Create(kDlgPaneLike));
        c.pDlg->ShowWindow(SW_SHOWNOACTIVATE);
        // The raw handle serves both cases, since the unbound button has no object to ask.
        HWND hButton = ::GetDlgItem(c.pDlg->m_hWnd, kIdButton);
        CMessageBoxCapture boxes;
        PumpAtMost(200);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{ L"内存不足。" }) << "the first paint";
        // Asked of the button and not of the dialog, because the button is the window whose paint
        // threw.
        EXPECT_FALSE(HasUpdateRegion(hButton));

        // A memory DC is enough: the manager throws before anything is drawn, so no bitmap has to
        // be selected into it.
        HDC hDC = CreateCompatibleDC(nullptr);
        ::SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        DeleteDC(hDC);
        // WM_PRINTCLIENT is a request of its own and has nothing to do with the update region, so
        // it runs the drawing once more: one box from the paint and one from the print.
        EXPECT_EQ(boxes.texts.size(), 2u) << "a print";
        c.pDlg->DestroyWindow();
        PumpAtMost(200);
    }
    CMFCVisualManager::SetDefaultManager(nullptr);
}

TEST(RedrawPause, RedrawingComesBackHoweverTheChangesEndAndAHiddenWindowStaysHidden)
{
    // windows whose redrawing the system's own handling switches, through their WS_VISIBLE style
    HWND hShown = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND hHidden = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                   nullptr);
    ASSERT_NE(hShown, nullptr);
    ASSERT_NE(hHidden, nullptr);
    CWnd shown, hidden;
    shown.Attach(hShown);
    hidden.Attach(hHidden);
    try
    {
        // Both pauses are destroyed as the stack unwinds, before the catch block is entered, so
        // redrawing must be back without a call in the handler.
        CRedrawPause pauseShown(shown);
        // The system's handling of WM_SETREDRAW with TRUE sets WS_VISIBLE. Sending it without
        // regard to the earlier state would make this hidden window appear, so the pause has to
        // respect that the window was hidden.
        CRedrawPause pauseHidden(hidden);
        // redrawing off is the style without WS_VISIBLE
        EXPECT_FALSE(IsWindowVisible(hShown));
        throw std::bad_alloc();
    }
    catch (const std::bad_alloc&)
    {
    }
    EXPECT_TRUE(IsWindowVisible(hShown)) << "redrawing is on again after an exception";
    EXPECT_FALSE(IsWindowVisible(hHidden)) << "a hidden window is not shown";
    // The objects give up their handles first, which leaves the two DestroyWindow calls below as
    // the single owner of each window's end.
    shown.Detach();
    hidden.Detach();
    DestroyWindow(hShown);
    DestroyWindow(hHidden);
}
