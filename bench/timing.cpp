/*
 * Times actions with the performance counter and reduces the repeated runs to medians, and reads
 * the process's working set. Both kinds of measurement go through TimeOnce, which keeps the
 * preparation off the clock, and drop the warm-up runs before Median sees the times.
 */
#include "bench/timing.h"
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Leaves m_start alone, so it can be read repeatedly as time goes on. At 10,000,000 ticks a
// second, 25,000 ticks give 2.5 ms.
double CStopwatch::Ms() const
{
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    return static_cast<double>(now.QuadPart - m_start.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

namespace {

double TimeOnce(const std::function<void()>& prepare, const std::function<void()>& action)
{
    // An empty function is skipped; the shorter MedianMs relies on this when it passes nullptr.
    if (prepare)
        prepare();
    CStopwatch watch;
    action();
    return watch.Ms();
}

// Takes its own copy to sort, so the caller's order stays. Nine times give times[4], eight the
// mean of times[3] and times[4], none 0.
double Median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

} // namespace

double MedianMs(const Runs& runs, const std::function<void()>& prepare, const std::function<void()>& action)
{
    std::vector<double> times;
    for (int i = 0; i < runs.nWarmups + runs.nTimed; ++i)
    {
        double ms = TimeOnce(prepare, action);
        if (i >= runs.nWarmups)
            times.push_back(ms);
    }
    return Median(times);
}

PairMs MedianPairMs(const Runs& runs, const std::function<void()>& prepareFirst, const std::function<void()>& first,
                    const std::function<void()>& prepareSecond, const std::function<void()>& second)
{
    std::vector<double> a, b, ratios;
    for (int i = 0; i < runs.nWarmups + runs.nTimed; ++i)
    {
        // the order swaps every run, so that neither always follows the other
        double msA = 0, msB = 0;
        if (i % 2 == 0)
        {
            msA = TimeOnce(prepareFirst, first);
            msB = TimeOnce(prepareSecond, second);
        }
        else
        {
            msB = TimeOnce(prepareSecond, second);
            msA = TimeOnce(prepareFirst, first);
        }
        if (getenv("TARNEL_BENCH_TRACE"))
            fprintf(stderr, "turn %d: %.1f %.1f ratio %.3f%s\n", i, msA, msB, msB > 0 ? msA / msB : 0, i % 2 ? " (second first)" : "");
        if (i >= runs.nWarmups)
        {
            a.push_back(msA);
            b.push_back(msB);
            // A second time of 0 is entered as ratio 0 instead of being divided by, and it still
            // counts in the median.
            ratios.push_back(msB > 0 ? msA / msB : 0);
        }
    }
    // The third figure need not be the first over the second: the pairs 10/10, 20/5 and 30/20 have
    // the median ratio 1.5, while their medians, 20 and 10, would give 2.
    return { Median(a), Median(b), Median(ratios) };
}

double MedianMs(const Runs& runs, const std::function<void()>& action)
{
    return MedianMs(runs, nullptr, action);
}

SIZE_T PeakWorkingSet()
{
    return ProcessWorkingSet().nPeak;
}

WorkingSet ProcessWorkingSet()
{
    WorkingSet ws;
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    // When the call fails, both figures stay 0.
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)))
    {
        ws.nNow = pmc.WorkingSetSize;
        ws.nPeak = pmc.PeakWorkingSetSize;
    }
    return ws;
}
