#pragma once
// Drives the real tarnel.exe from a second process, as a user would: real mouse and keyboard
// input through SendInput, and the results read back from the program's own controls.
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>

// SendMessage with a timeout: a program that hangs fails the test instead of hanging it. 0 on a timeout.
LRESULT Send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Polls cond until it holds; false when it still fails after the timeout.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs = 20000);

// Input through the system's input queue; it reaches whichever window is foreground or under the cursor.
namespace input {
void MoveTo(POINT pt);
void Click(POINT pt);
void DoubleClick(POINT pt);
void RightClick(POINT pt);
void Press(POINT pt);    // left button down, for a drag
void Release();          // left button up where the cursor is
void Key(WORD vk);
void Chord(WORD modifier, WORD vk);
// Letters, digits and punctuation as key strokes of the keyboard layout, anything else as Unicode.
void Type(const std::wstring& text);
} // namespace input

POINT Centre(const RECT& rc);
RECT WindowRect(HWND hWnd);
// A child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND hChild);
std::wstring Text(HWND hWnd);     // WM_GETTEXT: works across processes, unlike GetWindowText
std::vector<std::wstring> ListLines(HWND hList);
DWORD EditSelection(HWND hEdit);  // EM_GETSEL: start in the low word, end in the high word

// The started program: its process, its windows and what can only be read in its memory.
class CTarnel
{
public:
    CTarnel() = default;
    ~CTarnel();
    CTarnel(const CTarnel&) = delete;
    CTarnel& operator=(const CTarnel&) = delete;

    // Starts exe with its own folder as working folder and extra "NAME=value" environment entries,
    // waits for its main window and brings it to the foreground.
    bool Start(const std::wstring& exe, const std::vector<std::wstring>& env);
    // Closes the program if it still runs and ends every process it started.
    void Stop();
    bool Running() const;
    // Waits for the process to end; true when it did.
    bool WaitForExit(DWORD timeoutMs);
    DWORD ProcessId() const { return m_pi.dwProcessId; }

    // Makes the main window foreground again, as a click on its taskbar button would.
    bool Activate();
    // Lets the program's thread finish what it is doing: a sent message runs only between handlers.
    void Sync() const;

    // The visible pop-up menu of the program; null if none.
    HWND FindPopupMenu() const;
    // The program's visible top-level window with this caption; null if none.
    HWND FindTopLevel(LPCWSTR caption) const;
    // Processes started by the program since it started (their ids), found in the process list.
    std::vector<DWORD> Children() const;

    // A tree item's text, read through a buffer in the program's memory.
    std::wstring ItemText(HTREEITEM hItem) const;
    HTREEITEM NextItem(HTREEITEM hItem, UINT code) const;
    std::vector<HTREEITEM> ChildItems(HTREEITEM hItem) const;
    HTREEITEM FindChild(HTREEITEM hParent, const std::wstring& text) const;
    // The item's text rectangle in screen coordinates, and the centre of its expand button.
    RECT ItemTextRect(HTREEITEM hItem) const;
    bool ItemButton(HTREEITEM hItem, POINT& pt) const;
    // A list line's rectangle in screen coordinates.
    RECT LineRect(int nLine) const;

    // A point of the main window whose hit-test code is code (a caption button, a corner).
    bool FindHitTest(LRESULT code, POINT& pt) const;

    // Saves a picture of the program's visible windows when TARNEL_E2E_SHOTS names a folder.
    void Shot(const char* name) const;

    HWND m_hMain = nullptr;
    HWND m_hTreePane = nullptr, m_hViewsPane = nullptr;
    HWND m_hTree = nullptr, m_hKeyword = nullptr, m_hSearch = nullptr;
    HWND m_hList = nullptr, m_hContent = nullptr, m_hFind = nullptr, m_hOptions = nullptr;
    HWND m_hBtnList = nullptr, m_hBtnContent = nullptr;
    HWND m_hSplitter = nullptr, m_hTreeGroup = nullptr, m_hViewsGroup = nullptr;

private:
    bool FindWindows();

    PROCESS_INFORMATION m_pi = {};
    FILETIME m_ftStart = {};
};

// Makes count empty files in a folder, named by a pattern with one floating-point conversion
// (as seq takes it: "f%05g.txt") for the numbers 0 to count - 1. Wine looks through the whole
// folder for every new name, so under Wine one Unix command makes them all.
bool MakeEmptyFiles(const std::wstring& folder, const char* pattern, int count);

// The command line of another process, read from its process parameters.
std::wstring ProcessCommandLine(DWORD pid);
std::wstring ProcessImageName(DWORD pid);
// What follows the program name on a command line: the program's arguments exactly as written.
std::wstring ArgumentsOf(const std::wstring& commandLine);
