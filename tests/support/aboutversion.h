#pragma once
// What the About box says of the program: its name and the first two numbers of the version
// that the build was given (res/version.h.in).
#include "version.h"
#include <string>

inline std::wstring AboutVersionText()
{
    return L"tarnel " + std::to_wstring(TARNEL_VERSION_MAJOR) + L"." + std::to_wstring(TARNEL_VERSION_MINOR) + L" 版";
}
