/*
 * Drives a menu button inside dialogs made from resource templates, with mouse, key and property
 * messages, and checks its clicks, menus, looks and pixels. The fixture creates the dialog, which
 * binds the button, and then hands it a popup menu; the dialog records what the button reports and
 * types keys into a menu that opens. Drawing is watched through a recording visual manager, which
 * is state of the whole process, so it is set before the button draws and reset when the test
 * ends. The parameterized cases carry a name that becomes part of the test's name and of failure
 * messages.
 */
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/menubutton.h"
#include "framework/msgloop.h"
#include "framework/visualmanager.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Ids of tests/framework/test_dialogs.rc.
const UINT kDlgPaneLike = 9101;     // the panes' properties: DefaultClick TRUE, the rest FALSE
const UINT kDlgInverted = 9103;     // every property the other way round
const UINT kDlgPartial = 9105;      // data for DefaultClick only
const UINT kMenu = 9102;
const int kIdButton = 1014;
const int kIdEdit = 1006;
const int kCmdFirst = 32771;
const int kCmdSecond = 32772;

// A visual manager that remembers what the button asked it to draw last.
class CRecordingVisualManager : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CRecordingVisualManager)
public:
    // Counts over the manager's whole life, while the other members are overwritten by the next
    // draw.
    int m_nFaces = 0;
    ButtonState m_state = stateNormal;
    std::wstring m_strText;
    CRect m_rcFace, m_rcText, m_rcArrow;
    BOOL m_bRightArrow = FALSE;
    bool m_bFocusRect = false;

    void OnDrawPushButtonFace(HWND hWnd, HDC hDC, const CRect& rect, ButtonState state) override
    {
        ++m_nFaces;
        m_state = state;
        m_rcFace = rect;
        // Cleared with each face and set again in OnDrawFocusRect, so the flag describes the
        // latest draw and not an earlier one. This relies on the face being drawn before the focus
        // rectangle.
        m_bFocusRect = false;
        // The overrides record first and then pass the call on, so the button still gets its
        // normal picture.
        CMFCVisualManager::OnDrawPushButtonFace(hWnd, hDC, rect, state);
    }
    void OnDrawPushButtonText(HWND hWnd, HDC hDC, const CRect& rect, LPCWSTR lpszText, ButtonState state) override
    {
        // Copies the characters, so the text can be compared after the caller's buffer is gone. A
        // null lpszText is not allowed here.
        m_strText = lpszText;
        m_rcText = rect;
        CMFCVisualManager::OnDrawPushButtonText(hWnd, hDC, rect, lpszText, state);
    }
    void OnDrawMenuArrow(HDC hDC, const CRect& rect, BOOL bRight, ButtonState state) override
    {
        m_rcArrow = rect;
        m_bRightArrow = bRight;
        CMFCVisualManager::OnDrawMenuArrow(hDC, rect, bRight, state);
    }
    void OnDrawFocusRect(HWND hWnd, HDC hDC, const CRect& rect) override
    {
        m_bFocusRect = true;
        CMFCVisualManager::OnDrawFocusRect(hWnd, hDC, rect);
    }
};
// Supplies the runtime class through which SetDefaultManager is told what to create.
IMPLEMENT_DYNCREATE(CRecordingVisualManager, CMFCVisualManager)

// Creatable, but no visual manager.
class CNotAManager : public CObject
{
    DECLARE_DYNCREATE(CNotAManager)
};
// Being creatable matters: an object of this class could be made, so refusing it as a manager has
// to rest on its type and not on a failed creation.
IMPLEMENT_DYNCREATE(CNotAManager, CObject)

// Makes the recording manager the process's manager for one test.
class CRecordingScope
{
public:
    CRecordingScope() { CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CRecordingVisualManager)); }
    // Runs also when an ASSERT leaves the test early, so the recording manager does not reach the
    // next test.
    ~CRecordingScope() { CMFCVisualManager::SetDefaultManager(nullptr); }
    // A copy's destructor would reset the process's manager while the first scope was still in
    // use.
    CRecordingScope(const CRecordingScope&) = delete;
    CRecordingScope& operator=(const CRecordingScope&) = delete;
    // Asks for the current instance at each use and keeps no pointer. The cast is valid as long as
    // no other manager has been set inside the scope.
    CRecordingVisualManager* operator->() const
    {
        return static_cast<CRecordingVisualManager*>(CMFCVisualManager::GetInstance());
    }
};

// The dialog around the button. It records the button's clicks and drives the menus that
// open: when a menu's loop goes idle it posts the queued keys to the menu.
class CMenuButtonDlg : public CDialog
{
public:
    explicit CMenuButtonDlg(UINT nIDTemplate) : CDialog(nIDTemplate) {}

