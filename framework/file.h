#pragma once
// CFile: a file opened by name, read straight from its handle.
#include "framework/exceptions.h"

// How files are opened by name: CreateFileW, unless a test has put another in its place.
typedef HANDLE(WINAPI* CREATEFILEW_FN)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
extern CREATEFILEW_FN g_pfnCreateFile;
// How an open file is read: ReadFile, unless a test or the benchmark has put another in its place.
typedef BOOL(WINAPI* READFILE_FN)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
extern READFILE_FN g_pfnReadFile;

class CFile
{
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Without an error record a failed open just returns FALSE.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Reads up to nCount bytes at the current position; 0 at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual void Close();
    // The size of the file in bytes.
    ULONGLONG GetLength() const;

    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

    // What CreateFile is to share with other openers for these flags.
    static DWORD ShareModeOf(UINT nOpenFlags);

protected:
    [[noreturn]] void ThrowOsError(DWORD dwError) const;

    CString m_strFileName;
};
