#pragma once
// Tests on file names shared by the search, the result list and the content view.
#include "framework/cstring.h"

// The extension is the name from its last dot on; a name without a dot counts whole.
// Compared with ".txt" regardless of case.
inline bool HasTxtExtension(const CString& strFileName)
{
    int dot = strFileName.ReverseFind(L'.');
    LPCWSTR ext = dot >= 0 ? static_cast<LPCWSTR>(strFileName) + dot : static_cast<LPCWSTR>(strFileName);
    return _wcsicmp(ext, L".txt") == 0;
}
