#pragma once
// The application object: starts the framework and runs the main dialog.
#include "framework/winapp.h"

class CtarnelApp : public CWinApp
{
public:
    CtarnelApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CtarnelApp theApp;
