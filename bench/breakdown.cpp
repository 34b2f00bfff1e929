/*
 * Splits the time of a content search into walk, open, read and rest, and sets it beside a floor
 * that merely reads the files. MeasureBreakdown times a search by name as the walk, then runs the
 * content search while CTimedCalls has the program's open and read pointers aimed at timing
 * wrappers. The floor goes through the same steps with BareWalk and ReadEvery. Each timed round is
 * stored in Parts, and the medians become report rows.
 */
#include "bench/breakdown.h"
#include "bench/baselines.h"
#include "bench/benchwindows.h"
#include "framework/file.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct CallTimes
{
    double dOpenMs = 0;
    double dReadMs = 0;
};

// Set only while a CTimedCalls lives; the wrappers write through it unchecked.
CallTimes* s_pTimes = nullptr;
CREATEFILEW_FN s_pfnOldOpen = nullptr;
READFILE_FN s_pfnOldRead = nullptr;

double TicksToMs(LONGLONG n)
{
    static const double dPerTick = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        // Milliseconds in one tick, worked out once: at 10000000 ticks a second it is 0.0001.
        return 1000.0 / static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(n) * dPerTick;
}

LONGLONG Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

HANDLE WINAPI TimedOpen(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition, DWORD flags,
                        HANDLE hTemplate)
{
    const LONGLONG t0 = Now();
    const HANDLE h = s_pfnOldOpen(path, access, share, sa, disposition, flags, hTemplate);
    s_pTimes->dOpenMs += TicksToMs(Now() - t0);
    return h;
}

BOOL WINAPI TimedRead(HANDLE h, LPVOID buf, DWORD n, LPDWORD pRead, LPOVERLAPPED pOverlapped)
{
    const LONGLONG t0 = Now();
    const BOOL ok = s_pfnOldRead(h, buf, n, pRead, pOverlapped);
    s_pTimes->dReadMs += TicksToMs(Now() - t0);
    return ok;
}

// The seams timed while it lives.
class CTimedCalls
{
public:
    // One at a time: a second one nested inside would save TimedOpen as the old pointer, and
    // TimedOpen would then call itself without end.
    explicit CTimedCalls(CallTimes& times)
    {
        s_pTimes = &times;
        s_pfnOldOpen = g_pfnCreateFile;
        s_pfnOldRead = g_pfnReadFile;
        g_pfnCreateFile = TimedOpen;
        g_pfnReadFile = TimedRead;
    }
    ~CTimedCalls()
    {
        g_pfnCreateFile = s_pfnOldOpen;
        g_pfnReadFile = s_pfnOldRead;
        s_pTimes = nullptr;
    }
    CTimedCalls(const CTimedCalls&) = delete;
    CTimedCalls& operator=(const CTimedCalls&) = delete;
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

struct Parts
{
    std::vector<double> walk, open, read, rest, whole;
    void Add(double dWalk, double dWhole, const CallTimes& t)
    {
        walk.push_back(dWalk);
        open.push_back(t.dOpenMs);
        read.push_back(t.dReadMs);
        // Whole 100, walk 30, open 20 and read 25 leave 25. The walk comes from a separate run, so
        // noise can push a small rest below zero.
        rest.push_back(dWhole - dWalk - t.dOpenMs - t.dReadMs);
        whole.push_back(dWhole);
    }
};

} // namespace

void MeasureBreakdown(const CorpusInfo& info, const Runs& runs, CReport& report)
{
    fprintf(stderr, "  %ls: where the content search's time goes\n", static_cast<LPCWSTR>(info.strName));
    CBenchWindows win(info.strRoot);
    if (!win.IsOpen())
        return;
    Parts tarnel, floor;
    for (int i = 0; i < runs.nWarmups + runs.nTimed; ++i)
    {
        // tarnel's walk: a search by name for the content keyword, which no name holds
        win.SetKeyword(L"xylophone");
        CStopwatch walk;
        win.Search(info.strRoot, 0);
        const double dWalk = walk.Ms();
        // Declared outside the block, so the times outlive the hooks, which are gone before the
        // bare walk starts.
        CallTimes t;
        double dWhole = 0;
        {
            CTimedCalls timed(t);
            CStopwatch whole;
            win.Search(info.strRoot, 1);
            dWhole = whole.Ms();
        }
        CStopwatch bare;
        BareWalk(info.strRoot);
        const double dBare = bare.Ms();
        CallTimes f;
        double dFloor = 0;
        {
            CTimedCalls timed(f);
            CStopwatch whole;
            ReadEvery(info.strRoot, kFloorBlock);
            dFloor = whole.Ms();
        }
        // Warm-up rounds do the full work and are dropped only here.
        if (i < runs.nWarmups)
            continue;
        tarnel.Add(dWalk, dWhole, t);
        floor.Add(dBare, dFloor, f);
    }
    const std::string name = Narrow(info.strName);
    auto row = [&](const char* pszPart, const std::vector<double>& a, const std::vector<double>& b) {
        BreakdownRow r;
        r.strCorpus = name;
        r.strPart = pszPart;
        // Each part gets its own median, so the parts need not add up exactly to the whole.
        r.dTarnelMs = Median(a);
        r.dFloorMs = Median(b);
        report.AddBreakdown(r);
    };
    row("the walk (tarnel's: a search by name that finds nothing; the floor's: the bare walk)", tarnel.walk, floor.walk);
    row("opening the .txt files (in CreateFileW)", tarnel.open, floor.open);
    row("reading them (in ReadFile)", tarnel.read, floor.read);
    row("the rest: closing them, and tarnel's test of the text and its work per file", tarnel.rest, floor.rest);
    row("the whole content search", tarnel.whole, floor.whole);
}
