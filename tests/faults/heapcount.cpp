// The C++ heap of this test program, counted to the byte: every new and delete goes through
// here, so a case can see what a loop leaves behind, or the most one operation ever held.
#include "tests/faults/faultsupport.h"
#include "tests/faults/heaplimit.h"
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<size_t> s_nInUse(0);
std::atomic<size_t> s_nPeak(0);
std::atomic<size_t> s_nBlockLimit(SIZE_MAX);
std::atomic<size_t> s_nCountFrom(SIZE_MAX);
std::atomic<size_t> s_nCounted(0);

void* Take(size_t n)
{
    if (n > s_nBlockLimit)
        throw std::bad_alloc();
    if (n >= s_nCountFrom)
        ++s_nCounted;
    void* p = malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    size_t now = s_nInUse += _msize(p);
    size_t peak = s_nPeak;
    while (now > peak && !s_nPeak.compare_exchange_weak(peak, now))
    {
    }
    return p;
}

void Give(void* p)
{
    if (!p)
        return;
    s_nInUse -= _msize(p);
    free(p);
}

} // namespace

void* operator new(size_t n) { return Take(n); }
void* operator new[](size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }

size_t HeapBytesInUse()
{
    return s_nInUse;
}

size_t HeapPeakBytes()
{
    return s_nPeak;
}

void ResetHeapPeak()
{
    s_nPeak = s_nInUse.load();
}

CHeapBlockLimit::CHeapBlockLimit(size_t nBytes)
    : m_nOld(s_nBlockLimit.exchange(nBytes))
{
}

CHeapBlockLimit::~CHeapBlockLimit()
{
    s_nBlockLimit = m_nOld;
}

CHeapLargeRequests::CHeapLargeRequests(size_t nBytes)
    : m_nOld(s_nCountFrom.exchange(nBytes)), m_nCountedBefore(s_nCounted)
{
}

CHeapLargeRequests::~CHeapLargeRequests()
{
    s_nCountFrom = m_nOld;
}

size_t CHeapLargeRequests::Count() const
{
    return s_nCounted - m_nCountedBefore;
}