    CMFCMenuButton m_btn;
    // The value is read while the notification is being handled, since a later action on the
    // button may change it.
    std::vector<int> m_clicks;          // the button's m_nMenuResult at each BN_CLICKED
    std::vector<UINT> m_dialogCommands; // IDOK and IDCANCEL, as the dialog keys give them
    std::vector<WPARAM> m_menuKeys;     // keys for the next menu; Escape when none are queued
    int m_nMenusOpened = 0;             // Wine's menu loop goes idle once per menu
    CRect m_rcMenu;                     // where the last menu opened, in screen coordinates
    CMFCVisualManager::ButtonState m_stateWhileOpen = CMFCVisualManager::stateNormal;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kIdButton, m_btn); }

    // WM_COMMAND ends here with 0 and never reaches CDialog, so IDOK and IDCANCEL are noted
    // without closing the dialog and the test can still look at its windows.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
        {
            // The id, the notification code and the handle must all fit, so a command that merely
            // shares the button's id is not counted as a click.
            if (LOWORD(wParam) == kIdButton && HIWORD(wParam) == BN_CLICKED &&
                reinterpret_cast<HWND>(lParam) == m_btn.m_hWnd)
                m_clicks.push_back(m_btn.m_nMenuResult);
            else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                m_dialogCommands.push_back(LOWORD(wParam));
            return 0;
        }
        // The system sends this to the menu's owner when the menu loop has run out of messages,
        // with the menu's window in lParam. That is the moment when the menu is open and a test
        // can act, though the call that opened it has not returned.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU)
            OnMenuIdle(reinterpret_cast<HWND>(lParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    void OnMenuIdle(HWND hMenuWnd)
    {
        ++m_nMenusOpened;
        ::GetWindowRect(hMenuWnd, m_rcMenu);
        // Taken now because the look while the menu is open is gone by the time the click returns
        // to the test.
        m_stateWhileOpen = FaceStateNow();
        std::vector<WPARAM> keys;
        // The swap empties m_menuKeys, so the keys serve one menu; a second menu opened by mistake
        // gets Escape.
        keys.swap(m_menuKeys);
        // a menu that nobody expected must still close, or the test would hang
        if (keys.empty())
            keys.push_back(VK_ESCAPE);
        // Posted, so the menu's own loop reads them in order once this handler has returned. The 1
        // in lParam is a repeat count of one.
        for (WPARAM key : keys)
            ::PostMessageW(hMenuWnd, WM_KEYDOWN, key, 1);
    }

    // Makes the button draw itself at once into a scratch DC and reads the state that the
    // recording manager noted on the way. With another manager in place the cast gives null and
    // the answer is stateNormal, so m_stateWhileOpen has meaning only inside a CRecordingScope.
    CMFCVisualManager::ButtonState FaceStateNow()
    {
        auto pManager = dynamic_cast<CRecordingVisualManager*>(CMFCVisualManager::GetInstance());
        if (!pManager)
            return CMFCVisualManager::stateNormal;
        HDC hDC = CreateCompatibleDC(nullptr);
        m_btn.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        DeleteDC(hDC);
        return pManager->m_state;
    }
};

// Runs the queued messages as the dialog's own loop does: through the dialog keys first.
void PumpDialogMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // The dialog keys are handled in this call. A message it has used must not be dispatched
        // too, or a Tab or Enter would act twice.
        if (!AfxPreTranslateMessage(&msg, nullptr))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        AfxDeleteTempWindows();
    }
}

// Failures and test names show a case's name instead of its bytes.
template <class T>
auto operator<<(std::ostream& os, const T& c) -> decltype(c.name, os)
{
    // The comma in decltype(c.name, os) makes the overload vanish for types without a name member
    // and yields the type of os for the others. The name itself is a const char*, which has no
    // such member, so this line uses the standard operator and does not call itself.
    return os << c.name;
}

// Handed to INSTANTIATE_TEST_SUITE_P as the name generator. GoogleTest wants these names unique
// within a suite and made of letters, digits and underscores, so the case names contain no spaces.
template <class T>
std::string CaseName(const testing::TestParamInfo<T>& info)
{
    return info.param.name;
}

LPARAM PointParam(CPoint pt)
{
    // Each coordinate is cut to 16 bits, which keeps small negative values: -10 becomes 0xFFF6 and
    // is -10 again when read back as a signed 16-bit number. The tests that leave the button on
    // the left or above depend on that.
    return MAKELPARAM(pt.x, pt.y);
}

// Mouse messages in the button's client coordinates, as the system sends them.
void Press(CWnd& btn, CPoint pt)
{
    btn.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(pt));
}

void Release(CWnd& btn, CPoint pt)
{
    // wParam is 0 because the left button is no longer down when this message arrives.
    btn.SendMessage(WM_LBUTTONUP, 0, PointParam(pt));
}

// Both messages are sent, so if a menu opens its whole loop runs inside this call. The dialog's
// records are complete when Click returns.
void Click(CWnd& btn, CPoint pt)
{
    Press(btn, pt);
    Release(btn, pt);
}

// A 32-bit top-down bitmap's pixels as 0x00RRGGBB.
struct CPixels
{
    int cx = 0;
    std::vector<DWORD> bits;
    // Rows of 32-bit pixels have no padding, so with cx 80 the pixel (3, 2) is entry 2 * 80 + 3 =
    // 163. The mask drops the top byte, which carries no colour. The caller keeps x and y inside
    // the bitmap.
    DWORD At(int x, int y) const { return bits[y * cx + x] & 0xFFFFFF; }
};

class MenuButtonTest : public testing::Test
{
protected:
    // Returns void because the ASSERT macros can be used only in functions that return nothing.
    void Open(UINT nIDTemplate)
    {
        m_pDlg.reset(new CMenuButtonDlg(nIDTemplate));
        // Create runs the data exchange that binds m_btn, so when Open returns the button has its
        // window and its template properties.
        ASSERT_TRUE(m_pDlg->Create(nIDTemplate));
        ASSERT_TRUE(m_menu.LoadMenu(kMenu));
        // A popup is needed, not the menu bar that holds it. The handle still belongs to m_menu,
        // which therefore has to live as long as the button may use it.
        Button().m_hMenu = ::GetSubMenu(m_menu, 0);
    }

