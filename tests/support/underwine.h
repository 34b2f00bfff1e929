#pragma once
// Whether the tests run under Wine, where the Unix side can be reached: there, fixtures that
// Windows may refuse (folder links, names no Windows program can give) can always be made.
#include <windows.h>
#include <string>

bool UnderWine();

// The Unix path of a Windows path, in UTF-8; empty outside Wine.
std::string UnixPath(LPCWSTR path);

// A string as one word of a shell command.
std::string ShellWord(const std::string& text);

// Runs a shell script on the Unix side, in the folder, and waits until it has finished (a
// minute at the most). False outside Wine or when the script did not run to its end.
bool RunUnixScript(LPCWSTR folder, const std::string& script);
