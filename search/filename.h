#pragma once
// Tests on file names shared by the search, the result list and the content view.
#include "framework/cstring.h"
#include <cwchar>

// The extension is the name from its last dot on; a name without a dot counts whole.
// Compared with ".txt" regardless of case.
inline bool HasTxtExtension(LPCWSTR pszFileName)
{
    LPCWSTR dot = wcsrchr(pszFileName, L'.');
    return _wcsicmp(dot ? dot : pszFileName, L".txt") == 0;
}