    void TearDown() override
    {
        // Null when the test failed before Open made a dialog. The pump comes after the window is
        // gone and clears the queue for the next test.
        if (m_pDlg)
            m_pDlg->DestroyWindow();
        PumpDialogMessages();
    }

    CMFCMenuButton& Button() { return m_pDlg->m_btn; }
    CMenuButtonDlg& Dlg() { return *m_pDlg; }

    CRect Client()
    {
        CRect rc;
        Button().GetClientRect(rc);
        return rc;
    }
    // A quarter of the width keeps the point well away from the arrow zone at the right edge, and
    // half the height keeps it off the frame.
    CPoint FacePoint() { return CPoint(Client().Width() / 4, Client().Height() / 2); }
    CPoint ArrowPoint()
    {
        // Half a zone back from the right edge: with a zone of 17 and a client width of 100 this
        // is 100 - 8 = 92, in the middle of columns 83 to 99.
        return CPoint(Client().right - CMFCMenuButton::GetArrowZoneWidth() / 2, Client().Height() / 2);
    }

    void ShowDialog()
    {
        // Shows and activates the dialog, which the tests need before they can give the button the
        // keyboard focus. The pump then settles the messages this causes.
        Dlg().ShowWindow(SW_SHOWNORMAL);
        PumpDialogMessages();
    }

    // The button as it draws itself over a background of one colour.
    CPixels Render(DWORD background)
    {
        CRect rc = Client();
        CPixels pixels;
        pixels.cx = rc.Width();
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = rc.Width();
        // A negative height makes the bitmap top-down, so the first row in memory is y = 0, as
        // CPixels::At expects.
        bi.bmiHeader.biHeight = -rc.Height();
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hDC = CreateCompatibleDC(nullptr);
        HBITMAP hBmp = CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = SelectObject(hDC, hBmp);
        DWORD* p = static_cast<DWORD*>(pBits);
        // Fills the whole bitmap first, so a pixel the button leaves alone can be recognised by
        // its colour.
        std::fill(p, p + rc.Width() * rc.Height(), background);
        // WM_PRINTCLIENT draws into the given DC at once, so this also works for a dialog that was
        // never shown.
        Button().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        // GDI may still hold drawing calls in a batch. Without the flush the memory could be read
        // before they have reached it.
        GdiFlush();
        // A copy, because the bitmap's memory goes away with DeleteObject below.
        pixels.bits.assign(p, p + rc.Width() * rc.Height());
        // The bitmap has to leave the DC before it is deleted; GDI does not delete one that is
        // still selected.
        SelectObject(hDC, hOld);
        DeleteObject(hBmp);
        DeleteDC(hDC);
        return pixels;
    }

    // Declared before m_pDlg and so destroyed after it: the button's m_hMenu is a part of this
    // menu.
    CMenu m_menu;
    std::unique_ptr<CMenuButtonDlg> m_pDlg;
};

// --- properties from the template ---

struct PropertiesCase
{
    const char* name;
    UINT nTemplate;
    // In the order of the aggregate values below; the Inverted case is the exact opposite of
    // PaneLike in all five.
    BOOL bOSMenu, bRightArrow, bStayPressed, bDefaultClick, bAutosize;
};

class MenuButtonPropertiesTest : public MenuButtonTest, public testing::WithParamInterface<PropertiesCase>
{
};

TEST_P(MenuButtonPropertiesTest, MembersFollowTheTemplateOnceBound)
{
    const PropertiesCase& c = GetParam();
    Open(c.nTemplate);
    EXPECT_EQ(Button().m_bOSMenu, c.bOSMenu);
    EXPECT_EQ(Button().m_bRightArrow, c.bRightArrow);
    EXPECT_EQ(Button().m_bStayPressed, c.bStayPressed);
    EXPECT_EQ(Button().m_bDefaultClick, c.bDefaultClick);
    EXPECT_EQ(Button().m_bAutosize, c.bAutosize);
}

// 9105 gives DefaultClick only: the rest are the object's defaults (OSMenu TRUE, the others FALSE).
INSTANTIATE_TEST_SUITE_P(Templates, MenuButtonPropertiesTest,
                         testing::Values(PropertiesCase{ "PaneLike", kDlgPaneLike, FALSE, FALSE, FALSE, TRUE, FALSE },
                                         PropertiesCase{ "Inverted", kDlgInverted, TRUE, TRUE, TRUE, FALSE, TRUE },
                                         PropertiesCase{ "Partial", kDlgPartial, TRUE, FALSE, FALSE, TRUE, FALSE }),
                         CaseName<PropertiesCase>);

TEST_F(MenuButtonTest, PropertiesSentAfterBindingReachTheMembers)
{
    Open(kDlgPaneLike);
    // The template starts the button with RightArrow FALSE and DefaultClick TRUE, so both entries
    // change a value and neither check can pass by default. OSMenu is left out on purpose.
    const char data[] = "<MFCMenuButton_RightArrow>TRUE</MFCMenuButton_RightArrow>"
                        "<MFCMenuButton_DefaultClick>FALSE</MFCMenuButton_DefaultClick>";
    Button().SendMessage(WM_AFX_INITCTRL, 0, reinterpret_cast<LPARAM>(data));
    EXPECT_TRUE(Button().m_bRightArrow);
    EXPECT_FALSE(Button().m_bDefaultClick);
    EXPECT_FALSE(Button().m_bOSMenu) << "a property the data leaves out keeps its value";
}

