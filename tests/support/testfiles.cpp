/*
 * Builds and clears test fixtures on disk, encodes text for them, and diverts message boxes into
 * memory. A temporary folder claims a unique name when constructed and hands its path to the
 * recursive removal when destroyed, so files and folders made below it need no cleanup of their
 * own. Fixture writing and folder making report trouble as fatal gtest assertions, whereas removal
 * ignores failures. The message box capture works through one static pointer that its hook
 * function writes to.
 */
#include "testfiles.h"
#include "framework/msgbox.h"
#include <gtest/gtest.h>
#include <shellapi.h>

CTempDir::CTempDir()
{
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, base);
    CString root(base);
    if (!root.IsEmpty() && root[root.GetLength() - 1] == L'\\')
        root = root.Left(root.GetLength() - 1);
    static unsigned s_nCounter = 0;
    // CreateDirectoryW is itself the test for a free name: when a folder with this process id and
    // number is left from before, the next number is tried. Any other error throws, as it would
    // repeat forever.
    for (;;)
    {
        CString name;
        name.Format(L"%s\\tarnel-test-%lu-%u", static_cast<LPCWSTR>(root), GetCurrentProcessId(), ++s_nCounter);
        if (CreateDirectoryW(name, nullptr))
        {
            m_strPath = name;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create a temporary folder");
    }
}

CTempDir::~CTempDir()
{
    RemoveTree(m_strPath);
}

void WriteBytes(LPCWSTR path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create fixture file";
    size_t done = 0;
    while (done < bytes.size())
    {
        // A write takes at most 16 MiB, so the count fits a DWORD: 40 MiB goes out as 16, 16 and
        // 8.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
        DWORD written = 0;
        BOOL ok = WriteFile(h, bytes.data() + done, chunk, &written, nullptr);
        if (!ok || written == 0)
            break;
        done += written;
    }
    CloseHandle(h);
    // Checked only after the handle is closed, so a failure here leaves no file open.
    ASSERT_EQ(done, bytes.size()) << "short write of fixture file";
}

std::string ReadAsWritten(LPCWSTR path)
{
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "(error " + std::to_string(GetLastError()) + ")";
    std::string bytes(1 << 16, '\0');
    DWORD read = 0;
    // A failed read gives an empty string, just as an empty file does; only a failed open gives
    // the error text.
    if (!ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
        read = 0;
    CloseHandle(h);
    bytes.resize(read);
    return bytes;
}

void MakeDir(LPCWSTR path)
{
    ASSERT_TRUE(CreateDirectoryW(path, nullptr)) << "cannot create fixture folder";
}

void RemoveTree(LPCWSTR path)
{
    CString pattern = CString(path) + L"\\*";
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            // Following ".." would climb out of the tree; continue still runs FindNextFileW in the
            // loop's condition.
            if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0)
                continue;
            CString child = CString(path) + L'\\' + fd.cFileName;
            // a link to a folder is removed as a link, never followed
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(child);
            else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(child);
            else
            {
                // DeleteFileW refuses a read-only file, so the attributes are reset first.
                SetFileAttributesW(child, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child);
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Succeeds only on an empty folder, hence after the children.
    RemoveDirectoryW(path);
}

std::string ToCodePage(const std::wstring& text, UINT codePage)
{
    if (text.empty())
        return std::string();
    // The explicit length keeps embedded NULs and adds no terminator to the count.
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::string ToUtf8(const std::wstring& text)
{
    return ToCodePage(text, CP_UTF8);
}

std::string ToUtf16(const std::wstring& text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (wchar_t ch : text)
    {
        // Writes no byte order mark; "A" (0x0041) becomes 41 00, or 00 41 when big-endian.
        char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>((ch >> 8) & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

static CMessageBoxCapture* s_pCapture = nullptr;

static int CaptureBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT)
{
    s_pCapture->owners.push_back(owner);
    s_pCapture->texts.push_back(text);
    s_pCapture->captions.push_back(caption);
    return IDOK;
}

CMessageBoxCapture::CMessageBoxCapture()
{
    // Set before the hook is installed, because CaptureBox uses the pointer unchecked; the
    // destructor undoes both in reverse order.
    s_pCapture = this;
    m_pfnOldHook = AfxSetMessageBoxHook(CaptureBox);
}

CMessageBoxCapture::~CMessageBoxCapture()
{
    AfxSetMessageBoxHook(m_pfnOldHook);
    s_pCapture = nullptr;
}
