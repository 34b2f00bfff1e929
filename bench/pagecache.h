#pragma once
// The host's page cache, emptied from inside Wine so that a measurement reads from the disk,
// or written out so that no measurement shares the disk with the writing of what came before.
#include "framework/cstring.h"
#include <string>

// Writes back and drops the host's page, dentry and inode caches, as root can: a small shell
// script on the Unix side of Wine, written into strScratch, does it. False, with the reason,
// outside Wine or when the host refuses.
bool DropPageCache(const CString& strScratch, std::string& strWhyNot);

struct SettledWrites
{
    unsigned long long nPendingMB = 0;  // Dirty and Writeback before
    unsigned long long nLeftMB = 0;     // after: what other programs wrote meanwhile
    double dSeconds = 0;
};
// Has the host write out what waits in its page cache (sync), then waits up to half a minute
// more while other programs keep more than 32 MB waiting. False, with the reason, outside Wine
// or when it takes more than two minutes.
bool SettleWrites(const CString& strScratch, SettledWrites& settled, std::string& strWhyNot);
