#pragma once
// The kinds of exception a handler can let out, each with the text that reports it to the user.
#include "framework/exceptions.h"
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

struct ThrowCase
{
    const char* what;
    std::function<void()> fnThrow;
    std::wstring text;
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
        { "a standard exception", [] { throw std::runtime_error("broken"); }, internal },
        { "anything else", [] { throw 42; }, internal },
    };
}
