// tarnel_bench: measures tarnel's own code, in process, against the least the system needs for
// the same work, and prints a Markdown section of medians and ratios (see bench/run.sh).
#include "bench/corpus.h"
#include "bench/measures.h"
#include "bench/memory.h"
#include "bench/options.h"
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
               " MiB) without a mark or a line break, the content keyword only at its very end";
    default:
        break;
    }
    s += Thousands(info.nFiles) + " files in " + Thousands(info.nFolders) + " folders";
    if (info.strName != L"folder")
        s += " up to 8 levels deep";
    s += "; " + Thousands(info.nTxt) + " .txt files, " + Megabytes(info.nTxtBytes);
    if (info.strName != L"folder")
        s += ", in ANSI (code page 936), UTF-8 and UTF-16 LE/BE with marks, " + Thousands(info.nLongLines) +
             " of them with a line of over 100,000 characters";
    return s;
}

std::string DescribeMachine(const BenchOptions& opt)
{
    if (!opt.strMachine.empty())
        return opt.strMachine;
    SYSTEM_INFO si;
    GetNativeSystemInfo(&si);
    return std::to_string(si.dwNumberOfProcessors) + " processors";
}

// fewer: the measurements that ran fewer times than the others, with their counts
std::string DescribeRuns(const Runs& runs, const std::vector<std::string>& fewer)
{
    std::string s = "Each figure is the median of " + std::to_string(runs.nTimed) + " runs after " +
                    std::to_string(runs.nWarmups) + " warm-up, tarnel and its baseline taking turns, and each ratio " +
                    "the median of the turns' own ratios";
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
        return { L"medium", L"wide", L"big", L"large", L"huge" };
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
    for (const CString& strName : names)
    {
        CorpusInfo info;
        if (!PrepareCorpus(opt.strScratch, strName, info))
        {
            fprintf(stderr, "cannot make the %ls corpus in %ls\n", static_cast<LPCWSTR>(strName),
                    static_cast<LPCWSTR>(opt.strScratch));
            return 1;
        }
        corpora.push_back(info);
    }
    // started by AddMemory for one run whose memory is its own
    if (!opt.strMemoryOf.empty())
        return corpora.size() == 1 && PrintMemoryOf(corpora[0], opt.strMemoryOf) ? 0 : 2;
    if (opt.strCorpus == L"folder")
        corpora.push_back(DescribeFolder(opt.strFolder, opt.strKeyword));
    if (opt.bGenerateOnly)
    {
        // for bench/run.sh, tab-separated: where each corpus is and what its searches look for
        for (const CorpusInfo& info : corpora)
        {
            CString strKeyword = info.strName == L"folder" ? opt.strKeyword : CString(kNameKeyword);
            printf("corpus\t%s\t%s\t%s\t%s\n", Narrow(info.strName).c_str(), Narrow(info.strRoot).c_str(),
                   info.kind == corpusTree ? Narrow(strKeyword).c_str() : "-", Narrow(kContentKeyword).c_str());
        }
        return 0;
    }

    Runs runs;
    // fewer runs where one run takes seconds: the time of the whole run stays within minutes
    Runs largeRuns;
    largeRuns.nTimed = 7;
    Runs loadRuns;
    loadRuns.nTimed = 3;
    Runs hugeRuns;
    hugeRuns.nTimed = 3;
    // a cold run reads the whole medium corpus from the disk; the drop before it warms nothing up
    Runs coldRuns;
    coldRuns.nWarmups = 0;
    coldRuns.nTimed = 5;
    if (opt.nRuns > 0)
        runs.nTimed = largeRuns.nTimed = loadRuns.nTimed = hugeRuns.nTimed = coldRuns.nTimed = opt.nRuns;

    CReport report;
    const CorpusInfo* pMedium = nullptr;
    TreeFigures figMedium;
    bool bLarge = false;
    const CorpusInfo* pCold = nullptr;
    bool bFloor = false;
    std::vector<std::string> fewer;
    for (const CorpusInfo& info : corpora)
    {
        report.Corpus(DescribeCorpus(info));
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
    report.Note(DescribeRuns(runs, fewer));
    if (bLarge)
        report.Note("`cmd /c dir /s /b` runs on the medium corpus only: on the large one it takes minutes.");
    if (bFloor)
        report.Note("The unit-by-unit reader runs once, on a share of the files: at one read per 1 to 4 bytes "
                    "the whole corpus would take minutes.");
    std::string strTitle = opt.strLabel + ": " + Narrow(opt.strCorpus);
    bool met = report.Print(strTitle, DescribeMachine(opt), total.Ms() / 1000, PeakWorkingSet());
    return met ? 0 : 3;
}
