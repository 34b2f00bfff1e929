#include "bench/measures.h"
#include "bench/baselines.h"
#include "bench/benchwindows.h"
#include "bench/memory.h"
#include "bench/pagecache.h"
#include "bench/readcount.h"
#include "bench/unitreader.h"
#include "panes/contenttext.h"
#include "search/filematcher.h"
#include "search/filename.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A search of the huge file holds no more than its reader's block and one piece of the line:
// little more than the floor's one block of the same size, and never more than 16 MB.
const unsigned long long kHugeSearchMemoryBound = 16000000;
const double kHugeSearchMemoryTarget = 1.3;
// A long list, or the view of a file, costs little more than the list's or the edit control's
// own text: the records hold little beyond their names, and the view's text is built once.
const double kListMemoryTarget = 1.3;
const double kViewMemoryTarget = 1.3;

std::string Quoted(const CString& str)
{
    return "\"" + Narrow(str) + "\"";
}

void Progress(const CorpusInfo& info, const char* what)
{
    fprintf(stderr, "  %ls: %s\n", static_cast<LPCWSTR>(info.strName), what);
}

void Check(CReport& report, bool ok, const std::string& what)
{
    if (!ok)
        report.CheckFailed(what);
}

std::string Name(const CorpusInfo& info)
{
    return Narrow(info.strName);
}

// What the corpus's text makes of a content search: the best case, whose blocks never hold the
// keyword's rarest letter, or text that holds its letters as ordinary text does.
std::string TextCase(const CorpusInfo& info)
{
    return info.bOrdinaryText ? "the keyword's letters as often as in ordinary text" : "best case";
}

std::string FloorName()
{
    return "the same walk and the same reads, nothing scanned (" + std::to_string(kFloorBlock >> 10) + " KiB blocks)";
}

// Whether one more run of the search, untimed, read every byte of every .txt file of the corpus
// once through tarnel's own reads; and the floor's own count.
void CheckEveryByteRead(CBenchWindows& win, const CorpusInfo& info, const WalkCount& floor, CReport& report)
{
    Check(report, floor.nTxt == static_cast<ULONGLONG>(info.nTxt) && floor.nBytes == info.nTxtBytes,
          Name(info) + ": the floor read every byte of every .txt file (" + Thousands(floor.nBytes) + " bytes of " +
              Thousands(floor.nTxt) + " files)");
    std::string strWhyNot;
    bool bEvery = false;
    {
        CReadCount count;
        win.Search(info.strRoot, 1);
        bEvery = count.ReadEveryTxtOnce(info.strRoot, strWhyNot);
    }
    Check(report, bEvery, Name(info) + ": tarnel's search read every byte of every .txt file once (" + strWhyNot + ")");
}

// The floor's own reads against the scan that served as the baseline before: memchr for one byte
// after 1 MB reads, for context.
void AddMemchrContext(const CorpusInfo& info, const Runs& runs, CReport& report)
{
    Progress(info, "the earlier baseline, memchr, for context");
    Runs few;
    few.nTimed = std::min(runs.nTimed, 4);
    WalkCount scan, floor;
    PairMs pair = MedianPairMs(few, nullptr, [&] { scan = BlockScan(info.strRoot, static_cast<char>(kContentKeyword[0])); },
                               nullptr, [&] { floor = ReadEvery(info.strRoot, kFloorBlock); });
    ReportRow row;
    row.kind = rowContext;
    row.strWhat = Name(info) + ": the same walk, 1 MB reads and memchr for one byte, the content baseline before the floor";
    row.dTarnelMs = pair.dFirst;
    row.strBaseline = "the floor";
    row.dBaselineMs = pair.dSecond;
    report.Add(row);
}

void AddHostTime(const std::map<std::wstring, double>& times, const CorpusInfo& info, const std::string& what,
                 const std::string& reference, double dReferenceMs, CReport& report)
{
    auto it = times.find(info.strName.Str());
    if (it == times.end())
        return;
    ReportRow row;
    row.kind = rowContext;
    row.strWhat = Name(info) + ": " + what;
    row.dTarnelMs = it->second;
    row.strBaseline = reference;
    row.dBaselineMs = dReferenceMs;
    report.Add(row);
}