TEST_F(MenuButtonTest, ProgramSettingsAfterBindingStand)
{
    Open(kDlgPaneLike);
    Button().m_bDefaultClick = FALSE;
    // A message that asks for nothing still passes through the button's procedure. If the
    // template's data were applied again there, DefaultClick would go back to TRUE.
    Button().SendMessage(WM_NULL);
    EXPECT_FALSE(Button().m_bDefaultClick);
}

TEST_F(MenuButtonTest, TakesTheDialogFont)
{
    Open(kDlgPaneLike);
    HFONT hFont = reinterpret_cast<HFONT>(Button().SendMessage(WM_GETFONT));
    // Checked first, since two missing fonts would compare equal below.
    EXPECT_NE(hFont, nullptr);
    EXPECT_EQ(hFont, reinterpret_cast<HFONT>(Dlg().SendMessage(WM_GETFONT)));
}

// --- the mouse ---

TEST_F(MenuButtonTest, ClickOnFaceSendsOneClickWithResultZero)
{
    Open(kDlgPaneLike);
    // Starts with a menu result left over, so the 0 recorded with the click shows that a face
    // click clears it before the dialog is told.
    Button().m_nMenuResult = kCmdSecond;
    Click(Button(), FacePoint());
    EXPECT_EQ(Dlg().m_clicks, std::vector<int>{ 0 });
    EXPECT_EQ(Dlg().m_nMenusOpened, 0);
    // The press takes the mouse capture; if it were kept, later mouse input in the thread would
    // still go to this button.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MenuButtonTest, BmClickIsAClickOnTheFace)
{
    Open(kDlgPaneLike);
    Button().m_nMenuResult = kCmdSecond;
    // Carries no position, so the button itself has to treat it as a click on the face and not on
    // the arrow.
    Button().SendMessage(BM_CLICK);
    EXPECT_EQ(Dlg().m_clicks, std::vector<int>{ 0 });
    EXPECT_EQ(Dlg().m_nMenusOpened, 0);
}

// Where the left button goes up after going down on the face; x from the right edge.
struct ReleaseCase
{
    const char* name;
    int xFromRight;             // where the button goes up, from the client's right edge
    int yOffset;                // added to the middle of the height
    bool bClick;
};

class MenuButtonReleaseTest : public MenuButtonTest, public testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(MenuButtonReleaseTest, OnlyAReleaseOnTheFaceClicks)
{
    const ReleaseCase& c = GetParam();
    Open(kDlgPaneLike);
    Press(Button(), FacePoint());
    // With a zone of 17, LastFaceColumn releases at right - 18 and FirstArrowColumn at right - 17,
    // one pixel apart on either side of the border. RightOfTheButton has -5 and so lies 5 pixels
    // beyond the edge.
    CPoint pt(Client().right - c.xFromRight, Client().Height() / 2 + c.yOffset);
    Button().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(pt));
    Release(Button(), pt);
    EXPECT_EQ(Dlg().m_clicks.size(), c.bClick ? 1u : 0u);
    // Holds for the release over the arrow too: the press went down on the face, and ending it on
    // the arrow must not open the menu.
    EXPECT_EQ(Dlg().m_nMenusOpened, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Points, MenuButtonReleaseTest,
    testing::Values(ReleaseCase{ "LastFaceColumn", CMFCMenuButton::GetArrowZoneWidth() + 1, 0, true },
                    ReleaseCase{ "FirstArrowColumn", CMFCMenuButton::GetArrowZoneWidth(), 0, false },
                    ReleaseCase{ "RightOfTheButton", -5, 0, false },
                    ReleaseCase{ "BelowTheButton", CMFCMenuButton::GetArrowZoneWidth() + 5, 100, false }),
    CaseName<ReleaseCase>);

TEST_F(MenuButtonTest, MovingBackOntoTheFaceBeforeReleaseClicks)
{
    Open(kDlgPaneLike);
    Press(Button(), FacePoint());
    // Leaves the button up and to the left. The click must be suspended here and not given up,
    // since the pointer comes back before the release.
    Button().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(CPoint(-10, -10)));
    Button().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(FacePoint()));
    Release(Button(), FacePoint());
    EXPECT_EQ(Dlg().m_clicks, std::vector<int>{ 0 });
}

TEST_F(MenuButtonTest, LosingTheCaptureCancelsTheClick)
{
    Open(kDlgPaneLike);
    Press(Button(), FacePoint());
    // Shows that there is a capture to lose. ReleaseCapture then tells the button with
    // WM_CAPTURECHANGED, and the release that follows, though on the face, finds no press to
    // complete.
    EXPECT_EQ(::GetCapture(), Button().m_hWnd);
    ::ReleaseCapture();
    Release(Button(), FacePoint());
    EXPECT_TRUE(Dlg().m_clicks.empty());
}

