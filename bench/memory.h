#pragma once
// Memory, measured one run at a time, each in a process of its own: the peak working set cannot
// be reset, so the benchmark starts itself again with --memory-of for each run it measures.
#include "bench/corpus.h"
#include "bench/options.h"
#include "bench/report.h"
#include <string>

// Runs pszTarnel and then pszBaseline (names --memory-of knows) on the corpus, each in a process
// of its own, and adds what each took to the report. The target is a ceiling of tarnel's figure,
// in bytes, as a ratio to the baseline's, or both; none when both are 0.
struct MemoryTarget
{
    unsigned long long nBytes = 0;
    double dRatio = 0;
};
void AddMemory(const CorpusInfo& info, const BenchOptions& opt, const wchar_t* pszTarnel, const wchar_t* pszBaseline,
               const std::string& strWhat, const std::string& strBaseline, MemoryTarget target, CReport& report);

// --memory-of: one run of one measurement or baseline in this process, and the working set
// around it printed for the process that started this one. On the huge file: search, scan (the
// content floor's walk and reads), show or set; on the big file: show or load (the whole file in one read, conversion and
// WM_SETTEXT); on a tree corpus: names (a name search that lists every file) or lines (the bare
// walk filling the list with the same lines). False when there is no such measurement for the
// corpus or the windows cannot be made.
bool PrintMemoryOf(const CorpusInfo& info, const std::wstring& strWhat);
