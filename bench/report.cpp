/*
 * Formats times, sizes and ratios, and prints the rows gathered in the report as Markdown tables
 * on stdout. Print goes over the rows twice: once for the measurements, judging those with a
 * target, and once for the context rows, which are not judged. Memory rows are judged by rules of
 * their own. The verdicts and any failed check come together in the one result that Print returns.
 */
#include "bench/report.h"
#include <windows.h>
#include <cmath>
#include <cstdio>

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
// before the 2 and one before the 5. The test for i > 0 keeps 123 from starting with a comma.
std::string Thousands(unsigned long long n)
{
    std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The unit is chosen before rounding, so 9.996 prints as 10.00 ms and 999.6 as 1000 ms, while 1234
// prints as 1.23 s.
std::string Duration(double dMs)
{
    char buf[32];
    if (dMs < 10)
        snprintf(buf, sizeof(buf), "%.2f ms", dMs);
    else if (dMs < 1000)
        snprintf(buf, sizeof(buf), "%.0f ms", dMs);
    else
        snprintf(buf, sizeof(buf), "%.2f s", dMs / 1000);
    return buf;
}

// Decimal megabytes, not 1024 squared: 52428800 bytes print as 52.4 MB.
std::string Megabytes(unsigned long long nBytes)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%.1f MB", static_cast<double>(nBytes) / 1e6);
    return buf;
}

// The size from the first call counts the terminating null, so "abc" gives 4 and a string of 3;
// the second call's null lands on the string's own. An empty text gives 1 and a failure 0, and
// both return an empty string.
std::string Narrow(const wchar_t* psz)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, psz, -1, &s[0], n, nullptr, nullptr);
    return s;
}

namespace {

std::string Fixed(double d, int digits)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%.*f", digits, d);
    return buf;
}

std::string Today()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    char buf[32];
    snprintf(buf, sizeof(buf), "%04u-%02u-%02u %02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    return buf;
}

} // namespace

