#include "framework/winapp.h"

// The program's entry point: the application object already exists as a global.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    return AfxWinMain(hInstance);
}
