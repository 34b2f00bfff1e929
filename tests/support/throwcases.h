#pragma once
// The kinds of exception a handler can let out, each with the text that reports it to the user.
#include "framework/exceptions.h"
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct ThrowCase
{
    const char* what;
    std::function<void()> fnThrow;
    std::wstring text;
};

// An exception of the framework whose words are made by the test's function.
class CWordsException : public CException
{
public:
    explicit CWordsException(std::function<CString()> fnWords) : m_fnWords(std::move(fnWords)) {}
    CString GetErrorMessage() const override { return m_fnWords(); }

private:
    std::function<CString()> m_fnWords;
};

inline std::vector<ThrowCase> ThrowCases()
{
    const std::wstring internal = L"程序内部错误。";
    return {
        { "out of memory", [] { throw std::bad_alloc(); }, L"内存不足。" },
        { "an invalid argument", [] { throw CInvalidArgException(); }, L"参数无效。" },
        { "a file error",
          [] { throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, L"C:\\data\\a b.txt"); },
          L"操作文件C:\\data\\a b.txt时发生异常!" },
        { "an exception whose words cannot be made for lack of memory",
          [] { throw CWordsException([]() -> CString { throw std::bad_alloc(); }); }, L"内存不足。" },
        { "an exception whose words cannot be made for another reason",
          [] { throw CWordsException([]() -> CString { throw std::runtime_error("no words"); }); }, internal },
        { "an exception without words", [] { throw CWordsException([] { return CString(); }); }, internal },
        { "a standard exception", [] { throw std::runtime_error("broken"); }, internal },
        { "anything else", [] { throw 42; }, internal },
    };
}
