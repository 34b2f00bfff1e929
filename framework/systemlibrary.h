#pragma once
// Libraries from the system folder only. tarnel is often run from a folder full of files the
// user did not write; a DLL there with the name of a system library would otherwise be loaded
// before the system's own, and run inside tarnel.
#include <windows.h>

// From now on, libraries loaded by name (by tarnel or by the system on its behalf) come from the
// system folder alone. Where the system cannot narrow the search that far (Windows Vista, and 7
// without its update), the current folder at least leaves it. Called first thing at start.
void LimitDllSearchToSystem();

// The library of that name in the system folder, or null.
HMODULE LoadSystemLibrary(LPCWSTR pszName);