// The files a folder lists, counted untimed: what the list baselines are told to make room for.
size_t CountFiles(const CString& strFolder)
{
    size_t n = 0;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do
        n += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    return n;
}

TreeFigures MeasureNameSearch(CBenchWindows& win, const CorpusInfo& info, const CString& strNameKeyword, const Runs& runs,
                              CReport& report)
{
    TreeFigures fig;
    Progress(info, "name search");
    WalkCount walk;
    int nHits = 0;
    win.SetKeyword(strNameKeyword);
    PairMs name = MedianPairMs(runs, nullptr, [&] { win.Search(info.strRoot, 0); }, nullptr,
                               [&] { walk = BareWalk(info.strRoot); });
    nHits = win.ListCount();
    fig.dNameMs = name.dFirst;
    fig.dWalkMs = name.dSecond;
    Check(report, walk.nFiles == static_cast<ULONGLONG>(info.nFiles), Name(info) + ": the walk met every file");
    Check(report, nHits == info.nNameHits, Name(info) + ": the name search found every name holding the keyword");

    ReportRow row;
    row.strWhat = Name(info) + ": name search, mode 0, " + Quoted(strNameKeyword) + " (" + Thousands(nHits) + " hits in " +
                  Thousands(walk.nFiles) + " files, " + Thousands(walk.nFolders) + " folders)";
    row.dTarnelMs = name.dFirst;
    row.strBaseline = "bare FindFirstFileW/FindNextFileW walk";
    row.dBaselineMs = name.dSecond;
    row.dRatio = name.dRatio;
    row.dTarget = 1.10;
    report.Add(row);
    return fig;
}

void MeasureContentSearch(CBenchWindows& win, const CorpusInfo& info, const Runs& runs, double dTarget, CReport& report,
                          TreeFigures& fig)
{
    Progress(info, "content search");
    WalkCount floor;
    win.SetKeyword(kContentKeyword);
    PairMs content = MedianPairMs(runs, nullptr, [&] { win.Search(info.strRoot, 1); }, nullptr,
                                  [&] { floor = ReadEvery(info.strRoot, kFloorBlock); });
    fig.dContentMs = content.dFirst;
    fig.dScanMs = content.dSecond;
    // in a folder of the user's, the keyword may well occur, and a file is read up to it
    const bool bGenerated = info.strName != L"folder";
    if (bGenerated)
    {
        Check(report, win.ListCount() == 0, Name(info) + ": the content search found nothing");
        CheckEveryByteRead(win, info, floor, report);
    }

    ReportRow row;
    row.strWhat = Name(info) + ": content search, mode 1, " + Quoted(kContentKeyword) + " in no file, " + TextCase(info) +
                  " (" + Thousands(floor.nTxt) + " .txt files, " + Megabytes(floor.nBytes) +
                  (bGenerated ? ", every byte read by both, counted)" : ", each read to its end)");
    row.dTarnelMs = content.dFirst;
    row.strBaseline = FloorName();
    row.dBaselineMs = content.dSecond;
    row.dRatio = content.dRatio;
    row.dTarget = dTarget;
    report.Add(row);
}

void MeasureHugeSearch(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    Progress(info, "content search");
    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    WalkCount floor;
    win.SetKeyword(kContentKeyword);
    PairMs content = MedianPairMs(runs, nullptr, [&] { win.Search(info.strRoot, 1); }, nullptr,
                                  [&] { floor = ReadEvery(info.strRoot, kFloorBlock); });
    Check(report, win.ListCount() == 1, Name(info) + ": the content search found the file");
    // the keyword is at the very end: the search reads the whole file to find it
    CheckEveryByteRead(win, info, floor, report);

    ReportRow row;
    row.strWhat = Name(info) + ": content search, mode 1, " + Quoted(kContentKeyword) + " at the end of one line of " +
                  Megabytes(floor.nBytes) + ", " + TextCase(info) + " (one .txt file, every byte read by both, counted)";
    row.dTarnelMs = content.dFirst;
    row.strBaseline = FloorName();
    row.dBaselineMs = content.dSecond;
    row.dRatio = content.dRatio;
    row.dTarget = 1.25;
    report.Add(row);
    AddMemchrContext(info, runs, report);

    Progress(info, "content search's memory, in processes of their own");
    MemoryTarget searchTarget;
    searchTarget.nBytes = kHugeSearchMemoryBound;
    searchTarget.dRatio = kHugeSearchMemoryTarget;
    AddMemory(info, opt, L"search", L"scan", Name(info) + ": content search, mode 1",
              "the walk and the reads, nothing scanned, into one block of " + std::to_string(kFloorBlock >> 10) + " KiB",
              searchTarget, report);
}

