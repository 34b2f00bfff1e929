#pragma once
// The benchmark's command line.
#include "framework/cstring.h"
#include <map>
#include <set>
#include <string>

struct BenchOptions
{
    CString strCorpus = L"medium";   // medium, large, wide, big, huge, txt, ordinary, all; "folder" with --folder
    CString strFolder;               // --folder: any folder of the user's
    CString strKeyword;              // --keyword: the name search's keyword in a folder of the user's
    CString strScratch;              // --scratch: where the corpora are made
    std::string strLabel = "Latest"; // --label: the section's name in docs/performance.md
    std::string strMachine;          // --machine: how the host describes itself
    bool bGenerateOnly = false;      // --generate: make the corpora, print where they are, and stop
    bool bScanSpeed = false;         // --scan-speed: the content scan's speed in memory, and stop
    int nRuns = 0;                   // --runs: timed runs per figure, an odd number made even; 0 for the defaults
    int nFloorShare = 8;             // --floor-share: the floor reads one .txt file in this many
    // --only name|content|floor|cold|select|expand|load|dir|every|breakdown: one measurement, for profiling
    std::wstring strOnly;
    // --memory-of search|scan|show|set|names|lines: one run of a measurement whose memory is
    // reported, its memory printed; the benchmark starts itself so, as a process of its own,
    // for each of them (see bench/memory.h)
    std::wstring strMemoryOf;
    // --made CORPUS: a corpus that the step before this run made (bench/run.sh makes them with
    // --generate first), which the report says was made in this run
    std::set<std::wstring> madeBefore;
    // --settled "MB MB SECONDS": how the step that made them had them written out (see SettleWrites)
    std::string strSettled;
    // --host-find / --host-grep CORPUS=MS: the host's own tools, timed by bench/run.sh
    std::map<std::wstring, double> hostFind;
    std::map<std::wstring, double> hostGrep;

    bool Wants(const wchar_t* pszMeasurement) const { return strOnly.empty() || strOnly == pszMeasurement; }
};

// False, with a message on stderr, for a command line it does not understand.
bool ParseOptions(int argc, wchar_t** argv, BenchOptions& opt);
void PrintUsage();
