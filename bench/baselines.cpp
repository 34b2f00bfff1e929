#include "bench/baselines.h"
#include "framework/stdiofile.h"
#include "search/folderidentity.h"
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

const size_t kFloorBlock = CStdioFile::kMaxBlockSize;

namespace {

bool IsDots(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool IsTxt(const wchar_t* name)
{
    const wchar_t* dot = wcsrchr(name, L'.');
    return _wcsicmp(dot ? dot : name, L".txt") == 0;
}

// path holds the folder; each level appends its entry names in place, so no string is built.
template <class FileFn>
void Walk(std::wstring& path, WalkCount& count, FileFn&& onFile)
{
    const size_t len = path.size();
    path += L"\\*";
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(path.c_str(), &fd);
    path.resize(len);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // a link is entered unless it leads back up the tree, as the search does, so that
            // both meet the same entries in a folder of the user's (the corpora hold no links)
            if (IsDots(fd.cFileName) || ((fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                                         IsLinkToAncestor(CString(path), fd.cFileName)))
                continue;
            ++count.nFolders;
            path += L'\\';
            path += fd.cFileName;
            Walk(path, count, onFile);
            path.resize(len);
            continue;
        }
        ++count.nFiles;
        onFile(path, fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

} // namespace

WalkCount BareWalk(const CString& strFolder)
{
    WalkCount count;
    std::wstring path = strFolder.Str();
    Walk(path, count, [](const std::wstring&, const wchar_t*) {});
    return count;
}

namespace {

// Each .txt file the walk meets, opened as a reader opens it, handed to onOpen, and closed.
template <class ReadFn>
WalkCount WalkTxt(const CString& strFolder, ReadFn&& onOpen)
{
    WalkCount count;
    std::wstring path = strFolder.Str();
    std::wstring file;
    Walk(path, count, [&](const std::wstring& folder, const wchar_t* name) {
        if (!IsTxt(name))
            return;
        file = folder;
        file += L'\\';
        file += name;
        // through the program's seam, as tarnel opens them, so that a count or a timing of the
        // calls takes both alike
        HANDLE h = g_pfnCreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return;
        ++count.nTxt;
        onOpen(h);
        CloseHandle(h);
    });
    return count;
}

} // namespace

WalkCount ReadEvery(const CString& strFolder, size_t nBlock)
{
    // One block for every run, as tarnel's reader keeps its largest: under Wine, making and
    // freeing a large block costs more than reading into it.
    static std::vector<char> block;
    if (block.size() != nBlock)
        block.assign(nBlock, '\0');
    ULONGLONG nBytes = 0;
    WalkCount count = WalkTxt(strFolder, [&](HANDLE h) {
        DWORD n = 0;
        while (g_pfnReadFile(h, block.data(), static_cast<DWORD>(block.size()), &n, nullptr) && n > 0)
            nBytes += n;
    });
    count.nBytes = nBytes;
    return count;
}

WalkCount BlockScan(const CString& strFolder, char chByte)
{
    std::vector<char> block(1 << 20);
    ULONGLONG nBytes = 0, nFound = 0;
    WalkCount count = WalkTxt(strFolder, [&](HANDLE h) {
        DWORD n = 0;
        while (ReadFile(h, block.data(), static_cast<DWORD>(block.size()), &n, nullptr) && n > 0)
        {
            nBytes += n;
            const char* p = block.data();
            const char* end = p + n;
            while ((p = static_cast<const char*>(memchr(p, chByte, end - p))) != nullptr)
            {
                ++nFound;
                ++p;
            }
        }
    });
    count.nBytes = nBytes;
    count.nFound = nFound;
    return count;
}

namespace {

// What tarnel asks a list of n lines to set aside before it adds them.
void InitStorage(HWND hList, size_t n)
{
    SendMessageW(hList, LB_INITSTORAGE, static_cast<WPARAM>(n), static_cast<LPARAM>(n * 64 * sizeof(wchar_t)));
}

} // namespace

int BareListFill(HWND hList, const CString& strFolder, size_t nLines)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hList, LB_RESETCONTENT, 0, 0);
    InitStorage(hList, nLines);
    std::wstring line;
    int n = 0;
    do
    {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        line = fd.cFileName;
        line += L" ==> ";
        line += strFolder.Str();
        SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ++n;
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    return n;
}

int BareWalkListFill(HWND hList, const CString& strFolder, size_t nLines)
{
    const bool bShown = (GetWindowLongW(hList, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bShown)
        SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hList, LB_RESETCONTENT, 0, 0);
    InitStorage(hList, nLines);
    WalkCount count;
    std::wstring path = strFolder.Str();
    std::wstring line;
    int n = 0;
    Walk(path, count, [&](const std::wstring& folder, const wchar_t* name) {
        line = name;
        for (wchar_t& ch : line)
        {
            if (ch >= L'A' && ch <= L'Z')
                ch = static_cast<wchar_t>(ch + (L'a' - L'A'));
        }
        line += L" ==> ";
        line += folder;
        SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ++n;
    });
    if (bShown)
        SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    return n;
}

WalkCount BareSubfolderInsert(HWND hTree, const std::vector<HTREEITEM>& items, const std::vector<std::wstring>& folders)
{
    WalkCount count;
    std::wstring pattern;
    SendMessageW(hTree, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < folders.size() && i < items.size(); ++i)
    {
        pattern = folders[i];
        pattern += L"\\*";
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            {
                ++count.nFiles;
                continue;
            }
            if (IsDots(fd.cFileName))
                continue;
            TVINSERTSTRUCTW tvis = {};
            tvis.hParent = items[i];
            tvis.hInsertAfter = TVI_LAST;
            tvis.item.mask = TVIF_TEXT;
            tvis.item.pszText = fd.cFileName;
            if (SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tvis)))
                ++count.nFolders;
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    SendMessageW(hTree, WM_SETREDRAW, TRUE, 0);
    return count;
}

size_t WholeLoad(HWND hEdit, const CString& strFile)
{
    HANDLE h = CreateFileW(strFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size = {};
    GetFileSizeEx(h, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD n = 0;
    BOOL ok = ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
    if (!ok)
        return 0;
    bytes.resize(n);
    size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int len = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + skip, static_cast<int>(bytes.size() - skip), nullptr, 0);
    std::wstring text(len, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data() + skip, static_cast<int>(bytes.size() - skip), &text[0], len);
    // the control takes a copy of its own: the bytes are gone by then
    std::string().swap(bytes);
    SendMessageW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return text.size();
}

size_t FirstCharsLoad(HWND hEdit, const CString& strFile, size_t nChars, size_t nLine)
{
    HANDLE h = CreateFileW(strFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE || nLine == 0)
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return 0;
    }
    std::string bytes(nChars, '\0');
    DWORD n = 0;
    BOOL ok = ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
    if (!ok || n == 0)
        return 0;
    // Lines of nLine characters, each with its CR LF, nChars characters in all, converted straight
    // into their places: a file without a mark or a line break in a code page of one byte a
    // character, so that a line's bytes are its characters.
    std::wstring text(nChars, L'\0');
    size_t len = 0;
    for (size_t at = 0; at < n && len + 2 < nChars;)
    {
        const size_t nTake = std::min({ nLine, nChars - len - 2, static_cast<size_t>(n) - at });
        const int nGot = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data() + at, static_cast<int>(nTake), &text[len],
                                             static_cast<int>(nChars - len));
        if (nGot <= 0)
            return 0;
        len += static_cast<size_t>(nGot);
        text[len++] = L'\r';
        text[len++] = L'\n';
        at += nTake;
    }
    text.resize(len);
    // the control takes a copy of its own: the bytes are gone by then
    std::string().swap(bytes);
    SendMessageW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return text.size();
}

bool RunCommand(const CString& strCommandLine)
{
    std::wstring cmd = strCommandLine.Str();
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool RunCommand(const CString& strCommandLine, std::string& strOutput)
{
    strOutput.clear();
    SECURITY_ATTRIBUTES sa = { sizeof(sa), nullptr, TRUE };
    HANDLE hRead = nullptr, hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    // only the writing end goes to the child: with the reading end in it too, no read would end
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring cmd = strCommandLine.Str();
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    CloseHandle(hWrite);
    if (started)
    {
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(hRead, buf, sizeof(buf), &n, nullptr) && n > 0)
            strOutput.append(buf, n);
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(hRead);
    return started != FALSE;
}