struct ViewFigures
{
    PairMs ms{};            // the view's median, then the baseline's
    int nShown = 0;         // the view's text length
    size_t nBaseline = 0;   // what the baseline returned
};

// The corpus's one file shown in the content view, in turns with a baseline that fills the same
// edit control from an empty view.
ViewFigures MedianViewPair(const CorpusInfo& info, const Runs& runs, const std::function<size_t(HWND)>& baseline,
                           CReport& report)
{
    CBenchWindows win(info.strRoot);
    win.Select(win.FolderItem());
    Check(report, win.ListCount() == 1, Name(info) + ": the folder lists its one file");
    ViewFigures fig;
    fig.ms = MedianPairMs(
        runs, [&] { win.ResetContent(); },
        [&] {
            win.ShowFirstFile();
            fig.nShown = win.ContentLength();
        },
        [&] { win.ResetContent(); }, [&] { fig.nBaseline = baseline(win.Views().m_editContent); });
    win.ResetContent();
    return fig;
}

void MeasureHugeView(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    Progress(info, "content view");
    const size_t nShown = CContentText::kMaxShownChars;
    const size_t nLine = CContentText::kMaxShownLine;
    const ViewFigures view = MedianViewPair(
        info, runs, [&](HWND hEdit) { return FirstCharsLoad(hEdit, info.strBigFile, nShown, nLine); }, report);
    const int nTarnel = view.nShown;
    const size_t nBare = view.nBaseline;
    // an ASCII file: as many characters as bytes, in lines with their CR LF, all of them as many
    // as the view holds
    Check(report, nBare == nShown, Name(info) + ": the baseline set the file's first characters in lines");
    // the view's text is the baseline's and one line more, the note that the file goes on
    Check(report, static_cast<size_t>(nTarnel) > nBare && static_cast<size_t>(nTarnel) <= nBare + 256,
          Name(info) + ": the view shows the file's start in lines and a note that it is cut");

    ReportRow row;
    row.strWhat = Name(info) + ": show the " + Megabytes(info.nTxtBytes) + " file of one line in the content view (" +
                  Thousands(nTarnel) + " characters: its first in lines of " + Thousands(nLine) + ", " +
                  Thousands(nShown) + " with their line breaks, and a note)";
    row.dTarnelMs = view.ms.dFirst;
    row.strBaseline = "one read of the first " + std::to_string(nShown >> 20) + " MiB, one conversion, one WM_SETTEXT of " +
                      std::to_string(nShown >> 20) + " Mi characters in lines of " + std::to_string(nLine >> 10) + " Ki";
    row.dBaselineMs = view.ms.dSecond;
    row.dRatio = view.ms.dRatio;
    row.dTarget = 0;
    report.Add(row);

    Progress(info, "content view's memory, in processes of their own");
    MemoryTarget viewTarget;
    viewTarget.dRatio = kViewMemoryTarget;
    AddMemory(info, opt, L"show", L"set", Name(info) + ": show the file in the content view",
              "read, conversion and WM_SETTEXT of the first " + std::to_string(nShown >> 20) + " MiB", viewTarget, report);
}

void MeasureDir(const CorpusInfo& info, const TreeFigures& fig, CReport& report)
{
    Progress(info, "dir /s /b");
    // once, on a warm cache: under Wine it takes about a minute
    Runs once;
    once.nWarmups = 0;
    once.nTimed = 1;
    CString strDir = L"cmd.exe /c dir /s /b \"" + info.strRoot + L"\" >NUL";
    bool ran = true;
    double dirMs = MedianMs(once, [&] { ran = RunCommand(strDir); });
    if (!ran)
        return;
    ReportRow ctx;
    ctx.kind = rowContext;
    ctx.strWhat = Name(info) + ": `cmd /c dir /s /b`, one run";
    ctx.dTarnelMs = dirMs;
    ctx.strBaseline = "bare walk";
    ctx.dBaselineMs = fig.dWalkMs;
    report.Add(ctx);
}

} // namespace

