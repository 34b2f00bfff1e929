#pragma once
// Each measurement drives tarnel's own code and its baseline in turns, and adds a row to the report.
#include "bench/corpus.h"
#include "bench/options.h"
#include "bench/report.h"
#include "bench/timing.h"

struct TreeFigures
{
    double dNameMs = 0;
    double dContentMs = 0;
    double dWalkMs = 0;
    double dScanMs = 0;        // the content floor's
};

// Name search and content search of the whole corpus against the bare walk and the block scan,
// with the host's find and grep beside them, and the system's dir when bDir is set.
TreeFigures MeasureSearches(const CorpusInfo& info, const CString& strNameKeyword, const Runs& runs,
                            const BenchOptions& opt, bool bDir, CReport& report);
// A name search that every file name of the corpus meets, the list filled with them all, against
// the bare walk putting the same lines in the list; and the memory of both.
void MeasureEveryName(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report);
// The content search with the host's page cache dropped before every run, against the block scan
// after the same drop; a row that says why when the cache cannot be dropped.
void MeasureColdContent(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report);
// Expanding the tree item of the folder of many subfolders, which fills each of them one level
// ahead, against a bare enumeration of the same subfolders.
void MeasureExpansion(const CorpusInfo& info, const Runs& runs, CReport& report);
// tarnel's content test against the unit-by-unit reader, on one .txt file in nShare.
void MeasureFloor(const CorpusInfo& info, int nShare, const Runs& runs, CReport& report);
// Selecting a folder in the tree, the list included, against enumeration plus LB_ADDSTRING.
// pszChild names a child of the tree's root; null selects the root itself.
void MeasureSelection(const CorpusInfo& info, LPCWSTR pszChild, const CString& strFolder, const Runs& runs, CReport& report);
// Loading the big file into the content view against one read and one WM_SETTEXT.
void MeasureLoad(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report);
// The huge file of one line: a content search of its folder against the block scan, and showing
// it in the content view against a read and a WM_SETTEXT of as much as the view shows. Each of
// them and its baseline also run once more, each in a process of its own, for their memory.
void MeasureHuge(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report);
// How much the time per file grows from the smaller corpus to the larger, against how much the
// baseline's grows.
void AddGrowth(const CorpusInfo& small, const TreeFigures& figSmall, const CorpusInfo& large, const TreeFigures& figLarge,
               CReport& report);
