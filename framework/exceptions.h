#pragma once
// The framework's exceptions. They are thrown by value and caught by reference.
#include "framework/cstring.h"

class CException
{
public:
    virtual ~CException() = default;
    // The text that tells the user what went wrong; empty when the exception has no words of its own.
    virtual CString GetErrorMessage() const { return CString(); }
};

// An index or argument outside what an operation accepts.
class CInvalidArgException : public CException
{
public:
    CString GetErrorMessage() const override { return L"参数无效。"; }
};

// A failed system call on a file; carries the file's full path and the system's error code.
class CFileException : public CException
{
public:
    enum Cause { none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles,
                 accessDenied, invalidFile, removeCurrentDir, directoryFull, badSeek,
                 hardIO, sharingViolation, lockViolation, diskFull, endOfFile };

    CFileException(int cause = none, LONG lOsError = -1, LPCWSTR pszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(pszFileName) {}

    static int OsErrorToCause(LONG lOsError);

    // Names the file by its full path.
    CString GetErrorMessage() const override
    {
        CString strMessage;
        strMessage.Format(L"操作文件%s时发生异常!", static_cast<LPCWSTR>(m_strFileName));
        return strMessage;
    }

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