TreeFigures MeasureSearches(const CorpusInfo& info, const CString& strNameKeyword, const Runs& runs,
                            const BenchOptions& opt, bool bDir, CReport& report)
{
    TreeFigures fig;
    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    // a tree of .txt files only is there for its content
    if (opt.Wants(L"name") && !info.bTxtOnly)
        fig = MeasureNameSearch(win, info, strNameKeyword, runs, report);
    if (opt.Wants(L"content"))
    {
        // Where the walk meets many other files it hides much of the content's cost: the best
        // case there is held closer to its floor than a tree of text files alone, or ordinary text.
        const bool bWalkHeavy = info.kind == corpusTree && !info.bTxtOnly && !info.bOrdinaryText && info.strName != L"folder";
        MeasureContentSearch(win, info, runs, bWalkHeavy ? 1.10 : 1.25, report, fig);
        if (info.strName != L"large")
            AddMemchrContext(info, runs, report);
    }
    if (bDir && opt.Wants(L"dir"))
        MeasureDir(info, fig, report);
    if (!info.bTxtOnly)
        AddHostTime(opt.hostFind, info, "host `find -iname` (native, outside Wine)", "bare walk", fig.dWalkMs, report);
    AddHostTime(opt.hostGrep, info, "host `grep -rlF --include='*.txt'` (native, outside Wine)", "the content floor",
                fig.dScanMs, report);
    return fig;
}

