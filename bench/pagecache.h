#pragma once
// The host's page cache, emptied from inside Wine so that a measurement reads from the disk.
#include "framework/cstring.h"
#include <string>

// Writes back and drops the host's page, dentry and inode caches, as root can: a small shell
// script on the Unix side of Wine, written into strScratch, does it. False, with the reason,
// outside Wine or when the host refuses.
bool DropPageCache(const CString& strScratch, std::string& strWhyNot);
