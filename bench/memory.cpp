#include "bench/memory.h"
#include "bench/baselines.h"
#include "bench/benchwindows.h"
#include "bench/timing.h"
#include "panes/contenttext.h"
#include <cstdio>
#include <memory>

namespace {

void Check(CReport& report, bool ok, const std::string& what)
{
    if (!ok)
        report.CheckFailed(what);
}

struct MemoryFigure
{
    bool bRan = false;    // the process ran and printed its figures
    bool bDone = false;   // its run did the whole work
    unsigned long long nGrew = 0;
    bool bBound = false;  // the run did not raise the process's peak: it took at most nGrew
};

// Starts this program again for one run of pszWhat on the corpus, and reads what it printed.
MemoryFigure MemoryOf(const CorpusInfo& info, const BenchOptions& opt, const wchar_t* pszWhat)
{
    wchar_t szExe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    const CString strCommand = L"\"" + CString(szExe) + L"\" " + info.strName + L" --scratch \"" + opt.strScratch +
                               L"\" --memory-of " + pszWhat;
    MemoryFigure fig;
    std::string strOutput;
    unsigned long long nBefore = 0, nPeakBefore = 0, nPeakAfter = 0;
    int nDone = 0;
    if (!RunCommand(strCommand, strOutput) ||
        sscanf(strOutput.c_str(), "memory %llu %llu %llu %d", &nBefore, &nPeakBefore, &nPeakAfter, &nDone) != 4)
        return fig;
    fig.bRan = true;
    fig.bDone = nDone != 0;
    fig.nGrew = nPeakAfter > nBefore ? nPeakAfter - nBefore : 0;
    fig.bBound = nPeakAfter <= nPeakBefore;
    return fig;
}

} // namespace

void AddMemory(const CorpusInfo& info, const BenchOptions& opt, const wchar_t* pszTarnel, const wchar_t* pszBaseline,
               const std::string& strWhat, const std::string& strBaseline, MemoryTarget target, CReport& report)
{
    const MemoryFigure tarnel = MemoryOf(info, opt, pszTarnel);
    const MemoryFigure base = MemoryOf(info, opt, pszBaseline);
    Check(report, tarnel.bRan && base.bRan, strWhat + ": both ran in processes of their own, for their memory");
    Check(report, !tarnel.bRan || tarnel.bDone, strWhat + ": tarnel's run of its own did the whole work");
    Check(report, !base.bRan || base.bDone, strWhat + ": the baseline's run of its own did the whole work");
    if (!tarnel.bRan || !base.bRan)
        return;
    MemoryRow row;
    row.strWhat = strWhat;
    row.nTarnelBytes = tarnel.nGrew;
    row.bTarnelBound = tarnel.bBound;
    row.strBaseline = strBaseline;
    row.nBaselineBytes = base.nGrew;
    row.bBaselineBound = base.bBound;
    row.nTargetBytes = target.nBytes;
    row.dTargetRatio = target.dRatio;
    report.AddMemory(row);
}

bool PrintMemoryOf(const CorpusInfo& info, const std::wstring& strWhat)
{
    const bool bHuge = info.kind == corpusHuge &&
                       (strWhat == L"search" || strWhat == L"scan" || strWhat == L"show" || strWhat == L"set");
    const bool bBig = info.kind == corpusBig && (strWhat == L"show" || strWhat == L"load");
    const bool bEvery = info.kind == corpusTree && (strWhat == L"names" || strWhat == L"lines");
    if (!bHuge && !bBig && !bEvery)
        return false;
    const bool bScan = strWhat == L"scan";
    // The windows are made for every run, the floor's too, though it needs none: the process
    // then holds the same as tarnel's before the run, and the blocks the run takes come from
    // the same state of its heap, part of which lies in memory already.
    std::unique_ptr<CBenchWindows> pWin(new CBenchWindows(info.strRoot));
    if (!pWin->IsOpen())
        return false;
    pWin->SetKeyword(bEvery ? kEveryNameKeyword : kContentKeyword);
    if (!bEvery)
        pWin->Select(pWin->FolderItem());

    const WorkingSet before = ProcessWorkingSet();
    bool bDone = false;
    if (bScan)
    {
        const WalkCount floor = ReadEvery(info.strRoot, kFloorBlock);
        bDone = floor.nBytes == info.nTxtBytes;
    }
    else if (strWhat == L"search")
    {
        pWin->Search(info.strRoot, 1);
        bDone = pWin->ListCount() == 1;
    }
    else if (strWhat == L"show")
    {
        pWin->ShowFirstFile();
        // the huge file's start and the note that it is cut; the big file whole
        bDone = bBig ? pWin->ContentLength() > 0 : static_cast<size_t>(pWin->ContentLength()) > CContentText::kMaxShownChars;
    }
    else if (strWhat == L"load")
        bDone = WholeLoad(pWin->Views().m_editContent, info.strBigFile) > 0;
    else if (strWhat == L"set")
        bDone = FirstCharsLoad(pWin->Views().m_editContent, info.strBigFile, CContentText::kMaxShownChars,
                               CContentText::kMaxShownLine) == CContentText::kMaxShownChars;
    else if (strWhat == L"names")
    {
        pWin->Search(info.strRoot, 0);
        bDone = pWin->ListCount() == info.nFiles;
    }
    else
        bDone = BareWalkListFill(pWin->Views().m_listResults, info.strRoot, info.nFiles) == info.nFiles;
    const WorkingSet after = ProcessWorkingSet();
    printf("memory\t%llu\t%llu\t%llu\t%d\n", static_cast<unsigned long long>(before.nNow),
           static_cast<unsigned long long>(before.nPeak), static_cast<unsigned long long>(after.nPeak), bDone ? 1 : 0);
    return true;
}
