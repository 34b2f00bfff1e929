#include "underwine.h"
#include <windows.h>

bool UnderWine()
{
    // one of Wine's own exports, absent on Windows
    return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name") != nullptr;
}
