#pragma once
// What tarnel is measured against: the least the system needs for the same job.
#include "framework/cstring.h"
#include <commctrl.h>
#include <string>
#include <vector>

struct WalkCount
{
    ULONGLONG nFiles = 0;
    ULONGLONG nFolders = 0;
    ULONGLONG nTxt = 0;     // ReadEvery, BlockScan: the .txt files read
    ULONGLONG nBytes = 0;   // ReadEvery, BlockScan: the bytes read
    ULONGLONG nFound = 0;   // BlockScan: occurrences of the byte
};

// The content floor's block: the size of the blocks in which tarnel's reader reads a long file.
extern const size_t kFloorBlock;

// A bare recursive FindFirstFileW / FindNextFileW walk that only counts entries.
WalkCount BareWalk(const CString& strFolder);
// The same walk, reading every .txt file to its end in blocks of nBlock bytes, one block reused
// for all, and nothing more: the least a content search does, whatever it looks for.
WalkCount ReadEvery(const CString& strFolder, size_t nBlock);
// The same walk, reading every .txt file's bytes in 1 MB blocks and scanning them with memchr for one byte.
WalkCount BlockScan(const CString& strFolder, char chByte);
// Enumerates the folder and puts its files' lines "name ==> folder" in the list box in place of
// what it held, with redrawing off, room for nLines lines asked first (LB_INITSTORAGE) as tarnel
// asks for its lines. The count is handed in, known before: the least the job needs, since a
// list that is to know it first must hold the names meanwhile or list the folder twice.
int BareListFill(HWND hList, const CString& strFolder, size_t nLines);
// The walk of BareWalk, putting the line "name ==> folder" of every file, the name's letters A to
// Z lower-cased as a search lists it, in the list box in place of what it held, room for nLines
// asked first as BareListFill asks; with redrawing off while the list is shown. Returns the lines
// added.
int BareWalkListFill(HWND hList, const CString& strFolder, size_t nLines);
// Enumerates each folder and inserts the subfolders met as tree items (TVIF_TEXT, last) below the
// item of the same index, with redrawing off: the least a tree that fills them one level ahead
// needs. The items' count of subfolders inserted is returned as nFolders.
WalkCount BareSubfolderInsert(HWND hTree, const std::vector<HTREEITEM>& items, const std::vector<std::wstring>& folders);
// Reads a UTF-8 text file whole, converts it, frees the bytes and sets the text into the edit
// control in one message: one wide copy of the text held when the control takes its own.
size_t WholeLoad(HWND hEdit, const CString& strFile);
// Reads the first nChars bytes of a text file without a mark and converts them in the thread's
// ANSI code page straight into lines of nLine characters, nChars characters with the lines'
// breaks, frees the bytes and sets the text into the edit control in one message: the least a
// view that shows only the start of a file of one line needs, one wide copy of it held. Returns
// the length of the text set.
size_t FirstCharsLoad(HWND hEdit, const CString& strFile, size_t nChars, size_t nLine);
// Starts a command line without a window and waits for it; false when it cannot start.
bool RunCommand(const CString& strCommandLine);
// The same, with what the command writes to its standard output.
bool RunCommand(const CString& strCommandLine, std::string& strOutput);
