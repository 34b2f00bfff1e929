#pragma once
// The framework's visual manager: how its own controls (the menu buttons) draw themselves.
// One manager serves the whole process; the program picks its class once at start-up.
#include "framework/object.h"
#include "framework/types.h"

class CMFCVisualManager : public CObject
{
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    enum ButtonState { stateNormal, stateHot, statePressed, stateDisabled, stateDefaulted };

    CMFCVisualManager() = default;
    CMFCVisualManager(const CMFCVisualManager&) = delete;
    CMFCVisualManager& operator=(const CMFCVisualManager&) = delete;

    // Replaces the process's manager by a new object of pRTI's class; null goes back to the plain one.
    static void SetDefaultManager(const CRuntimeClass* pRTI);
    // The process's manager; a plain one is made the first time if none was set.
    static CMFCVisualManager* GetInstance();

    // The frame and background of a push button over the whole rect.
    virtual void OnDrawPushButtonFace(HWND hWnd, HDC hDC, const CRect& rect, ButtonState state);
    // The caption, centred in rect, in the font selected into hDC.
    virtual void OnDrawPushButtonText(HWND hWnd, HDC hDC, const CRect& rect, LPCWSTR lpszText, ButtonState state);
    // The drop-down arrow, centred in rect: pointing down, or right when bRight.
    virtual void OnDrawMenuArrow(HDC hDC, const CRect& rect, BOOL bRight, ButtonState state);
    // The keyboard focus cue inside a button's face.
    virtual void OnDrawFocusRect(HWND hWnd, HDC hDC, const CRect& rect);
    // The size of the arrow image pointing down; menu buttons size their arrow zone from it.
    virtual CSize GetMenuArrowSize() const;
};

// Draws with the native theme of buttons, and like the plain manager when theming is off.
class CMFCVisualManagerWindows : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    void OnDrawPushButtonFace(HWND hWnd, HDC hDC, const CRect& rect, ButtonState state) override;
    void OnDrawPushButtonText(HWND hWnd, HDC hDC, const CRect& rect, LPCWSTR lpszText, ButtonState state) override;
};
