#include "framework/file.h"
#include "framework/extendedpath.h"

CREATEFILEW_FN g_pfnCreateFile = ::CreateFileW;
READFILE_FN g_pfnReadFile = ::ReadFile;

int CFileException::OsErrorToCause(LONG lOsError)
{
    switch (lOsError)
    {
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_CRC: return hardIO;
    default: return genericException;
    }
}

DWORD CFile::ShareModeOf(UINT nOpenFlags)
{
    // Share bits added to a mode widen it: deny-none with anything is deny-none, never the
    // exclusive open that their sum would otherwise read as. Deny-none also lets another
    // program delete or rename the file meanwhile.
    if (nOpenFlags & shareDenyNone)
        return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    switch (nOpenFlags & (shareExclusive | shareDenyWrite))
    {
    case shareDenyWrite: return FILE_SHARE_READ;
    case shareDenyRead: return FILE_SHARE_WRITE;
    default: return 0;  // shareExclusive, and shareCompat as the platform has it
    }
}

CFile::~CFile()
{
    if (IsOpen())
        CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (IsOpen())
        Close();
    // The file is opened by the name it has; messages show its full path in the ordinary form,
    // an absolute path as it was given, trailing dots and spaces included.
    const CString strSystemPath = ToExtendedPath(lpszFileName);
    m_strFileName = FromExtendedPath(strSystemPath);

    DWORD dwAccess = GENERIC_READ;
    switch (nOpenFlags & 3)
    {
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    }

    const DWORD dwShare = ShareModeOf(nOpenFlags);

    DWORD dwCreate = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE h = g_pfnCreateFile(strSystemPath, dwAccess, dwShare, nullptr, dwCreate, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        if (pError)
        {
            LONG err = static_cast<LONG>(GetLastError());
            *pError = CFileException(CFileException::OsErrorToCause(err), err, m_strFileName);
        }
        return FALSE;
    }
    m_hFile = h;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    DWORD nRead = 0;
    if (!g_pfnReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        ThrowOsError(GetLastError());
    return nRead;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero = {}, pos = {};
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        ThrowOsError(GetLastError());
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER off, pos = {};
    off.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, off, &pos, nFrom))
        ThrowOsError(GetLastError());
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowOsError(GetLastError());
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close()
{
    if (IsOpen())
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

void CFile::ThrowOsError(DWORD dwError) const
{
    LONG err = static_cast<LONG>(dwError);
    throw CFileException(CFileException::OsErrorToCause(err), err, m_strFileName);
}
