#pragma once
// Small files written and read whole: corpus markers, scripts and their answers.
#include "framework/cstring.h"
#include <string>

// Creates or replaces the file with exactly these bytes.
bool WriteWholeFile(const CString& strPath, const std::string& bytes);
// The file's bytes; empty when it cannot be opened.
std::string ReadSmallFile(const CString& strPath);