// The column where the arrow zone starts, and the one just left of it.
TEST_F(MenuButtonTest, ArrowZoneStartsWhereTheFaceEnds)
{
    Open(kDlgPaneLike);
    // The first column of the zone. The click there opens one menu, closed by Escape with no click
    // recorded; the click one column to the left adds the single 0 and leaves the menu count at 1.
    int xZone = Client().right - CMFCMenuButton::GetArrowZoneWidth();
    Click(Button(), CPoint(xZone, Client().Height() / 2));
    EXPECT_EQ(Dlg().m_nMenusOpened, 1);
    Click(Button(), CPoint(xZone - 1, Client().Height() / 2));
    EXPECT_EQ(Dlg().m_nMenusOpened, 1);
    EXPECT_EQ(Dlg().m_clicks, std::vector<int>{ 0 });
}

// --- the menu ---

struct MenuCase
{
    const char* name;
    std::vector<WPARAM> keys;   // typed into the open menu
    std::vector<int> clicks;    // what the dialog hears, with m_nMenuResult at that moment
    int nResultAfter;           // m_nMenuResult afterwards; it starts at -1
};

// The first Down selects the first item and the second Down the next one, then Enter chooses. A
// choice reaches the dialog as one BN_CLICKED with m_nMenuResult already set to the item's id; a
// dismissed menu sends nothing and leaves the -1 alone.
const MenuCase kMenuCases[] = {
    { "SecondItem", { VK_DOWN, VK_DOWN, VK_RETURN }, { kCmdSecond }, kCmdSecond },
    { "FirstItem", { VK_DOWN, VK_RETURN }, { kCmdFirst }, kCmdFirst },
    { "Dismissed", { VK_ESCAPE }, {}, -1 },
};

class MenuButtonMenuTest : public MenuButtonTest, public testing::WithParamInterface<MenuCase>
{
};

TEST_P(MenuButtonMenuTest, ArrowClickShowsTheMenu)
{
    const MenuCase& c = GetParam();
    Open(kDlgPaneLike);
    // -1 is neither a command id nor the 0 of a face click, so an untouched result can be told
    // from both.
    Button().m_nMenuResult = -1;
    // Queued before the click, because Click does not return until the menu has closed.
    Dlg().m_menuKeys = c.keys;
    Click(Button(), ArrowPoint());
    EXPECT_EQ(Dlg().m_nMenusOpened, 1);
    EXPECT_EQ(Dlg().m_clicks, c.clicks);
    EXPECT_EQ(Button().m_nMenuResult, c.nResultAfter);
}

// With DefaultClick FALSE the face opens the menu as well.
TEST_P(MenuButtonMenuTest, FaceClickShowsTheMenuWithoutDefaultClick)
{
    const MenuCase& c = GetParam();
    Open(kDlgInverted);
    Button().m_nMenuResult = -1;
    Dlg().m_menuKeys = c.keys;
    // The point that gives a plain click in the PaneLike template; here it has to behave exactly
    // as the arrow does, so the same cases apply.
    Click(Button(), FacePoint());
    EXPECT_EQ(Dlg().m_nMenusOpened, 1);
    EXPECT_EQ(Dlg().m_clicks, c.clicks);
    EXPECT_EQ(Button().m_nMenuResult, c.nResultAfter);
}

INSTANTIATE_TEST_SUITE_P(Choices, MenuButtonMenuTest, testing::ValuesIn(kMenuCases),
                         CaseName<MenuCase>);

TEST_F(MenuButtonTest, NoMenuNoPopup)
{
    Open(kDlgPaneLike);
    // Open has set a menu, so it is taken away again. The arrow must not fall back to a plain
    // click when there is nothing to show.
    Button().m_hMenu = nullptr;
    Click(Button(), ArrowPoint());
    EXPECT_EQ(Dlg().m_nMenusOpened, 0);
    EXPECT_TRUE(Dlg().m_clicks.empty());
}

// Where the menu opens and how the button looks meanwhile, by template.
struct OpenCase
{
    const char* name;
    UINT nTemplate;
    bool bAtTopRight;       // else at the lower left corner
    CMFCVisualManager::ButtonState state;
};

class MenuButtonOpenTest : public MenuButtonTest, public testing::WithParamInterface<OpenCase>
{
};

TEST_P(MenuButtonOpenTest, MenuPlaceAndLookFollowTheProperties)
{
    const OpenCase& c = GetParam();
    // Comes before Open and stays to the end: without the recording manager FaceStateNow would
    // report stateNormal in every case.
    CRecordingScope recording;
    Open(c.nTemplate);
    // No keys are queued, so OnMenuIdle notes the place and the look of the menu and then closes
    // it with Escape.
    Click(Button(), ArrowPoint());
    ASSERT_EQ(Dlg().m_nMenusOpened, 1);
    CRect rcButton;
    Button().GetWindowRect(rcButton);
    // Both sides are screen coordinates. For a button from (10, 20) to (90, 40) the menu's upper
    // left corner is expected at (90, 20) or at (10, 40).
    CPoint expected = c.bAtTopRight ? CPoint(rcButton.right, rcButton.top) : CPoint(rcButton.left, rcButton.bottom);
    EXPECT_EQ(CPoint(Dlg().m_rcMenu.left, Dlg().m_rcMenu.top), expected);
    EXPECT_EQ(Dlg().m_stateWhileOpen, c.state);
}

// The arrow click gives the button the focus, so a button that does not stay pressed looks defaulted.
INSTANTIATE_TEST_SUITE_P(Templates, MenuButtonOpenTest,
                         testing::Values(OpenCase{ "PaneLike", kDlgPaneLike, false, CMFCVisualManager::stateDefaulted },
                                         OpenCase{ "Inverted", kDlgInverted, true, CMFCVisualManager::statePressed }),
                         CaseName<OpenCase>);

