#pragma once
// Wall-clock timing of repeated runs, and the process's peak memory.
#include <windows.h>
#include <functional>

class CStopwatch
{
public:
    CStopwatch() { QueryPerformanceCounter(&m_start); }
    double Ms() const;

private:
    LARGE_INTEGER m_start;
};

struct Runs
{
    int nWarmups = 1;
    int nTimed = 9;  // for a pair of measurements, an even number (see MedianPairMs)
};

// prepare runs untimed before every run; the median of the timed runs, in milliseconds.
double MedianMs(const Runs& runs, const std::function<void()>& prepare, const std::function<void()>& action);
double MedianMs(const Runs& runs, const std::function<void()>& action);

struct PairMs
{
    double dFirst;
    double dSecond;
    double dRatio;   // the median of first / second, each run's pair taken alone
};
// Two measurements taken in turns, run by run, so both see the same load of a shared machine:
// the medians of each, and the median of the ratios of the pairs, which a burst of load that
// falls on both runs of a pair leaves alone. The order swaps every turn; with an even number of
// timed turns each goes first as often as the other, and whatever the order does to a pair, or
// a load that grows or falls through the turns, weighs on both alike: with one order once more,
// the median would take that order's lean whole. The prepare functions run untimed before their
// measurement.
PairMs MedianPairMs(const Runs& runs, const std::function<void()>& prepareFirst, const std::function<void()>& first,
                    const std::function<void()>& prepareSecond, const std::function<void()>& second);

// PROCESS_MEMORY_COUNTERS::PeakWorkingSetSize of this process, in bytes.
SIZE_T PeakWorkingSet();

struct WorkingSet
{
    SIZE_T nNow = 0;    // WorkingSetSize
    SIZE_T nPeak = 0;   // PeakWorkingSetSize: no call resets it, so a measurement that wants its
                        // own peak runs in a process of its own
};
WorkingSet ProcessWorkingSet();
