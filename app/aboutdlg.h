#pragma once
// The About box: the program's name, version and icon.
#include "framework/dialog.h"

class CAboutDlg : public CDialogEx
{
public:
    CAboutDlg();

    DECLARE_MESSAGE_MAP()
};
