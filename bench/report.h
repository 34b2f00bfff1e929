#pragma once
// The benchmark's output: a Markdown section that bench/run.sh files into docs/performance.md.
#include <string>
#include <vector>

enum RowKind
{
    rowRatio,     // tarnel / baseline, against a ceiling
    rowSpeedup,   // baseline / tarnel, reported only
    rowGrowth,    // how much the time per file grows from the smaller corpus to the larger, over its
                  // baseline's growth, against a ceiling
    rowContext,   // a figure for comparison only, with its ratio to a reference
    rowNotMeasured, // a ratio that could not be measured on this machine, with the reason
};

struct ReportRow
{
    RowKind kind = rowRatio;
    std::string strWhat;
    double dTarnelMs = 0;      // rowContext: the figure itself
    std::string strBaseline;   // what the baseline did
    double dBaselineMs = 0;    // rowContext: the reference
    // rowRatio: the median of the ratios of paired runs; rowGrowth: the larger corpus's such ratio
    // over the smaller's; 0 for the ratio of the figures shown
    double dRatio = 0;
    double dTarget = 0;        // the ceiling of the ratio; 0 for none
    std::string strWhyNot;     // rowNotMeasured: why
};

// What one run of a measurement and of its baseline took in memory, each in a process of its own.
struct MemoryRow
{
    std::string strWhat;
    unsigned long long nTarnelBytes = 0;
    bool bTarnelBound = false;     // the run did not raise the process's peak: at most this much
    std::string strBaseline;
    unsigned long long nBaselineBytes = 0;
    bool bBaselineBound = false;
    // the ceilings of tarnel's figure, in bytes and over the baseline's; 0 for none; met when it is
    // under both
    unsigned long long nTargetBytes = 0;
    double dTargetRatio = 0;
};

// One part of a content search's time, tarnel's and its floor's (see MeasureBreakdown).
struct BreakdownRow
{
    std::string strCorpus;
    std::string strPart;
    double dTarnelMs = 0;
    double dFloorMs = 0;
};

class CReport
{
public:
    void Add(const ReportRow& row) { m_rows.push_back(row); }
    void AddMemory(const MemoryRow& row) { m_memory.push_back(row); }
    void AddBreakdown(const BreakdownRow& row) { m_breakdown.push_back(row); }
    void Note(const std::string& strLine) { m_notes.push_back(strLine); }
    // A check of what a measurement did that failed: a note under the tables, and the run fails.
    void CheckFailed(const std::string& strWhat)
    {
        m_notes.push_back("Check failed: " + strWhat + ".");
        m_bCheckFailed = true;
    }
    void Corpus(const std::string& strLine) { m_corpora.push_back(strLine); }
    // Prints the section; returns false when a ratio or a memory figure misses its target, or a
    // check failed.
    bool Print(const std::string& strTitle, const std::string& strMachine, double dTotalSeconds, size_t nPeakBytes) const;

private:
    std::vector<ReportRow> m_rows;
    std::vector<MemoryRow> m_memory;
    std::vector<BreakdownRow> m_breakdown;
    std::vector<std::string> m_notes;
    std::vector<std::string> m_corpora;
    bool m_bCheckFailed = false;
};

// 52,001
std::string Thousands(unsigned long long n);
// 812 ms, 1.42 s
std::string Duration(double dMs);
// 200.0 MB
std::string Megabytes(unsigned long long nBytes);
std::string Narrow(const wchar_t* psz);