void MeasureFloor(const CorpusInfo& info, int nShare, const Runs& runs, CReport& report)
{
    Progress(info, "unit-by-unit reader");
    // the same files for both, in walk order: one .txt file in nShare
    struct Txt
    {
        CString strName;
        CString strFolder;
    };
    std::vector<Txt> files;
    std::vector<CString> folders{ info.strRoot };
    int nSeen = 0;
    ULONGLONG nBytes = 0;
    for (size_t i = 0; i < folders.size(); ++i)
    {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(folders[i] + L"\\*", &fd);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            CString strName(fd.cFileName);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                if (strName != L"." && strName != L".." && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    folders.push_back(folders[i] + L'\\' + strName);
            }
            else if (HasTxtExtension(strName) && nSeen++ % nShare == 0)
            {
                files.push_back({ strName, folders[i] });
                nBytes += (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }

    CString strKeyword(kContentKeyword);
    int nHits = 0, nFloorHits = 0;
    double tarnelMs = MedianMs(runs, [&] {
        // the test the walk makes of each file, as a search in content mode makes it
        CFileMatcher matcher(strKeyword, 1);
        for (const Txt& t : files)
            nHits += matcher.IsHit(t.strName, t.strFolder, FILE_ATTRIBUTE_ARCHIVE);
    });
    Check(report, nHits == 0, Name(info) + ": tarnel's content test found nothing");
    // one run: at a byte or four a read, it takes minutes
    Runs once;
    once.nWarmups = 0;
    once.nTimed = 1;
    double floorMs = MedianMs(once, [&] {
        for (const Txt& t : files)
            nFloorHits += UnitReaderFindsKeyword(t.strFolder + L'\\' + t.strName, strKeyword);
    });
    Check(report, nFloorHits == 0, Name(info) + ": the unit-by-unit reader found nothing");

    ReportRow row;
    row.kind = rowSpeedup;
    row.strWhat = Name(info) + ": content test of one .txt file in " + std::to_string(nShare) + " (" +
                  Thousands(files.size()) + " files, " + Megabytes(nBytes) + "), the search's test of a file";
    row.dTarnelMs = tarnelMs;
    row.strBaseline = "history, not a floor: the unit-by-unit reader tarnel first had, without buffering (one run)";
    row.dBaselineMs = floorMs;
    report.Add(row);
}

void MeasureSelection(const CorpusInfo& info, LPCWSTR pszChild, const CString& strFolder, const Runs& runs, CReport& report)
{
    Progress(info, "folder selection");
    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    CListBox& list = win.Views().m_listResults;
    CFileAndPathArray& store = win.Dialog().m_arrFiles;
    const HTREEITEM hItem = win.FolderItem(pszChild);
    Check(report, hItem != nullptr, Name(info) + ": the tree shows the folder");

    // Each run replaces a listing as long, as going from folder to folder does: the store and
    // the list hold the folder's records from before, and the tree another selection.
    win.Select(hItem);
    std::vector<CFileAndPath> before;
    for (INT_PTR i = 0; i < store.GetSize(); ++i)
        before.push_back(store.GetAt(i));
    auto listBefore = [&] {
        win.Select(nullptr);
        for (CFileAndPath& rec : before)
            store.Add(rec);
        win.Views().RefreshList();
    };
    int nTarnel = 0, nBare = 0;
    const size_t nFiles = CountFiles(strFolder);
    PairMs sel = MedianPairMs(
        runs, listBefore,
        [&] {
            win.Select(hItem);
            nTarnel = win.ListCount();
        },
        listBefore, [&] { nBare = BareListFill(list, strFolder, nFiles); });
    Check(report, nTarnel == nBare && (nBare > 0 || info.strName == L"folder"),
          Name(info) + ": the selection listed every file of the folder");

    ReportRow row;
    row.strWhat = Name(info) + ": select a folder of " + Thousands(nTarnel) +
                  " files in place of a listing as long, the list included";
    row.dTarnelMs = sel.dFirst;
    row.strBaseline = "bare enumeration, LB_RESETCONTENT, LB_INITSTORAGE and LB_ADDSTRING, redraw off";
    row.dBaselineMs = sel.dSecond;
    row.dRatio = sel.dRatio;
    row.dTarget = 1.5;
    report.Add(row);
}

void MeasureLoad(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    Progress(info, "content view");
    const ViewFigures view =
        MedianViewPair(info, runs, [&](HWND hEdit) { return WholeLoad(hEdit, info.strBigFile); }, report);
    const int nTarnel = view.nShown;
    const size_t nBare = view.nBaseline;
    // the view ends every line with CR LF, the file may end its last one with nothing
    Check(report, nTarnel > 0 && static_cast<size_t>(nTarnel) >= nBare && static_cast<size_t>(nTarnel) <= nBare + 2,
          Name(info) + ": the view shows the whole file");

    ReportRow row;
    row.strWhat = Name(info) + ": load a " + Megabytes(info.nTxtBytes) + " UTF-8 file into the content view (" +
                  Thousands(nTarnel) + " characters)";
    row.dTarnelMs = view.ms.dFirst;
    row.strBaseline = "one read, one conversion, one WM_SETTEXT";
    row.dBaselineMs = view.ms.dSecond;
    row.dRatio = view.ms.dRatio;
    row.dTarget = 1.5;
    report.Add(row);

    Progress(info, "content view's memory, in processes of their own");
    MemoryTarget viewTarget;
    viewTarget.dRatio = kViewMemoryTarget;
    AddMemory(info, opt, L"show", L"load", Name(info) + ": load the file into the content view",
              "one read, one conversion, one WM_SETTEXT", viewTarget, report);
}

void MeasureHuge(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    if (opt.Wants(L"content"))
        MeasureHugeSearch(info, runs, opt, report);
    if (opt.Wants(L"load"))
        MeasureHugeView(info, runs, opt, report);
}

void AddGrowth(const CorpusInfo& small, const TreeFigures& figSmall, const CorpusInfo& large, const TreeFigures& figLarge,
               CReport& report)
{
    const std::string what = Name(large) + " vs " + Name(small) + ": ";
    ReportRow row;
    row.kind = rowGrowth;
    row.dTarget = 1.3;
    // Each column is a growth, the time per file on the large corpus over the time per file on
    // the medium one, and the ratio is tarnel's growth over the baseline's, as printed: a time
    // that grows with the corpus as the baseline's grows keeps its ratio near 1 whatever the
    // load of the minutes between the two corpora.
    char buf[128];
    if (figSmall.dNameMs > 0 && figLarge.dNameMs > 0 && figSmall.dWalkMs > 0 && figLarge.dWalkMs > 0)
    {
        const double dSmall = figSmall.dNameMs / small.nFiles, dLarge = figLarge.dNameMs / large.nFiles;
        snprintf(buf, sizeof(buf), " (%.2f µs, then %.2f µs)", dSmall * 1000, dLarge * 1000);
        row.strWhat = what + "name search, growth of the time per file" + buf;
        row.dTarnelMs = dLarge / dSmall;
        row.strBaseline = "the bare walk's growth";
        row.dBaselineMs = (figLarge.dWalkMs / large.nFiles) / (figSmall.dWalkMs / small.nFiles);
        report.Add(row);
    }
    if (figSmall.dContentMs > 0 && figLarge.dContentMs > 0 && figSmall.dScanMs > 0 && figLarge.dScanMs > 0)
    {
        const double dSmall = figSmall.dContentMs / small.nTxt, dLarge = figLarge.dContentMs / large.nTxt;
        snprintf(buf, sizeof(buf), " (%.0f µs, then %.0f µs)", dSmall * 1000, dLarge * 1000);
        row.strWhat = what + "content search, growth of the time per .txt file" + buf;
        row.dTarnelMs = dLarge / dSmall;
        row.strBaseline = "the content floor's growth";
        row.dBaselineMs = (figLarge.dScanMs / large.nTxt) / (figSmall.dScanMs / small.nTxt);
        report.Add(row);
    }
}

void MeasureEveryName(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    Progress(info, "name search that lists every file");
    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    win.SetKeyword(kEveryNameKeyword);
    int nTarnel = 0, nBare = 0;
    // each run replaces a list as long as its own, from the run before
    PairMs every = MedianPairMs(
        runs, nullptr,
        [&] {
            win.Search(info.strRoot, 0);
            nTarnel = win.ListCount();
        },
        nullptr, [&] { nBare = BareWalkListFill(win.Views().m_listResults, info.strRoot, info.nFiles); });
    Check(report, nTarnel == info.nFiles, Name(info) + ": the name search listed every file");
    Check(report, nBare == info.nFiles, Name(info) + ": the bare walk listed every file");

    ReportRow row;
    row.strWhat = Name(info) + ": name search, mode 0, " + Quoted(kEveryNameKeyword) + ", which every name holds (" +
                  Thousands(nTarnel) + " hits), the list filled";
    row.dTarnelMs = every.dFirst;
    row.strBaseline = "bare walk, LB_RESETCONTENT, LB_INITSTORAGE and LB_ADDSTRING of the same lines";
    row.dBaselineMs = every.dSecond;
    row.dRatio = every.dRatio;
    row.dTarget = 1.5;
    report.Add(row);

    Progress(info, "its memory, in processes of their own");
    MemoryTarget listTarget;
    listTarget.dRatio = kListMemoryTarget;
    AddMemory(info, opt, L"names", L"lines",
              Name(info) + ": name search, mode 0, " + Quoted(kEveryNameKeyword) + ", the list filled",
              "bare walk, LB_INITSTORAGE and LB_ADDSTRING of the same lines", listTarget, report);
}

void MeasureColdContent(const CorpusInfo& info, const Runs& runs, const BenchOptions& opt, CReport& report)
{
    Progress(info, "content search with a cold page cache");
    ReportRow row;
    row.strWhat = Name(info) + ": content search, mode 1, " + Quoted(kContentKeyword) + ", " + TextCase(info) +
                  ", the host's page cache dropped before each run";
    row.strBaseline = FloorName() + ", after the same drop";
    row.dTarget = 1.2;
    std::string strWhyNot;
    if (!DropPageCache(opt.strScratch, strWhyNot))
    {
        row.kind = rowNotMeasured;
        row.strWhyNot = strWhyNot;
        report.Add(row);
        return;
    }

    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    win.SetKeyword(kContentKeyword);
    int nDropped = 0, nDrops = 0;
    auto drop = [&] {
        ++nDrops;
        nDropped += DropPageCache(opt.strScratch, strWhyNot);
    };
    WalkCount floor;
    PairMs cold = MedianPairMs(runs, drop, [&] { win.Search(info.strRoot, 1); }, drop,
                               [&] { floor = ReadEvery(info.strRoot, kFloorBlock); });
    Check(report, nDropped == nDrops, Name(info) + ": the page cache was dropped before every run (" + strWhyNot + ")");
    Check(report, win.ListCount() == 0, Name(info) + ": the content search found nothing");
    Check(report, floor.nTxt == static_cast<ULONGLONG>(info.nTxt) && floor.nBytes == info.nTxtBytes,
          Name(info) + ": the floor read every byte of every .txt file");
    row.dTarnelMs = cold.dFirst;
    row.dBaselineMs = cold.dSecond;
    row.dRatio = cold.dRatio;
    report.Add(row);
}

void MeasureExpansion(const CorpusInfo& info, const Runs& runs, CReport& report)
{
    Progress(info, "folder expansion");
    CBenchWindows win(info.strRoot);
    Check(report, win.IsOpen(), "the main dialog was created");
    CTreeCtrl& tree = win.Tree().m_treeFolders;
    // the root shown open, as the user finds the folder to expand
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    const HTREEITEM hItem = win.FolderItem(L"folders");
    Check(report, hItem != nullptr, Name(info) + ": the tree shows the folder of subfolders");
    // what the folder holds, listed once and untimed: the baseline enumerates these
    std::vector<std::wstring> branches;
    for (HTREEITEM h = tree.GetChildItem(hItem); h; h = tree.GetNextSiblingItem(h))
        branches.push_back((info.strBranchFolder + L'\\' + tree.GetItemText(h)).Str());
    Check(report, branches.size() == static_cast<size_t>(info.nBranches),
          Name(info) + ": the root's expansion inserted the folder's subfolders");

    // Each run starts from the item as the root's expansion left it: collapsed and never expanded
    // since, its subfolders inserted, none of theirs. Collapsing it with a reset removes what an
    // expansion inserted; the baseline fills the subfolders without expanding the item, and its
    // items are removed one by one.
    auto collapsed = [&] {
        tree.Expand(hItem, TVE_COLLAPSE | TVE_COLLAPSERESET);
        for (HTREEITEM h = tree.GetChildItem(hItem); h; h = tree.GetChildItem(hItem))
            ::SendMessageW(tree.m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
        win.Tree().FillSubFolders(hItem);
    };
    collapsed();
    const UINT nBefore = tree.GetCount();
    UINT nInserted = 0, nBareInserted = 0;
    WalkCount bare;
    std::vector<HTREEITEM> items;
    PairMs expand = MedianPairMs(
        runs, collapsed,
        [&] {
            tree.Expand(hItem, TVE_EXPAND);
            nInserted = tree.GetCount() - nBefore;
        },
        collapsed,
        [&] {
            // the items to fill, as the tree's own handler finds them
            items.clear();
            for (HTREEITEM h = tree.GetChildItem(hItem); h; h = tree.GetNextSiblingItem(h))
                items.push_back(h);
            bare = BareSubfolderInsert(tree.m_hWnd, items, branches);
            nBareInserted = tree.GetCount() - nBefore;
        });
    collapsed();
    Check(report,
          nInserted == static_cast<UINT>(info.nTwigs) && bare.nFolders == static_cast<ULONGLONG>(info.nTwigs) &&
              nBareInserted == static_cast<UINT>(info.nTwigs),
          Name(info) + ": the expansion and the baseline inserted every subfolder's subfolders");

    ReportRow row;
    row.strWhat = Name(info) + ": expand a folder of " + Thousands(branches.size()) + " subfolders, each filled one level ahead (" +
                  Thousands(nInserted) + " subfolders inserted)";
    row.dTarnelMs = expand.dFirst;
    row.strBaseline = "bare FindFirstFileW/FindNextFileW of the same " + Thousands(branches.size()) +
                      " folders, inserting the same " + Thousands(nBareInserted) + " tree items, redraw off";
    row.dBaselineMs = expand.dSecond;
    row.dRatio = expand.dRatio;
    row.dTarget = 1.3;
    report.Add(row);
}
