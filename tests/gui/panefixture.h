#pragma once
// The main dialog on a fixture folder, for tests that drive both panes with real messages.
// The folder pane's root is a temporary folder that the test fills before Open(), and both
// panes answer the menus they open with keys that the test queued.
#include "app/tarneldlg.h"
#include "panes/tabtree.h"
#include "panes/tabviews.h"
#include "tests/support/testfiles.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// What a pane does with the next menu it owns: the keys typed into it, and what it showed.
struct CMenuScript
{
    std::vector<WPARAM> keys;         // used up by the next menu; Escape when none are queued
    int nOpened = 0;
    std::vector<std::wstring> items;  // the texts of the last menu, by position
    CRect rcShown;                    // where the last menu showed, in screen coordinates

    // Keys that choose the item at a position of a menu that opened without a selection;
    // a negative position dismisses the menu.
    void Choose(int nPosition);
    void OnIdle(HWND hMenuWnd);
};

class CTestTabTree : public CTabTree
{
public:
    CString m_strStart;
    CMenuScript m_menu;

protected:
    CString GetStartFolder() const override { return m_strStart; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTestTabViews : public CTabViews
{
public:
    CMenuScript m_menu;

    // Made in memory set to ones rather than the zeros a fresh heap block happens to hold: a
    // member that the constructor leaves unset then shows it.
    static void* operator new(size_t nSize)
    {
        void* p = ::operator new(nSize);
        memset(p, 0x01, nSize);
        return p;
    }
    static void operator delete(void* p) { ::operator delete(p); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

inline void PrintTo(const CPoint& pt, std::ostream* os)
{
    *os << "(" << pt.x << "," << pt.y << ")";
}

// One record of the store, comparable in assertions.
struct Record
{
    std::wstring name;
    std::wstring folder;
    bool operator==(const Record& o) const { return name == o.name && folder == o.folder; }
};
void PrintTo(const Record& r, std::ostream* os);

// One call that the results pane made to start a program; a null string reads "(none)".
struct ShellCall
{
    HWND hwnd;
    std::wstring operation, file, parameters, directory;
    INT nShow;
    std::wstring cls;   // the class by which the shell is told to choose the program
};

// Records what the results pane starts instead of starting it, while it exists.
class CShellRecorder
{
public:
    CShellRecorder();
    ~CShellRecorder();
    CShellRecorder(const CShellRecorder&) = delete;
    CShellRecorder& operator=(const CShellRecorder&) = delete;
    std::vector<ShellCall> calls;
    // Runs at each call before it is recorded: a test may throw from it.
    std::function<void()> onCall;
};

// Counts the menus that one window owns while it exists, and closes them: the main dialog's
// system menu, which no key or click here should open, or a control's own (an edit's Undo, Cut,
// Copy, ...).
class CMenusOf
{
public:
    explicit CMenusOf(HWND hOwner);
    ~CMenusOf();
    CMenusOf(const CMenusOf&) = delete;
    CMenusOf& operator=(const CMenusOf&) = delete;
    int Count() const { return m_nCount; }

private:
    static LRESULT CALLBACK Watch(int nCode, WPARAM wParam, LPARAM lParam);

    static std::vector<CMenusOf*> s_watching;
    static HHOOK s_hHook;
    HWND m_hOwner;
    int m_nCount = 0;
};

// Has GetShortPathNameW answer as on a volume that keeps no short names, while it exists:
// every path is its own short form.
class CLongNamesOnly
{
public:
    CLongNamesOnly();
    ~CLongNamesOnly();
    CLongNamesOnly(const CLongNamesOnly&) = delete;
    CLongNamesOnly& operator=(const CLongNamesOnly&) = delete;
    int nCalls = 0;
};

// The programs that the results pane starts by their full path, never by a bare name, which
// Windows would look for beside tarnel and in the current folder first.
std::wstring NotepadPath();    // in the system folder
std::wstring ExplorerPath();   // in the Windows folder

// Pins the thread's ANSI code page to 936 (GBK) whatever the environment says.
class CGbkThreadLocale
{
public:
    CGbkThreadLocale() : m_old(GetThreadLocale()) { SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT)); }
    ~CGbkThreadLocale() { SetThreadLocale(m_old); }
    CGbkThreadLocale(const CGbkThreadLocale&) = delete;
    CGbkThreadLocale& operator=(const CGbkThreadLocale&) = delete;

private:
    LCID m_old;
};

// The entries of a folder as the file system enumerates them, without "." and "..".
enum EntryKind { kAllEntries, kFilesOnly, kFoldersOnly };
std::vector<std::wstring> Enumerate(const CString& folder, EntryKind kind);

// The encodings a text file can have, with the byte-order mark that announces each.
enum TextFileEncoding { kAnsi936, kUtf8Bom, kUtf16LEBom, kUtf16BEBom };
const char* EncodingName(TextFileEncoding enc);
std::string EncodeText(const std::wstring& text, TextFileEncoding enc);

class PaneTest : public testing::Test
{
protected:
    // Creates the main dialog with the fixture folder as the tree's root.
    void Open();
    void TearDown() override;

    // Runs queued messages as the dialog's loop does, the panes' PreTranslateMessage included.
    void Pump();
    // Hands one message on as the dialog's loop hands a queued one, then runs what it queued.
    void Deliver(MSG msg);

    // A file or folder below the fixture folder; rel uses backslashes.
    CString PathOf(LPCWSTR rel) const { return *rel ? dir / rel : dir.Path(); }
    void File(LPCWSTR rel, const std::string& bytes = std::string()) { WriteBytes(PathOf(rel), bytes); }
    void Folder(LPCWSTR rel) { MakeDir(PathOf(rel)); }

    // --- the folder pane ---
    CTreeCtrl& Tree() { return m_pTree->m_treeFolders; }
    HTREEITEM Root() { return Tree().GetRootItem(); }
    // The item of a folder below the root, by names joined with backslashes; the root for "".
    HTREEITEM Item(LPCWSTR rel);
    std::vector<std::wstring> ChildNames(HTREEITEM hItem);
    bool IsExpanded(HTREEITEM hItem);
    // The items the user can see: the root, and the children of every expanded item.
    int VisibleCount();
    // Expands or collapses the selected item as the user does it with the keyboard.
    void ExpandByKey(HTREEITEM hItem);
    void CollapseByKey(HTREEITEM hItem);
    void Select(HTREEITEM hItem) { Tree().SelectItem(hItem); }
    void SelectFolder(LPCWSTR rel);
    void SetKeyword(LPCWSTR keyword) { m_pTree->m_editKeyword.SetWindowText(keyword); }
    // Opens the search button's menu by its arrow and chooses the item at a position.
    void ChooseSearchMenu(int nPosition);
    void ClickSearch() { m_pTree->m_btnSearch.SendMessage(BM_CLICK); }
    // Selects the folder, sets the keyword and mode, and clicks the button's face.
    void Search(LPCWSTR rel, LPCWSTR keyword, int nMode);

    // --- the store and the result list ---
    std::vector<Record> Store() const;
    std::vector<std::wstring> ListLines();
    int ListSelection() { return m_pViews->m_listResults.GetCurSel(); }
    // Puts records in the store as a producer does, and has the list show them.
    void Fill(const std::vector<Record>& records);

    // --- the results pane ---
    // A right button release on the list at a client point, through the panes' PreTranslateMessage.
    void RightClickList(CPoint client);
    // The index of the line that shows a file name.
    int LineOf(const std::wstring& name);
    // A client point on a line, halfway down.
    CPoint LinePoint(int nLine);
    // Selects the line and picks a context menu item by position.
    void ChooseFromContextMenu(int nLine, int nPosition);
    // A double click on the line with the mouse.
    void DoubleClickLine(int nLine);
    void ClickList() { m_pViews->m_btnList.SendMessage(BM_CLICK); }
    void ClickContent() { m_pViews->m_btnContent.SendMessage(BM_CLICK); }
    void ChooseOptionsMenu(int nPosition);
    void ClickOptions() { m_pViews->m_btnOptions.SendMessage(BM_CLICK); }
    std::wstring ContentText() const;
    bool InContentMode();

    CTempDir dir;
    CtarnelDlg dlg;
    CTestTabTree* m_pTree = nullptr;
    CTestTabViews* m_pViews = nullptr;
};
