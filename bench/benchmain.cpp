// tarnel_bench: measures tarnel's own code, in process, against the least the system needs for
// the same work, and prints a Markdown section of medians and ratios (see bench/run.sh).
#include "bench/breakdown.h"
#include "bench/corpus.h"
#include "bench/measures.h"
#include "bench/memory.h"
#include "bench/options.h"
#include "bench/pagecache.h"
#include "bench/report.h"
#include "bench/scanspeed.h"
#include "bench/timing.h"
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <vector>

namespace {

std::string DescribeCorpus(const CorpusInfo& info)
{
    std::string s = "**" + Narrow(info.strName) + "** (" + Narrow(info.strRoot) + "): ";
    switch (info.kind)
    {
    case corpusWide:
        return s + Thousands(info.nFiles) + " files in one folder, beside an empty folder and a folder of " +
               Thousands(info.nBranches) + " subfolders holding " + std::to_string(info.nTwigs / info.nBranches) +
               " subfolders each";
    case corpusBig:
        return s + "one UTF-8 .txt file of " + Megabytes(info.nTxtBytes) + ", CR LF lines";
    case corpusHuge:
        return s + "one ASCII .txt file of " + Megabytes(info.nTxtBytes) + " (" + std::to_string(info.nTxtBytes >> 20) +
               " MiB) without a mark or a line break, the content keyword only at its very end, its words without "
               "the letters q, x, y and z: the best case";
    default:
        break;
    }
    if (info.strName == L"folder")
        return s + Thousands(info.nFiles) + " files in " + Thousands(info.nFolders) + " folders; " + Thousands(info.nTxt) +
               " .txt files, " + Megabytes(info.nTxtBytes);
    if (info.bTxtOnly)
        s += Thousands(info.nTxt) + " .txt files and nothing else in " + Thousands(info.nFolders) +
             " folders up to 8 levels deep, " + Megabytes(info.nTxtBytes);
    else
        s += Thousands(info.nFiles) + " files in " + Thousands(info.nFolders) + " folders up to 8 levels deep; " +
             Thousands(info.nTxt) + " .txt files, " + Megabytes(info.nTxtBytes);
    s += ", in ANSI (code page 936), UTF-8 and UTF-16 LE/BE with marks, " + Thousands(info.nLongLines) +
         " of them with a line of over 100,000 characters; ";
    if (info.bOrdinaryText)
        return s + "ordinary text: every letter as often as in English, and Chinese words of simplified and "
                   "traditional characters, the latter's second bytes in code page 936 often those of ASCII letters";
    return s + "words without the letters q, x, y and z: the best case, no block holds the content keyword's rarest letter";
}

// Whether the run made the corpus or found it made: a corpus just written may still be on its
// way to the disk, which the first measurements can feel.
std::string DescribeMaking(const CorpusInfo& info)
{
    if (info.bMadeNow)
        return "; made in this run";
    return info.strMadeAt.empty() ? "; made before this run" : "; made before this run, " + info.strMadeAt;
}

std::string DescribeMachine(const BenchOptions& opt)
{
    if (!opt.strMachine.empty())
        return opt.strMachine;
    SYSTEM_INFO si;
    GetNativeSystemInfo(&si);
    return std::to_string(si.dwNumberOfProcessors) + " processors";
}

// Has the host write out the corpora just made; "MB MB SECONDS" as SettleWrites tells them, or
// "not: " and why not.
std::string WriteOutCorpora(const CString& strScratch)
{
    fprintf(stderr, "  writing out the corpora just made\n");
    SettledWrites settled;
    std::string strWhyNot;
    if (!SettleWrites(strScratch, settled, strWhyNot))
        return "not: " + strWhyNot;
    char buf[64];
    snprintf(buf, sizeof(buf), "%llu %llu %.0f", settled.nPendingMB, settled.nLeftMB, settled.dSeconds);
    return buf;
}

std::string DescribeSettled(const std::string& strSettled)
{
    unsigned long long nPending = 0, nLeft = 0;
    double dSeconds = 0;
    if (sscanf(strSettled.c_str(), "%llu %llu %lf", &nPending, &nLeft, &dSeconds) != 3)
        return "The corpora made in this run could not be written out before the measurements (" +
               strSettled.substr(strSettled.compare(0, 5, "not: ") == 0 ? 5 : 0) +
               "): the first ones may have shared the machine with the writing.";
    return "The corpora made in this run were written out before the first measurement: the system had " +
           Thousands(nPending) + " MB waiting to be written (Dirty and Writeback), which `sync` took " +
           std::to_string(static_cast<long long>(dSeconds + 0.5)) + " s to write, and " + Thousands(nLeft) +
           " MB afterwards.";
}

// fewer: the measurements that ran fewer times than the others, with their counts
std::string DescribeRuns(const Runs& runs, const std::vector<std::string>& fewer)
{
    std::string s = "Each figure is the median of " + std::to_string(runs.nTimed) + " runs after " +
                    std::to_string(runs.nWarmups) + " warm-up, tarnel and its baseline taking turns, each first in " +
                    "half of them, and each ratio the median of the turns' own ratios";
    for (size_t i = 0; i < fewer.size(); ++i)
        s += (i == 0 ? "; " : " and ") + fewer[i];
    return s + (fewer.empty() ? "." : ", to keep the whole run within minutes.");
}

// The corpora a run needs, in the order it measures them.
std::vector<CString> CorporaOf(const CString& strCorpus)
{
    if (strCorpus == L"medium")
        return { L"medium", L"wide", L"big" };
    if (strCorpus == L"large")
        return { L"medium", L"large" };
    if (strCorpus == L"all")
        return { L"medium", L"wide", L"big", L"large", L"huge", L"txt", L"ordinary" };
    if (strCorpus == L"folder")
        return {};
    return { strCorpus };
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // the report goes through a pipe into a Markdown file: no CR before each LF
    _setmode(_fileno(stdout), _O_BINARY);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // ANSI text files are read, and written, in code page 936 whatever the host's locale
    SetThreadLocale(MAKELCID(0x0804, SORT_DEFAULT));
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    InitCommonControlsEx(&icc);

    BenchOptions opt;
    if (!ParseOptions(argc, argv, opt))
    {
        PrintUsage();
        return 2;
    }

    if (opt.bScanSpeed)
    {
        PrintScanSpeed();
        return 0;
    }

    CStopwatch total;
    std::vector<CorpusInfo> corpora;
    // a run of one measurement for its memory needs its one corpus only
    const std::vector<CString> names =
        opt.strMemoryOf.empty() ? CorporaOf(opt.strCorpus) : std::vector<CString>{ opt.strCorpus };
    bool bMadeHere = false;
    for (const CString& strName : names)
    {
        CorpusInfo info;
        if (!PrepareCorpus(opt.strScratch, strName, info))
        {
            fprintf(stderr, "cannot make the %ls corpus in %ls\n", static_cast<LPCWSTR>(strName),
                    static_cast<LPCWSTR>(opt.strScratch));
            return 1;
        }
        bMadeHere = bMadeHere || info.bMadeNow;
        info.bMadeNow = info.bMadeNow || opt.madeBefore.count(strName.Str()) > 0;
        corpora.push_back(info);
    }
    // What was just written goes to the disk before anything is measured: left to the system, it
    // would be written out minutes later, while the first measurements run.
    std::string strSettled = opt.strSettled;
    if (bMadeHere && opt.strMemoryOf.empty())
        strSettled = WriteOutCorpora(opt.strScratch);
    // started by AddMemory for one run whose memory is its own
    if (!opt.strMemoryOf.empty())
        return corpora.size() == 1 && PrintMemoryOf(corpora[0], opt.strMemoryOf) ? 0 : 2;
    if (opt.strCorpus == L"folder")
        corpora.push_back(DescribeFolder(opt.strFolder, opt.strKeyword));
    if (opt.bGenerateOnly)
    {
        // for bench/run.sh, tab-separated: where each corpus is, what its searches look for, and
        // whether it was made now
        for (const CorpusInfo& info : corpora)
        {
            CString strKeyword = info.strName == L"folder" ? opt.strKeyword : CString(kNameKeyword);
            printf("corpus\t%s\t%s\t%s\t%s\t%s\n", Narrow(info.strName).c_str(), Narrow(info.strRoot).c_str(),
                   info.kind == corpusTree ? Narrow(strKeyword).c_str() : "-", Narrow(kContentKeyword).c_str(),
                   info.bMadeNow ? "made" : "kept");
        }
        if (!strSettled.empty())
            printf("settled\t%s\n", strSettled.c_str());
        return 0;
    }

    // Even numbers of timed runs: tarnel and its baseline take turns going first, and each goes
    // first as often as the other only so (see MedianPairMs).
    Runs runs;
    runs.nTimed = 10;
    // fewer runs where one run takes seconds: the time of the whole run stays within minutes
    Runs largeRuns;
    largeRuns.nTimed = 8;
    Runs loadRuns;
    loadRuns.nTimed = 4;
    Runs hugeRuns;
    hugeRuns.nTimed = 4;
    // the parts of a content search, each a median of its own: an odd number
    Runs partRuns;
    partRuns.nTimed = 5;
    // a cold run reads the whole medium corpus from the disk; the drop before it warms nothing up
    Runs coldRuns;
    coldRuns.nWarmups = 0;
    coldRuns.nTimed = 6;
    if (opt.nRuns > 0)
        runs.nTimed = largeRuns.nTimed = loadRuns.nTimed = hugeRuns.nTimed = coldRuns.nTimed = opt.nRuns + opt.nRuns % 2;

    CReport report;
    const CorpusInfo* pMedium = nullptr;
    TreeFigures figMedium;
    bool bLarge = false;
    const CorpusInfo* pCold = nullptr;
    bool bFloor = false;
    std::vector<std::string> fewer;
    for (const CorpusInfo& info : corpora)
    {
        report.Corpus(DescribeCorpus(info) + (info.strName == L"folder" ? "" : DescribeMaking(info)));
        // the large corpus is the medium one four times over
        if ((info.kind == corpusHuge || (info.kind == corpusTree && info.strName != L"large" && info.strName != L"folder")) &&
            opt.Wants(L"breakdown"))
            MeasureBreakdown(info, partRuns, report);
        if (info.kind == corpusWide)
        {
            if (opt.Wants(L"select"))
                MeasureSelection(info, L"files", info.strFilesFolder, runs, report);
            if (opt.Wants(L"expand"))
                MeasureExpansion(info, runs, report);
        }
        else if (info.kind == corpusBig)
        {
            if (opt.Wants(L"load"))
            {
                MeasureLoad(info, loadRuns, opt, report);
                fewer.push_back(std::to_string(loadRuns.nTimed) + " for the big file");
            }
        }
        else if (info.kind == corpusHuge)
        {
            if (opt.Wants(L"content") || opt.Wants(L"load"))
            {
                MeasureHuge(info, hugeRuns, opt, report);
                fewer.push_back(std::to_string(hugeRuns.nTimed) + " for the huge file");
            }
        }
        else if (info.strName == L"folder")
        {
            MeasureSearches(info, opt.strKeyword, runs, opt, true, report);
            if (opt.Wants(L"select"))
            {
                // the folder of the top two levels with the most files, as the tree shows them
                const CString strChild = BusiestFolder(info.strRoot);
                const bool bRoot = strChild.IsEmpty();
                MeasureSelection(info, bRoot ? nullptr : static_cast<LPCWSTR>(strChild),
                                 bRoot ? info.strRoot : info.strRoot + L'\\' + strChild, runs, report);
            }
        }
        else if (info.bTxtOnly)
            MeasureSearches(info, kNameKeyword, runs, opt, false, report);
        else if (info.strName == L"medium")
        {
            figMedium = MeasureSearches(info, kNameKeyword, runs, opt, true, report);
            pMedium = &info;
            if (opt.strCorpus != L"large" && opt.Wants(L"floor"))
            {
                MeasureFloor(info, opt.nFloorShare, runs, report);
                bFloor = true;
            }
            if (opt.strCorpus != L"large" && opt.Wants(L"cold"))
                pCold = &info;
        }
        else
        {
            bLarge = true;
            fewer.push_back(std::to_string(largeRuns.nTimed) + " for the large corpus");
            // dir alone would take several minutes here
            TreeFigures figLarge = MeasureSearches(info, kNameKeyword, largeRuns, opt, false, report);
            if (pMedium)
                AddGrowth(*pMedium, figMedium, info, figLarge, report);
            if (opt.Wants(L"every"))
                MeasureEveryName(info, largeRuns, opt, report);
        }
    }

    // last: each drop of the page cache leaves every corpus cold for the measurement after it
    if (pCold)
    {
        MeasureColdContent(*pCold, coldRuns, opt, report);
        fewer.push_back(std::to_string(coldRuns.nTimed) + " without a warm-up for the cold page cache");
    }

    report.Note("");
    if (!strSettled.empty())
        report.Note(DescribeSettled(strSettled));
    report.Note(DescribeRuns(runs, fewer));
    if (bLarge)
        report.Note("`cmd /c dir /s /b` runs on the medium corpus only: on the large one it takes minutes.");
    if (bFloor)
        report.Note("The unit-by-unit reader, history rather than a floor, runs once, on a share of the files: at one "
                    "read per 1 to 4 bytes the whole corpus would take minutes.");
    std::string strTitle = opt.strLabel + ": " + Narrow(opt.strCorpus);
    bool met = report.Print(strTitle, DescribeMachine(opt), total.Ms() / 1000, PeakWorkingSet());
    return met ? 0 : 3;
}