// --- the keyboard, through the dialog's own key handling ---

struct KeyCase
{
    const char* name;
    WPARAM key;
    bool bOpens;
};

class MenuButtonKeyTest : public MenuButtonTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(MenuButtonKeyTest, MenuKeysOpenTheMenu)
{
    const KeyCase& c = GetParam();
    Open(kDlgPaneLike);
    ShowDialog();
    Button().SetFocus();
    // Stops here if the focus did not arrive, since the key would then test nothing.
    ASSERT_EQ(::GetFocus(), Button().m_hWnd);
    Dlg().m_menuKeys = { VK_DOWN, VK_DOWN, VK_RETURN };
    // Posted and not sent, so that the pump passes it through the dialog's key handling first,
    // where an Enter could become IDOK and a Tab could move the focus.
    Button().PostMessage(WM_KEYDOWN, c.key, 1);
    PumpDialogMessages();
    // For Tab and the letter the queued menu keys are simply never used.
    EXPECT_EQ(Dlg().m_nMenusOpened, c.bOpens ? 1 : 0);
    EXPECT_EQ(Dlg().m_clicks, c.bOpens ? std::vector<int>{ kCmdSecond } : std::vector<int>{});
    EXPECT_TRUE(Dlg().m_dialogCommands.empty()) << "Enter must not reach the dialog as IDOK";
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuButtonKeyTest,
                         testing::Values(KeyCase{ "Space", VK_SPACE, true }, KeyCase{ "Down", VK_DOWN, true },
                                         KeyCase{ "Enter", VK_RETURN, true }, KeyCase{ "Tab", VK_TAB, false },
                                         KeyCase{ "LetterA", 'A', false }),
                         CaseName<KeyCase>);

TEST_F(MenuButtonTest, TabStillMovesTheFocusOn)
{
    Open(kDlgPaneLike);
    ShowDialog();
    Button().SetFocus();
    Button().PostMessage(WM_KEYDOWN, VK_TAB, 1);
    PumpDialogMessages();
    // The edit control is the next stop after the button in this dialog's tab order. The button
    // must claim Enter and the arrow keys without claiming Tab.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(Dlg().m_hWnd, kIdEdit));
}

// --- disabled ---

struct DisabledCase
{
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing. They
    // get the points as arguments, as these are known only once the dialog exists.
    void (*act)(CMFCMenuButton& btn, CPoint face, CPoint arrow);
};

class MenuButtonDisabledTest : public MenuButtonTest, public testing::WithParamInterface<DisabledCase>
{
};

TEST_P(MenuButtonDisabledTest, TakesNoInput)
{
    Open(kDlgPaneLike);
    ShowDialog();
    // An accepted face click or BM_CLICK would set this to 0, so finding it unchanged shows that
    // the input was not even partly handled.
    Button().m_nMenuResult = kCmdSecond;
    Button().EnableWindow(FALSE);
    GetParam().act(Button(), FacePoint(), ArrowPoint());
    // The key case posts its message, so nothing has happened until the queue is run; the mouse
    // cases are already over.
    PumpDialogMessages();
    EXPECT_TRUE(Dlg().m_clicks.empty());
    EXPECT_EQ(Dlg().m_nMenusOpened, 0);
    EXPECT_EQ(Button().m_nMenuResult, kCmdSecond);
}

const DisabledCase kDisabledCases[] = {
    { "FaceClick", [](CMFCMenuButton& b, CPoint face, CPoint) { Click(b, face); } },
    { "ArrowClick", [](CMFCMenuButton& b, CPoint, CPoint arrow) { Click(b, arrow); } },
    { "BmClick", [](CMFCMenuButton& b, CPoint, CPoint) { b.SendMessage(BM_CLICK); } },
    { "DownKey", [](CMFCMenuButton& b, CPoint, CPoint) { b.PostMessage(WM_KEYDOWN, VK_DOWN, 1); } },
};

INSTANTIATE_TEST_SUITE_P(Inputs, MenuButtonDisabledTest, testing::ValuesIn(kDisabledCases),
                         CaseName<DisabledCase>);

// --- drawing ---

struct LookCase
{
    const char* name;
    void (*setUp)(CMFCMenuButton& btn, CPoint face);
    CMFCVisualManager::ButtonState state;
    bool bFocusRect;
};

// A press also gives the button the focus. The Pressed case therefore expects the focus rectangle
// together with statePressed: being pressed wins over being defaulted.
const LookCase kLookCases[] = {
    { "Normal", [](CMFCMenuButton&, CPoint) {}, CMFCVisualManager::stateNormal, false },
    { "Focused", [](CMFCMenuButton& b, CPoint) { b.SetFocus(); }, CMFCVisualManager::stateDefaulted, true },
    { "Hot", [](CMFCMenuButton& b, CPoint pt) { b.SendMessage(WM_MOUSEMOVE, 0, PointParam(pt)); },
      CMFCVisualManager::stateHot, false },
    { "Pressed", [](CMFCMenuButton& b, CPoint pt) { b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(pt)); },
      CMFCVisualManager::statePressed, true },
    { "Disabled", [](CMFCMenuButton& b, CPoint) { b.EnableWindow(FALSE); }, CMFCVisualManager::stateDisabled, false },
};

