/*
 * Turns the command line into a BenchOptions in one pass, each option that needs a value taking
 * the argument after it. Once the pass is over, the folder and scratch paths are made absolute and
 * empty settings get their defaults, so neither step depends on the order of the arguments. A
 * repeated option with a value replaces the earlier one, except for --made, which gathers a set,
 * and the host times, which are kept per corpus.
 */
#include "bench/options.h"
#include "bench/corpus.h"
#include "bench/report.h"
#include <cstdio>
#include <cwchar>

namespace {

// Splits at the first '=': large=12.5 stores 12.5 under "large", and a second time for the same
// corpus replaces the first. The name is taken as it stands, and _wtof gives 0 for text that is no
// number.
bool ParseHostTime(const wchar_t* arg, std::map<std::wstring, double>& times)
{
    const wchar_t* eq = wcschr(arg, L'=');
    if (!eq)
        return false;
    times[std::wstring(arg, eq)] = _wtof(eq + 1);
    return true;
}

} // namespace

void PrintUsage()
{
    fprintf(stderr,
            "usage: tarnel_bench [medium|large|wide|big|huge|txt|ordinary|all] [--folder PATH [--keyword WORD]]\n"
            "                    [--scratch PATH] [--label TEXT] [--machine TEXT] [--runs N] [--floor-share N]\n"
            "                    [--only name|content|floor|cold|select|expand|load|dir|every|breakdown]\n"
            "                    [--host-find CORPUS=MS] [--host-grep CORPUS=MS] [--made CORPUS] [--settled \"MB MB S\"]\n"
            "                    [--generate]\n"
            "                    [--memory-of search|scan|show|set|names|lines] [--scan-speed]\n");
}

bool ParseOptions(int argc, wchar_t** argv, BenchOptions& opt)
{
    wchar_t full[MAX_PATH];
    for (int i = 1; i < argc; ++i)
    {
        std::wstring arg = argv[i];
        const wchar_t* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Has to name every option whose branch below uses value: the null check and the step past
        // the value both hang on it, and value is null at the last argument.
        bool takesValue = arg == L"--folder" || arg == L"--keyword" || arg == L"--scratch" || arg == L"--label" ||
                          arg == L"--machine" || arg == L"--runs" || arg == L"--floor-share" || arg == L"--host-find" ||
                          arg == L"--host-grep" || arg == L"--only" || arg == L"--memory-of" || arg == L"--made" ||
                          arg == L"--settled";
        if (takesValue && !value)
        {
            fprintf(stderr, "%ls needs a value\n", arg.c_str());
            return false;
        }
        if (takesValue)
            ++i;
        if (arg == L"--folder")
            opt.strFolder = value;
        else if (arg == L"--keyword")
            opt.strKeyword = value;
        else if (arg == L"--scratch")
            opt.strScratch = value;
        else if (arg == L"--label")
            opt.strLabel = Narrow(value);
        else if (arg == L"--machine")
            opt.strMachine = Narrow(value);
        else if (arg == L"--runs")
            opt.nRuns = _wtoi(value);
        else if (arg == L"--only")
            opt.strOnly = value;
        else if (arg == L"--memory-of")
            opt.strMemoryOf = value;
        else if (arg == L"--made")
            opt.madeBefore.insert(value);
        else if (arg == L"--settled")
            opt.strSettled = Narrow(value);
        else if (arg == L"--floor-share")
            opt.nFloorShare = _wtoi(value);
        else if (arg == L"--host-find" || arg == L"--host-grep")
        {
            if (!ParseHostTime(value, arg == L"--host-find" ? opt.hostFind : opt.hostGrep))
            {
                fprintf(stderr, "%ls wants CORPUS=MS\n", arg.c_str());
                return false;
            }
        }
        else if (arg == L"--generate")
            opt.bGenerateOnly = true;
        else if (arg == L"--scan-speed")
            opt.bScanSpeed = true;
        else if (arg == L"all" || IsCorpusName(arg.c_str()))
            opt.strCorpus = arg.c_str();
        else
        {
            fprintf(stderr, "unknown argument: %ls\n", arg.c_str());
            return false;
        }
    }
    // Done after the loop, so that --folder wins over a corpus name wherever either of them stood.
    if (!opt.strFolder.IsEmpty())
    {
        opt.strCorpus = L"folder";
        // the tree shows the path as given: make it whole, without a trailing backslash
        if (GetFullPathNameW(opt.strFolder, MAX_PATH, full, nullptr))
            opt.strFolder = full;
        while (opt.strFolder.GetLength() > 3 && opt.strFolder[opt.strFolder.GetLength() - 1] == L'\\')
            opt.strFolder = opt.strFolder.Left(opt.strFolder.GetLength() - 1);
    }
    if (opt.strScratch.IsEmpty())
        opt.strScratch = L"build\\bench-corpus";
    if (GetFullPathNameW(opt.strScratch, MAX_PATH, full, nullptr))
        opt.strScratch = full;
    if (opt.strKeyword.IsEmpty())
        opt.strKeyword = L"log";
    // _wtoi gives 0 for text that is no number, so --runs x passes as 0, the defaults, while
    // --floor-share x is refused.
    return opt.nFloorShare > 0 && opt.nRuns >= 0;
}
