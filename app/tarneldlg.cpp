/*
 * Sets up the main dialog and handles its system menu and painting. The constructor makes both
 * pane objects, but they have no windows until OnInitDialog creates them, and the layout needs
 * those windows. Mouse, capture and size messages go through the map here to the handlers that
 * drag the bar and rearrange the panes.
 */
#include "app/tarneldlg.h"
#include "app/aboutdlg.h"
#include "framework/menu.h"
#include "panes/tabtree.h"
#include "panes/tabviews.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CtarnelDlg, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CtarnelDlg::CtarnelDlg()
    : CDialogEx(IDD_TARNEL_DIALOG, nullptr),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_bOverSplitter(false),
      m_bDragging(false),
      m_bSkipLayout(true),
      m_pTabTree(std::make_unique<CTabTree>()),
      m_pTabViews(std::make_unique<CTabViews>())
{
    m_pTabTree->m_pMainDlg = this;
    m_pTabViews->m_pMainDlg = this;
}

// Defined here because unique_ptr needs the complete pane types, which the header only
// forward-declares.
CtarnelDlg::~CtarnelDlg() = default;

void CtarnelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE_GROUP, m_stcTreeGroup);
    DDX_Control(pDX, IDC_SPLITTER, m_stcSplitter);
    DDX_Control(pDX, IDC_VIEWS_GROUP, m_stcViewsGroup);
}

BOOL CtarnelDlg::OnInitDialog()
{
    // Must come first: it runs DoDataExchange, which attaches the group boxes and the bar that
    // ArrangePanes measures.
    CDialogEx::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE))
    {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty())
        {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_pTabTree->Create(IDD_TAB_TREE, this);
    m_pTabTree->ShowWindow(SW_SHOWNORMAL);
    m_pTabViews->Create(IDD_TAB_VIEWS, this);
    m_pTabViews->ShowWindow(SW_SHOWNORMAL);

    // The first OnSize skips its layout, as m_bSkipLayout starts true, so the first arrangement is
    // made here.
    ArrangePanes();
    return TRUE;
}

void CtarnelDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so IDM_ABOUTBOX matches only if
    // its own are zero.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    }
    else
    {
        CDialogEx::OnSysCommand(nID, lParam);
    }
}

void CtarnelDlg::OnPaint()
{
    if (!IsIconic())
    {
        CDialogEx::OnPaint();
        return;
    }
    // Constructed even for an icon: it validates the update region, without which WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // integer division truncates toward zero, also for a client area smaller than the icon
    int x = (rect.Width() - cxIcon + 1) / 2;
    // With a 32-pixel icon, height 37 gives 6 / 2 = 3 and height 20 gives -11 / 2 = -5, above the
    // client area.
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CtarnelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}