class MenuButtonLookTest : public MenuButtonTest, public testing::WithParamInterface<LookCase>
{
};

TEST_P(MenuButtonLookTest, DrawsItsStateThroughTheVisualManager)
{
    const LookCase& c = GetParam();
    CRecordingScope recording;
    Open(kDlgPaneLike);
    // Shown before setUp, since SetFocus and the pointer state are tried on a visible, active
    // dialog.
    ShowDialog();
    c.setUp(Button(), FacePoint());
    // Forces a new draw after setUp, so the recorder holds the new state and not that of the first
    // paint. The pixels and the background colour are not used here.
    Render(0xFF00FF);
    EXPECT_EQ(recording->m_state, c.state);
    EXPECT_EQ(recording->m_bFocusRect, c.bFocusRect);
}

INSTANTIATE_TEST_SUITE_P(States, MenuButtonLookTest, testing::ValuesIn(kLookCases),
                         CaseName<LookCase>);

TEST_F(MenuButtonTest, CaptionLeftOfTheArrowZone)
{
    CRecordingScope recording;
    Open(kDlgPaneLike);
    Render(0xFF00FF);
    CRect rc = Client();
    // With a client of 100 by 20 and a zone of 17, the arrow gets columns 83 to 99 and the caption
    // 0 to 82, while the face covers the full width beneath both.
    CRect zone(rc.right - CMFCMenuButton::GetArrowZoneWidth(), rc.top, rc.right, rc.bottom);
    EXPECT_EQ(recording->m_strText, L"搜索文件名");
    EXPECT_EQ(recording->m_rcFace, rc);
    EXPECT_EQ(recording->m_rcArrow, zone);
    EXPECT_EQ(recording->m_rcText, CRect(rc.left, rc.top, zone.left, rc.bottom));
    EXPECT_FALSE(recording->m_bRightArrow);
}

TEST_F(MenuButtonTest, ShownButtonPaintsAndRepaintsForANewCaption)
{
    CRecordingScope recording;
    Open(kDlgPaneLike);
    EXPECT_EQ(recording->m_nFaces, 0) << "a hidden button paints nothing";
    ShowDialog();
    // Paints whatever is still pending at once, so the count and the empty update region below do
    // not depend on when the queue delivers WM_PAINT.
    Dlg().UpdateWindow();
    EXPECT_GT(recording->m_nFaces, 0);
    EXPECT_FALSE(::GetUpdateRect(Button().m_hWnd, nullptr, FALSE));

    Button().SetWindowText(L"搜索文件内容");
    // A new caption has to mark the button for painting; without that the old text would stay on
    // the screen until something else uncovered it.
    EXPECT_TRUE(::GetUpdateRect(Button().m_hWnd, nullptr, FALSE));
    Button().UpdateWindow();
    EXPECT_EQ(recording->m_strText, L"搜索文件内容");
}

// The real managers on pixels: the face covers the background with a frame that stands out,
// the caption shows, and the arrow is in the text colour, or the grey text colour when disabled.
struct PixelCase
{
    const char* name;
    const CRuntimeClass* pManager;
    bool bEnabled;
};

class MenuButtonPixelTest : public MenuButtonTest, public testing::WithParamInterface<PixelCase>
{
protected:
    void TearDown() override
    {
        // The manager is process state and is reset first; the base class then destroys the dialog
        // under the default manager.
        CMFCVisualManager::SetDefaultManager(nullptr);
        MenuButtonTest::TearDown();
    }
};

DWORD Rgb(COLORREF cr)
{
    // A COLORREF has red in its lowest byte, but a bitmap pixel has blue there, so the two ends
    // change places: RGB(1, 2, 3) is 0x030201 and becomes 0x010203.
    return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr);
}

