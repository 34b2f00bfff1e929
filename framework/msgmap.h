#pragma once
// Message maps: a per-class table of the messages, notifications and commands it handles.
// Each entry carries a small dispatcher that unpacks the message and calls the handler;
// a class's table is searched first, then its base class's.
#include "framework/object.h"
#include "framework/types.h"

class CCmdTarget;
class CWnd;

typedef bool (*AFX_DISPATCH)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;      // the window message; WM_COMMAND and WM_NOTIFY entries also match nCode and nID
    UINT nCode;         // notification code: BN_CLICKED, LBN_DBLCLK, TVN_xxx; 0 for a menu command
    UINT nID;           // control or command id
    AFX_DISPATCH pfn;   // null ends the table
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        (void)static_cast<ThisClass*>(nullptr); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, nullptr } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

// The dispatchers are lambdas in the scope of the class's map, so they may call its protected handlers.
#define AFX_THIS static_cast<ThisClass*>(pTarget)
#define AFX_DISPATCHER(body) \
    [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> bool \
    { (void)pTarget; (void)wParam; (void)lParam; (void)pResult; body; return true; }

#define ON_COMMAND(id, memberFxn) \
    { WM_COMMAND, 0, static_cast<UINT>(id), AFX_DISPATCHER((AFX_THIS->*memberFxn)()) },
#define ON_CONTROL(code, id, memberFxn) \
    { WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), AFX_DISPATCHER((AFX_THIS->*memberFxn)()) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn) \
    { WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), \
      AFX_DISPATCHER((AFX_THIS->*memberFxn)(reinterpret_cast<NMHDR*>(lParam), pResult)) },

#define ON_WM_SYSCOMMAND() \
    { WM_SYSCOMMAND, 0, 0, AFX_DISPATCHER(AFX_THIS->OnSysCommand(static_cast<UINT>(wParam), lParam)) },
#define ON_WM_PAINT() \
    { WM_PAINT, 0, 0, AFX_DISPATCHER(AFX_THIS->OnPaint()) },
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, AFX_DISPATCHER(*pResult = reinterpret_cast<LRESULT>(AFX_THIS->OnQueryDragIcon())) },
#define ON_WM_MOUSEMOVE() \
    { WM_MOUSEMOVE, 0, 0, AFX_DISPATCHER(AFX_THIS->OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam))) },
#define ON_WM_LBUTTONDOWN() \
    { WM_LBUTTONDOWN, 0, 0, AFX_DISPATCHER(AFX_THIS->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam))) },
#define ON_WM_LBUTTONUP() \
    { WM_LBUTTONUP, 0, 0, AFX_DISPATCHER(AFX_THIS->OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam))) },
#define ON_WM_CAPTURECHANGED() \
    { WM_CAPTURECHANGED, 0, 0, AFX_DISPATCHER(AFX_THIS->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))) },
#define ON_WM_SETCURSOR() \
    { WM_SETCURSOR, 0, 0, AFX_DISPATCHER(*pResult = AFX_THIS->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                         LOWORD(lParam), HIWORD(lParam))) },
#define ON_WM_CONTEXTMENU() \
    { WM_CONTEXTMENU, 0, 0, AFX_DISPATCHER(AFX_THIS->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam))) },
#define ON_WM_SIZE() \
    { WM_SIZE, 0, 0, AFX_DISPATCHER(AFX_THIS->OnSize(static_cast<UINT>(wParam), \
                                    static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) },
