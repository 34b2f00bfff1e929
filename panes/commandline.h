#pragma once
// A path as one argument of a command line.
#include "framework/cstring.h"

// The path in double quotes, so spaces and commas stay inside it. A path that holds a double
// quote itself (possible only on a foreign file system) cannot be quoted safely: false.
inline bool QuotePath(const CString& strPath, CString& strQuoted)
{
    if (strPath.Find(L'"') >= 0)
        return false;
    strQuoted = L"\"" + strPath + L"\"";
    return true;
}
