#pragma once
// What the fault cases need beyond the ordinary fixtures: files and folders that another
// program holds, names that only the Unix side under Wine can give, trees deeper than the
// path limit, and counts of what the process holds.
#include "tests/support/decodedlines.h"
#include "tests/support/testfiles.h"
#include "tests/support/underwine.h"
#include <ostream>
#include <string>
#include <vector>

// A file or folder held open with nothing shared by a second process, as another program
// would hold it: nobody else can open the file or list the folder while the object holds it.
// Running as root, a chmod would not stop anyone, and Wine checks no Unix permissions for
// root either; this sharing check is one that Wine itself enforces on every open and listing.
class CHeldByOtherProcess
{
public:
    explicit CHeldByOtherProcess(LPCWSTR path);
    ~CHeldByOtherProcess() { Release(); }
    CHeldByOtherProcess(const CHeldByOtherProcess&) = delete;
    CHeldByOtherProcess& operator=(const CHeldByOtherProcess&) = delete;

    bool Held() const { return m_bHeld; }
    // Ends the holder, and with it the hold.
    void Release();

private:
    PROCESS_INFORMATION m_pi = {};
    bool m_bHeld = false;
};

// Folders beyond MAX_PATH, reached through the \\?\ prefix.
bool MakeDirLong(LPCWSTR path);
bool WriteFileLong(LPCWSTR path, const std::string& bytes);
void RemoveTreeLong(LPCWSTR path);

// What the process holds. Each count is the system's where it keeps one; Wine answers 0 for
// the handle count and for GetGuiResources, so there the handle values that name a live object
// are counted instead (see faultsupport.cpp).
struct CHoldings
{
    DWORD nHandles = 0;
    DWORD nGdiObjects = 0;
    DWORD nUserObjects = 0;
    SIZE_T nPrivateBytes = 0;  // committed memory of the process
    size_t nHeapBytes = 0;     // what the C++ heap holds for the program, to the byte
};
CHoldings MeasureHoldings();
void PrintTo(const CHoldings& h, std::ostream* os);

// The bytes of C++ heap in use, and the most in use since the last reset (heapcount.cpp).
size_t HeapBytesInUse();
size_t HeapPeakBytes();
void ResetHeapPeak();

// While it exists, counts the requests for at least a number of bytes of C++ heap at once.
class CHeapLargeRequests
{
public:
    explicit CHeapLargeRequests(size_t nBytes);
    ~CHeapLargeRequests();
    CHeapLargeRequests(const CHeapLargeRequests&) = delete;
    CHeapLargeRequests& operator=(const CHeapLargeRequests&) = delete;
    size_t Count() const;

private:
    size_t m_nOld;
    size_t m_nCountedBefore;
};
