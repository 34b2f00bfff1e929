#pragma once
// Out of memory on purpose (heapcount.cpp).
#include <cstddef>

// While it exists, every request for more than a number of bytes of C++ heap at once fails
// with std::bad_alloc, as in a 32-bit process whose address space is too cut up for a large
// block: small requests still succeed, so the program can go on and report it.
class CHeapBlockLimit
{
public:
    explicit CHeapBlockLimit(size_t nBytes);
    ~CHeapBlockLimit();
    CHeapBlockLimit(const CHeapBlockLimit&) = delete;
    CHeapBlockLimit& operator=(const CHeapBlockLimit&) = delete;

private:
    size_t m_nOld;
};