bool CReport::Print(const std::string& strTitle, const std::string& strMachine, double dTotalSeconds, size_t nPeakBytes) const
{
    // Can only go from true to false: a failed check or one missed target settles the result,
    // though the whole report is still printed.
    bool allMet = !m_bCheckFailed;
    printf("## %s\n\n", strTitle.c_str());
    printf("%s, %s; the whole run took %.0f s.\n\n", strMachine.c_str(), Today().c_str(), dTotalSeconds);
    for (const std::string& c : m_corpora)
        printf("- %s\n", c.c_str());
    printf("\n| measurement | tarnel | baseline | ratio | target |\n|---|---:|---|---:|---|\n");
    for (const ReportRow& r : m_rows)
    {
        if (r.kind == rowContext)
            continue;
        // Shows the target and the reason but leaves allMet alone, so a measurement that could not
        // be made does not count as a miss.
        if (r.kind == rowNotMeasured)
        {
            printf("| %s | not measured | %s | - | ≤ %s, not measured: %s |\n", r.strWhat.c_str(), r.strBaseline.c_str(),
                   Fixed(r.dTarget, 2).c_str(), r.strWhyNot.c_str());
            continue;
        }
        double ratio = 0;
        std::string target;
        if (r.kind == rowSpeedup)
        {
            // The other way up from the ratio below: 300 ms for the baseline against 100 ms for
            // tarnel gives 3.00×, and more is better. It has no target to miss.
            ratio = r.dTarnelMs > 0 ? r.dBaselineMs / r.dTarnelMs : 0;
            target = "speed-up, reported";
        }
        else
        {
            // A ratio stored in the row goes before the one worked out from the two times. The
            // unrounded value is judged, so 1.104 against a target of 1.10 prints as 1.10 and is
            // still missed.
            ratio = r.dRatio > 0 ? r.dRatio : r.dBaselineMs > 0 ? r.dTarnelMs / r.dBaselineMs : 0;
            bool met = r.dTarget <= 0 || ratio <= r.dTarget;
            allMet = allMet && met;
            target = r.dTarget <= 0 ? "none, reported" : "≤ " + Fixed(r.dTarget, 2) + (met ? " met" : " **missed**");
        }
        // Growth rows keep plain factors in the fields that hold milliseconds for the other kinds.
        std::string tarnel = r.kind == rowGrowth ? Fixed(r.dTarnelMs, 2) + "×" : Duration(r.dTarnelMs);
        std::string base = r.kind == rowGrowth ? Fixed(r.dBaselineMs, 2) + "×" : Duration(r.dBaselineMs);
        printf("| %s | %s | %s: %s | %s%s | %s |\n", r.strWhat.c_str(), tarnel.c_str(), r.strBaseline.c_str(), base.c_str(),
               Fixed(ratio, 2).c_str(), r.kind == rowSpeedup ? "×" : "", target.c_str());
    }

    if (!m_memory.empty())
        printf("\nMemory, one run each in a process of its own: the peak working set (PeakWorkingSetSize) "
               "at the end of the run less the working set (WorkingSetSize) just before it; under Wine these are "
               "the Linux process's VmHWM and VmRSS.\n\n"
               "| measurement | tarnel | baseline | ratio | target |\n|---|---:|---|---:|---|\n");
    for (const MemoryRow& m : m_memory)
    {
        std::string tarnel = (m.bTarnelBound ? "≤ " : "") + Megabytes(m.nTarnelBytes);
        std::string base = (m.bBaselineBound ? "≤ " : "") + Megabytes(m.nBaselineBytes);
        // A bound figure is at most its value, so a bound under the target meets it too; against
        // a baseline's bound no ratio is known.
        const bool bRatioKnown = m.nBaselineBytes > 0 && !m.bBaselineBound;
        bool met = true;
        std::string target;
        if (m.dTargetRatio > 0)
        {
            // With a target ratio of 1.5 and a baseline of 20 MB, tarnel may take up to 30 MB;
            // where no ratio is known, the target counts as missed.
            met = bRatioKnown && static_cast<double>(m.nTarnelBytes) <= m.dTargetRatio * static_cast<double>(m.nBaselineBytes);
            target = "≤ " + Fixed(m.dTargetRatio, 2);
        }
        if (m.nTargetBytes > 0)
        {
            // When both ceilings are set, both must hold, and the cell then reads like "≤ 1.50 and
            // ≤ 20.0 MB met".
            met = met && m.nTarnelBytes <= m.nTargetBytes;
            target += (target.empty() ? "≤ " : " and ≤ ") + Megabytes(m.nTargetBytes);
        }
        allMet = allMet && met;
        target = target.empty() ? "none, reported" : target + (met ? " met" : " **missed**");
        // The ratio column asks for more than bRatioKnown: a tarnel figure that is only a bound
        // can meet a target, but gives no exact ratio to print, so a dash stands there.
        printf("| %s | %s | %s: %s | %s | %s |\n", m.strWhat.c_str(), tarnel.c_str(), m.strBaseline.c_str(), base.c_str(),
               m.nBaselineBytes > 0 && !m.bTarnelBound && !m.bBaselineBound
                   ? Fixed(static_cast<double>(m.nTarnelBytes) / m.nBaselineBytes, 1).c_str()
                   : "-",
               target.c_str());
    }

    if (!m_breakdown.empty())
        printf("\nWhere the time of a content search goes, tarnel's and its floor's: each part the median of its runs, "
               "the time in opening and reading taken inside the calls; the rest is each run's whole less its other parts.\n\n"
               "| corpus | part | tarnel | floor | tarnel less floor |\n|---|---|---:|---:|---:|\n");
    // The sign is written apart from the size of the difference, because Duration picks its unit
    // by size and would print any negative number in milliseconds with two decimals. 40 ms against
    // 55 ms gives −15 ms.
    for (const BreakdownRow& b : m_breakdown)
        printf("| %s | %s | %s | %s | %s |\n", b.strCorpus.c_str(), b.strPart.c_str(), Duration(b.dTarnelMs).c_str(),
               Duration(b.dFloorMs).c_str(), ((b.dTarnelMs >= b.dFloorMs ? "" : "−") + Duration(std::abs(b.dTarnelMs - b.dFloorMs))).c_str());

    bool anyContext = false;
    for (const ReportRow& r : m_rows)
    {
        if (r.kind != rowContext)
            continue;
        // Printed at the first context row, so that a report without such rows has no empty table.
        if (!anyContext)
            printf("\nFor context only, what the platform layer itself costs:\n\n| run | time | compared with | ratio |\n|---|---:|---|---:|\n");
        anyContext = true;
        printf("| %s | %s | %s: %s | %s |\n", r.strWhat.c_str(), Duration(r.dTarnelMs).c_str(), r.strBaseline.c_str(),
               Duration(r.dBaselineMs).c_str(), r.dBaselineMs > 0 ? Fixed(r.dTarnelMs / r.dBaselineMs, 2).c_str() : "-");
    }

    printf("\nPeak working set (PeakWorkingSetSize) of the benchmark process: %s.\n", Megabytes(nPeakBytes).c_str());
    for (const std::string& n : m_notes)
        printf("%s\n", n.c_str());
    printf("\n");
    return allMet;
}
