#pragma once
// CMFCMenuButton: a push button with a drop-down arrow at its right that opens a menu.
// The window class "MfcMenuButton" that dialog templates name is registered as the program starts;
// a template's initialisation data sets the button's properties before DDX_Control binds it.
#include "framework/controls.h"
#include "framework/visualmanager.h"

class CMFCMenuButton : public CButton
{
    DECLARE_DYNAMIC(CMFCMenuButton)
public:
    CMFCMenuButton();
    ~CMFCMenuButton() override;

    // Registers the "MfcMenuButton" window class; done before any template that names it is used.
    static void RegisterWindowClass();
    // The width of the arrow zone at the button's right edge: the arrow image and 10 pixels.
    static int GetArrowZoneWidth();

    HMENU m_hMenu = nullptr;        // the menu shown, not owned
    int m_nMenuResult = 0;          // the command chosen, 0 after a click on the face
    BOOL m_bOSMenu = TRUE;          // no context-menu manager here: shown as a plain popup either way
    BOOL m_bRightArrow = FALSE;     // the menu opens at the right edge instead of below
    BOOL m_bStayPressed = FALSE;    // drawn pressed while the menu is open
    BOOL m_bDefaultClick = FALSE;   // a click on the face is a plain click; else any click opens the menu
    BOOL m_bAutosize = FALSE;       // kept for the templates; the button keeps its template size

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override { TakeTemplateProperties(); }

private:
    void TakeTemplateProperties();
    void OnPaint();
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnMenuKey(UINT nChar, LPARAM lParam);
    void OnClick();
    void CancelClick();

    void Draw(HDC hDC);
    CMFCVisualManager::ButtonState GetFaceState() const;
    bool IsInArrowZone(CPoint point) const;
    bool IsOnFace(CPoint point) const;
    void SetHot(bool bHot);
    void ShowMenu();
    void NotifyClicked();

    bool m_bPressed = false;        // the left button went down on the face and is still inside it
    bool m_bTracking = false;       // the mouse is captured for a click on the face
    bool m_bHot = false;
    bool m_bMenuOpen = false;
};