TEST_P(MenuButtonPixelTest, FaceCaptionAndArrowReachTheScreen)
{
    const PixelCase& c = GetParam();
    CMFCVisualManager::SetDefaultManager(c.pManager);
    Open(kDlgPaneLike);
    Button().EnableWindow(c.bEnabled);
    const DWORD background = 0xFF00FF;
    CPixels drawn = Render(background);
    // The second picture differs from the first in the caption alone, so comparing them finds the
    // text without knowing its font or colour.
    Button().SetWindowText(L"");
    CPixels uncaptioned = Render(background);

    CRect rc = Client();
    int xZone = rc.right - CMFCMenuButton::GetArrowZoneWidth();
    DWORD arrow = Rgb(GetSysColor(c.bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    int nBackground = 0, nArrow = 0, nCaption = 0;
    // Start out the wrong way round, so the first arrow pixel sets both the minimum and the
    // maximum.
    int xArrowMin = rc.right, xArrowMax = -1;
    for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
        {
            // Counted before the border is skipped, because the frame too has to cover the
            // background.
            nBackground += drawn.At(x, y) == background;
            // the frame lies within 3 pixels of the border
            if (x < 3 || y < 3 || x >= rc.Width() - 3 || y >= rc.Height() - 3)
                continue;
            // Left of the zone a pixel counts as caption when the two pictures differ; inside the
            // zone it counts as arrow when it has exactly the arrow's colour.
            if (x < xZone)
                nCaption += drawn.At(x, y) != uncaptioned.At(x, y);
            else if (drawn.At(x, y) == arrow)
            {
                ++nArrow;
                xArrowMin = std::min(xArrowMin, x);
                xArrowMax = std::max(xArrowMax, x);
            }
        }
    EXPECT_EQ(nBackground, 0);
    // the arrow sits in the middle of its zone, so the zone's top right inside is plain face
    DWORD face = drawn.At(rc.Width() - 4, 4);
    // Looks at the left edge at half height. The frame may begin in column 0 or 1, so one of them
    // differing from the face is enough.
    EXPECT_TRUE(drawn.At(0, rc.Height() / 2) != face || drawn.At(1, rc.Height() / 2) != face);
    EXPECT_GT(nCaption, 0);
    // The rows add up to 7 + 5 + 3 + 1 = 16. Any other pixel of this colour within the zone would
    // raise the count.
    EXPECT_EQ(nArrow, 16) << "a triangle of 7, 5, 3 and 1 pixels";
    // The widest row spans 7 columns, max - min + 1 = 7, so the zone has to be 7 + 10 = 17 pixels
    // wide.
    EXPECT_EQ(CMFCMenuButton::GetArrowZoneWidth(), xArrowMax - xArrowMin + 1 + 10)
        << "the zone is the arrow image and 10 pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Managers, MenuButtonPixelTest,
    testing::Values(PixelCase{ "PlainEnabled", RUNTIME_CLASS(CMFCVisualManager), true },
                    PixelCase{ "PlainDisabled", RUNTIME_CLASS(CMFCVisualManager), false },
                    PixelCase{ "WindowsEnabled", RUNTIME_CLASS(CMFCVisualManagerWindows), true },
                    PixelCase{ "WindowsDisabled", RUNTIME_CLASS(CMFCVisualManagerWindows), false }),
    CaseName<PixelCase>);

// --- the visual manager ---

struct ManagerCase
{
    const char* name;
    const CRuntimeClass* pSet;
    // Differs from pSet where the class given cannot serve as a manager: null and CNotAManager
    // both lead to the plain CMFCVisualManager.
    const CRuntimeClass* pExpected;
};

class VisualManagerTest : public testing::TestWithParam<ManagerCase>
{
protected:
    void TearDown() override { CMFCVisualManager::SetDefaultManager(nullptr); }
};

TEST_P(VisualManagerTest, SetDefaultManagerMakesTheProcessManager)
{
    const ManagerCase& c = GetParam();
    // Puts a different manager in place first. Otherwise a call with null or with a wrong class
    // could be ignored and the plain manager would be found all the same.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CRecordingVisualManager));
    CMFCVisualManager::SetDefaultManager(c.pSet);
    CMFCVisualManager* pManager = CMFCVisualManager::GetInstance();
    ASSERT_NE(pManager, nullptr);
    // A class has one CRuntimeClass object, so comparing the pointers tells the exact class and a
    // derived one would not pass.
    EXPECT_EQ(pManager->GetRuntimeClass(), c.pExpected);
    EXPECT_EQ(CMFCVisualManager::GetInstance(), pManager) << "one manager for the process";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, VisualManagerTest,
    testing::Values(ManagerCase{ "Windows", RUNTIME_CLASS(CMFCVisualManagerWindows), RUNTIME_CLASS(CMFCVisualManagerWindows) },
                    ManagerCase{ "Plain", RUNTIME_CLASS(CMFCVisualManager), RUNTIME_CLASS(CMFCVisualManager) },
                    ManagerCase{ "Null", nullptr, RUNTIME_CLASS(CMFCVisualManager) },
                    ManagerCase{ "NotAManager", RUNTIME_CLASS(CNotAManager), RUNTIME_CLASS(CMFCVisualManager) }),
    CaseName<ManagerCase>);

// --- the class itself ---

TEST(MenuButtonClassTest, RegisteringAgainKeepsTheClass)
{
    CMFCMenuButton::RegisterWindowClass();
    // The second call meets a class that is already registered and must leave it usable, which the
    // window created below puts to the test.
    CMFCMenuButton::RegisterWindowClass();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"MfcMenuButton", &wc));
    HWND hWnd = CreateWindowExW(0, L"MfcMenuButton", L"x", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Tells a dialog that this is a push button and not its default one; the dialog code relies on
    // these bits when it moves the default button's mark.
    EXPECT_EQ(SendMessageW(hWnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    DestroyWindow(hWnd);
}

// A button that no object binds still draws itself, its arrow as the template says.
TEST(MenuButtonClassTest, UnboundButtonDrawsFromTheTemplateData)
{
    CRecordingScope recording;
    // A plain CDialog has no data exchange for the button, so no object is bound and the class's
    // own procedure does the drawing.
    CDialog dlg(kDlgInverted);
    ASSERT_TRUE(dlg.Create(kDlgInverted));
    HWND hButton = ::GetDlgItem(dlg.m_hWnd, kIdButton);
    HDC hDC = CreateCompatibleDC(nullptr);
    SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    DeleteDC(hDC);
    // The dialog is never shown, so no WM_PAINT adds to the count and the one face comes from the
    // print request.
    EXPECT_EQ(recording->m_nFaces, 1);
    EXPECT_EQ(recording->m_strText, L"选项");
    // The Inverted template sets RightArrow to TRUE while an object's default is FALSE, so the
    // value has to come from the template's data.
    EXPECT_TRUE(recording->m_bRightArrow);
    dlg.DestroyWindow();
}

} // namespace
