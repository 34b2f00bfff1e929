#pragma once
// What tarnel is measured against: the least the system needs for the same job.
#include "framework/cstring.h"
#include <string>
#include <vector>

struct WalkCount
{
    ULONGLONG nFiles = 0;
    ULONGLONG nFolders = 0;
    ULONGLONG nBytes = 0;   // BlockScan: the bytes read
    ULONGLONG nFound = 0;   // BlockScan: occurrences of the byte
};

// A bare recursive FindFirstFileW / FindNextFileW walk that only counts entries.
WalkCount BareWalk(const CString& strFolder);
// The same walk, reading every .txt file's bytes in 1 MB blocks and scanning them with memchr for one byte.
WalkCount BlockScan(const CString& strFolder, char chByte);
// Enumerates the folder and puts its files' lines "name ==> folder" in the list box in place of
// what it held, with redrawing off.
int BareListFill(HWND hList, const CString& strFolder);
// The walk of BareWalk, putting the line "name ==> folder" of every file, the name's letters A to
// Z lower-cased as a search lists it, in the list box in place of what it held; with redrawing
// off while the list is shown. Returns the lines added.
int BareWalkListFill(HWND hList, const CString& strFolder);
// Enumerates each folder and counts the subfolders met: the least a tree needs to fill them.
WalkCount BareSubfolderCount(const std::vector<std::wstring>& folders);
// Reads a UTF-8 text file whole and sets its converted text into the edit control in one message.
size_t WholeLoad(HWND hEdit, const CString& strFile);
// Reads the first nChars bytes of a text file without a mark, converts them in the thread's ANSI
// code page and sets them into the edit control in one message, cut into lines of nLine
// characters, nChars characters with the lines' breaks: the least a view that shows only the
// start of a file of one line needs. Returns the length of the text set.
size_t FirstCharsLoad(HWND hEdit, const CString& strFile, size_t nChars, size_t nLine);
// Starts a command line without a window and waits for it; false when it cannot start.
bool RunCommand(const CString& strCommandLine);
// The same, with what the command writes to its standard output.
bool RunCommand(const CString& strCommandLine, std::string& strOutput);
