/*
 * Makes the benchmark's test folders on disk, or reuses ones made earlier, and can also measure a
 * folder it did not make. PrepareCorpus derives paths and a shape text from the name, accepts the
 * folder when the marker beside it carries the same shape, and otherwise deletes and rebuilds it
 * through one of four makers. These draw names and text from fixed seeds and tally what they write
 * into CorpusInfo; the marker, written last, carries the tallies to later runs. DescribeFolder and
 * BusiestFolder just list an existing folder and write nothing.
 */
#include "bench/corpus.h"
#include "bench/rng.h"
#include "bench/textgen.h"
#include "bench/wholefile.h"
#include "search/filename.h"
#include "search/folderidentity.h"
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Must stay lower case: ContainsKeyword lowers the file name but not the keyword.
const wchar_t kNameKeyword[] = L"quartz";
// MakeHuge narrows this one character at a time, so it must stay ASCII.
const wchar_t kContentKeyword[] = L"xylophone";
// MakeTree and MakeWide put an underscore before the number in each file name, so this finds all
// of those files.
const wchar_t kEveryNameKeyword[] = L"_";

namespace {

// Bump when the generator changes, so old corpora are made again.
const int kGeneratorVersion = 1;
const ULONGLONG kMB = 1000000;

struct TreeShape
{
    const wchar_t* pszName;
    int nFolders;
    int nFiles;
    // At most nFiles, since the text files are picked from among them.
    int nTxt;
    ULONGLONG nTxtBytes;
    // The root counts as level 0, so 8 allows eight folders below one another.
    int nMaxDepth;
    uint64_t nSeed;
    bool bOrdinary;   // text of ordinary words, every letter in it; else the best case
};

const TreeShape kTrees[] = {
    { L"medium", 2000, 50000, 2000, 200 * kMB, 8, 20240501, false },
    { L"large", 8000, 200000, 8000, 800 * kMB, 8, 20240502, false },
    // .txt files only, so that the content's cost shows apart from the walk's
    { L"txt", 200, 2000, 2000, 200 * kMB, 8, 20261218, false },
    { L"ordinary", 200, 2000, 2000, 200 * kMB, 8, 20261219, true },
};
const int kWideFiles = 20000;
const int kWideBranches = 2000;
const int kTwigsPerBranch = 3;
const ULONGLONG kBigBytes = 20 * kMB;
// Binary units here, unlike kMB: 209715200 bytes.
const ULONGLONG kHugeBytes = 200ull * 1024 * 1024;

const TreeShape* FindTree(const CString& strName)
{
    for (const TreeShape& t : kTrees)
        if (strName == t.pszName)
            return &t;
    return nullptr;
}

// Empties a folder depth first, because RemoveDirectoryW takes only an empty one. Failures are not
// reported here, but a root left behind makes the next maker's CreateDirectoryW fail, and with it
// PrepareCorpus.
void RemoveTree(const CString& strFolder)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
        {
            CString strPath = strFolder + L'\\' + fd.cFileName;
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(strPath);
            else if (wcscmp(fd.cFileName, L".") != 0 && wcscmp(fd.cFileName, L"..") != 0)
                RemoveTree(strPath);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(strFolder);
}

// Takes the name by value, as MakeLower changes the string in place. A match at index 0 counts.
bool ContainsKeyword(CString strName, const CString& strKeyword)
{
    return strName.MakeLower().Find(strKeyword) >= 0;
}

std::string UtcNow()
{
    SYSTEMTIME st;
    GetSystemTime(&st);
    char buf[32];
    snprintf(buf, sizeof(buf), "%04u-%02u-%02u %02u:%02u UTC", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    return buf;
}

// "key=value" lines: what the corpus holds, read back when it is reused, and when it was made.
std::string MarkerText(const CString& strShape, const CorpusInfo& info)
{
    char buf[512];
    snprintf(buf, sizeof(buf), "shape=%ls\nfolders=%d\nfiles=%d\ntxt=%d\ntxtbytes=%llu\nnamehits=%d\nlonglines=%d\nmade=%s\n",
             static_cast<LPCWSTR>(strShape), info.nFolders, info.nFiles, info.nTxt, info.nTxtBytes, info.nNameHits,
             info.nLongLines, info.strMadeAt.c_str());
    return buf;
}

// Writes into info even when it ends up returning false, so the caller passes a copy. True needs
// all seven fields and an equal shape; empty text, as from a marker with nothing in it, gives
// false.
bool ReadMarker(const std::string& text, const CString& strShape, CorpusInfo& info)
{
    char shape[256] = {};
    unsigned long long bytes = 0;
    int n = sscanf(text.c_str(), "shape=%255[^\n]\nfolders=%d\nfiles=%d\ntxt=%d\ntxtbytes=%llu\nnamehits=%d\nlonglines=%d",
                   shape, &info.nFolders, &info.nFiles, &info.nTxt, &bytes, &info.nNameHits, &info.nLongLines);
    info.nTxtBytes = bytes;
    // markers written before they said when are still good: the time is then not known
    char made[64] = {};
    const size_t at = text.find("\nmade=");
    if (at != std::string::npos && sscanf(text.c_str() + at, "\nmade=%63[^\n]", made) == 1)
        info.strMadeAt = made;
    // Narrowed with the same %ls as in MarkerText, so both sides of the comparison went through
    // the same conversion.
    char expected[256];
    snprintf(expected, sizeof(expected), "%ls", static_cast<LPCWSTR>(strShape));
    return n == 7 && strcmp(shape, expected) == 0;
}

void Progress(const CString& strName, int nDone, int nTotal)
{
    // The carriage return makes each report overwrite the one before; the line ends only when the
    // count reaches the total.
    fprintf(stderr, "\r  making %ls: %d/%d files", static_cast<LPCWSTR>(strName), nDone, nTotal);
    if (nDone == nTotal)
        fprintf(stderr, "\n");
}

std::wstring NameKeywordVariant(CRandom& rng)
{
    static const wchar_t* const kVariants[] = { L"quartz", L"Quartz", L"QUARTZ", L"qUaRtZ" };
    return kVariants[rng.Below(4)];
}

std::wstring FileStem(CRandom& rng, bool bHit)
{
    std::wstring stem = RandomWord(rng, 0.05);
    if (rng.Chance(0.3))
        stem += L'-' + RandomWord(rng, 0.05);
    if (bHit)
    {
        // The keyword goes before or after the whole stem, never inside it, so a stem of ab-cd
        // becomes quartzab-cd or ab-cdquartz.
        size_t at = rng.Chance(0.5) ? 0 : stem.size();
        stem.insert(at, NameKeywordVariant(rng));
    }
    return stem;
}

const wchar_t* OtherExtension(CRandom& rng)
{
    // MakeTree counts files with these endings as non-text, so .txt itself must not be added. Some
    // only resemble it, and the last is no extension at all.
    static const wchar_t* const kExts[] = { L".dat", L".log", L".cpp", L".h", L".md", L".png", L".ini", L".csv",
                                            L".xml", L".bin", L".jpg", L".html", L".txt.bak", L".text", L"" };
    return kExts[rng.Below(sizeof(kExts) / sizeof(kExts[0]))];
}

std::string RandomBytes(CRandom& rng, size_t n)
{
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng.Next());
    return bytes;
}

// Text sizes spread over three orders of magnitude, scaled to the total.
std::vector<size_t> TextSizes(CRandom& rng, int nTxt, ULONGLONG nTotal)
{
    std::vector<double> raw(nTxt);
    double sum = 0;
    // A draw of 0 gives 2000, 0.5 about 44721, and 1 would give 1000000: equal steps in the draw
    // multiply the size by equal factors.
    for (double& r : raw)
        sum += (r = std::exp(std::log(2000.0) + rng.Unit() * std::log(500.0)));
    std::vector<size_t> sizes(nTxt);
    // Scaling keeps the proportions while bringing the sum to nTotal. Each size is cut to a whole
    // number, so the sum can fall short by a few bytes, less than one per file.
    for (int i = 0; i < nTxt; ++i)
        sizes[i] = static_cast<size_t>(raw[i] * static_cast<double>(nTotal) / sum);
    return sizes;
}

TextShape RandomTextShape(CRandom& rng, size_t nBytes, bool bOrdinary)
{
    TextShape shape;
    shape.bOrdinary = bOrdinary;
    double pick = rng.Unit();
    // The thresholds are cumulative: 0.3 each for ANSI and UTF-8, 0.2 each for the two UTF-16
    // orders. A pick of 0.7 gives little-endian.
    shape.enc = pick < 0.3 ? benchAnsi : pick < 0.6 ? benchUtf8 : pick < 0.8 ? benchUtf16LE : benchUtf16BE;
    shape.nBytes = nBytes;
    shape.bCrLf = rng.Chance(0.8);
    // Only texts of 400000 bytes or more may get a long line, and about half of them do. In the
    // others nLongLine is left alone, and MakeTree counts a text as long-lined when it is not 0.
    if (nBytes >= 400000 && rng.Chance(0.5))
        shape.nLongLine = static_cast<size_t>(rng.Between(100001, 250000));
    return shape;
}

bool MakeTree(const TreeShape& tree, const CString& strRoot, CorpusInfo& info)
{
    const TreeShape& shape = tree;
    CRandom rng(shape.nSeed);
    // The sizes have their own stream, so drawing them takes nothing from the one that names and
    // places the files.
    CRandom sizeRng(shape.nSeed ^ 0x5A5A5A5Aull);
    if (!CreateDirectoryW(strRoot, nullptr))
        return false;

    // each folder hangs below an earlier one that is not yet at the deepest level
    std::vector<CString> folders{ strRoot };
    std::vector<int> depth{ 0 };
    // Indexes of folders that may still get children. The root is put in first and nothing is ever
    // taken out, so there is always a parent to draw.
    std::vector<int> open{ 0 };
    for (int i = 1; i <= shape.nFolders; ++i)
    {
        int parent = open[rng.Below(static_cast<uint32_t>(open.size()))];
        CString strPath = folders[parent] + L'\\' + CString(RandomWord(rng, 0.05)) + L'_';
        strPath += CString(std::to_wstring(i));
        if (!CreateDirectoryW(strPath, nullptr))
            return false;
        // One push per pass after the root keeps a folder's index equal to i, which is what goes
        // into open below. With a limit of 8, a folder at level 7 is added there and one at level
        // 8 is not.
        folders.push_back(strPath);
        depth.push_back(depth[parent] + 1);
        if (depth.back() < shape.nMaxDepth)
            open.push_back(i);
    }

    std::vector<size_t> sizes = TextSizes(sizeRng, shape.nTxt, shape.nTxtBytes);
    int nTxtLeft = shape.nTxt;
    int nHitsLeft = shape.nFiles / 100;
    for (int f = 0; f < shape.nFiles; ++f)
    {
        // selection sampling: exactly nTxt text files and nFiles/100 hits, spread evenly
        const uint32_t nLeft = static_cast<uint32_t>(shape.nFiles - f);
        // The chance is what is still wanted over what is still to come. The medium tree starts at
        // 2000 in 50000; if the first file is text, the next has 1999 in 49999. Once the two
        // numbers are equal every remaining file is taken, and at zero none is, so the count comes
        // out exact.
        const bool bTxt = rng.Below(nLeft) < static_cast<uint32_t>(nTxtLeft);
        const bool bHit = rng.Below(nLeft) < static_cast<uint32_t>(nHitsLeft);
        nTxtLeft -= bTxt;
        nHitsLeft -= bHit;
        const CString& strFolder = folders[rng.Below(static_cast<uint32_t>(folders.size()))];
        CString strName(FileStem(rng, bHit) + L'_' + std::to_wstring(f));
        std::string bytes;
        if (bTxt)
        {
            strName += rng.Chance(0.05) ? L".TXT" : L".txt";
            // This shape hides the outer one, which is why the tree's flag is read through tree.
            // info.nTxt serves as the index of the next unused size, so it has to be 0 on entry.
            TextShape shape = RandomTextShape(rng, sizes[info.nTxt], tree.bOrdinary);
            bytes = MakeText(rng, shape);
            ++info.nTxt;
            // Adds the bytes really produced, which need not be the size asked for.
            info.nTxtBytes += bytes.size();
            info.nLongLines += shape.nLongLine != 0;
        }
        else
        {
            strName += OtherExtension(rng);
            bytes = RandomBytes(rng, rng.Below(4096));
        }
        if (!WriteWholeFile(strFolder + L'\\' + strName, bytes))
            return false;
        ++info.nFiles;
        // Judged from the finished name rather than from bHit, so the tally is what a search of
        // the names would meet.
        info.nNameHits += ContainsKeyword(strName, kNameKeyword);
        if ((f + 1) % 2000 == 0 || f + 1 == shape.nFiles)
            Progress(info.strName, f + 1, shape.nFiles);
    }
    info.nFolders = shape.nFolders;
    return true;
}

// Makes three folders under the root: one full of empty files, one with nothing in it, and one of
// branches with twigs. Here hits and text files fall by chance, not to an exact quota as in
// MakeTree, so both are counted from the names.
bool MakeWide(const CString& strRoot, CorpusInfo& info)
{
    CRandom rng(20240503);
    if (!CreateDirectoryW(strRoot, nullptr) || !CreateDirectoryW(info.strFilesFolder, nullptr) ||
        !CreateDirectoryW(info.strEmptyFolder, nullptr) || !CreateDirectoryW(info.strBranchFolder, nullptr))
        return false;
    for (int f = 0; f < kWideFiles; ++f)
    {
        CString strName(FileStem(rng, rng.Chance(0.01)) + L'_' + std::to_wstring(f));
        strName += rng.Chance(0.05) ? L".txt" : OtherExtension(rng);
        if (!WriteWholeFile(info.strFilesFolder + L'\\' + strName, std::string()))
            return false;
        ++info.nFiles;
        info.nTxt += HasTxtExtension(strName);
        info.nNameHits += ContainsKeyword(strName, kNameKeyword);
        // kWideFiles is a multiple of 2000, so the last file is reported too and ends the progress
        // line.
        if ((f + 1) % 2000 == 0)
            Progress(info.strName, f + 1, kWideFiles);
    }
    // a folder of subfolders, each with subfolders of its own: expanding it in the tree inserts those too
    for (int b = 0; b < kWideBranches; ++b)
    {
        const CString strBranch = info.strBranchFolder + L'\\' + CString(RandomWord(rng, 0.05) + L'_' + std::to_wstring(b));
        if (!CreateDirectoryW(strBranch, nullptr))
            return false;
        for (int t = 0; t < kTwigsPerBranch; ++t)
        {
            if (!CreateDirectoryW(strBranch + L'\\' + CString(RandomWord(rng, 0.05) + L'_' + std::to_wstring(t)), nullptr))
                return false;
        }
    }
    // The three fixed folders, then each branch with its twigs: 3 + 2000 * 4 = 8003.
    info.nFolders = 3 + kWideBranches * (1 + kTwigsPerBranch);
    return true;
}

// Builds the whole text in memory before writing it, unlike MakeHuge.
bool MakeBig(const CString& strRoot, CorpusInfo& info)
{
    CRandom rng(20240504);
    if (!CreateDirectoryW(strRoot, nullptr))
        return false;
    TextShape shape;
    shape.enc = benchUtf8;
    shape.nBytes = kBigBytes;
    std::string bytes = MakeText(rng, shape);
    if (!WriteWholeFile(info.strBigFile, bytes))
        return false;
    info.nFiles = info.nTxt = 1;
    info.nTxtBytes = bytes.size();
    return true;
}

// Words and spaces without a line break, written a block at a time so the benchmark never holds
// the file; its last bytes are the content keyword, which a search thus finds only at the end.
bool MakeHuge(const CString& strRoot, CorpusInfo& info)
{
    CRandom rng(20240505);
    if (!CreateDirectoryW(strRoot, nullptr))
        return false;
    HANDLE h = CreateFileW(info.strBigFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::string keyword;
    for (const wchar_t* p = kContentKeyword; *p; ++p)
        keyword += static_cast<char>(*p);
    // The keyword has 9 letters, which leaves 209715191 bytes for the words and the space before
    // it.
    const ULONGLONG nWordBytes = kHugeBytes - keyword.size();
    const int nMiB = static_cast<int>(kHugeBytes >> 20);
    std::string block;
    ULONGLONG nDone = 0;
    bool ok = true;
    while (ok && nDone < kHugeBytes)
    {
        block.clear();
        // A block ends with a whole word and its space, so it may run slightly past 1 MiB.
        while (block.size() < (1u << 20))
        {
            // the words' letters are ASCII, and none of them an x
            for (wchar_t ch : RandomWord(rng, 0))
                block += static_cast<char>(ch);
            block += ' ';
        }
        // True for the last block only. Until then nDone stays below nWordBytes, so the resize
        // leaves at least one byte for the space to replace, and the file comes out at exactly
        // kHugeBytes.
        if (nDone + block.size() >= nWordBytes)
        {
            // the last word, cut where it must be, ends in a space before the keyword
            block.resize(static_cast<size_t>(nWordBytes - nDone));
            block.back() = ' ';
            block += keyword;
        }
        DWORD written = 0;
        // A short write counts as failure and ends the loop; the check at the end then makes the
        // whole corpus fail.
        ok = WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written == block.size();
        nDone += written;
        if ((nDone >> 20) % 20 == 0 || nDone == kHugeBytes)
            fprintf(stderr, "\r  making %ls: %d/%d MiB", static_cast<LPCWSTR>(info.strName),
                    static_cast<int>(nDone >> 20), nMiB);
    }
    CloseHandle(h);
    fprintf(stderr, "\n");
    info.nFiles = info.nTxt = 1;
    info.nTxtBytes = nDone;
    info.nLongLines = 1;
    return ok && nDone == kHugeBytes;
}

// Two equal texts mean that a corpus on disk can be reused. The seeds of the wide, big and huge
// corpora are not in it, nor are the odds used in drawing, so changing those takes a higher
// kGeneratorVersion to get the files made again.
CString ShapeOf(const CString& strName)
{
    CString strShape;
    if (const TreeShape* t = FindTree(strName))
    {
        strShape.Format(L"v%d tree %d folders %d files %d txt %llu bytes depth %d seed %llu", kGeneratorVersion,
                        t->nFolders, t->nFiles, t->nTxt, t->nTxtBytes, t->nMaxDepth, t->nSeed);
        if (t->bOrdinary)
            strShape += L" ordinary text";
    }
    else if (strName == L"wide")
        strShape.Format(L"v%d wide %d files, %d folders of %d", kGeneratorVersion, kWideFiles, kWideBranches,
                        kTwigsPerBranch);
    else if (strName == L"huge")
        strShape.Format(L"v%d huge %llu bytes ascii one line keyword at the end", kGeneratorVersion, kHugeBytes);
    else
        strShape.Format(L"v%d big %llu bytes utf-8", kGeneratorVersion, kBigBytes);
    return strShape;
}

} // namespace

bool IsCorpusName(const CString& strName)
{
    return FindTree(strName) || strName == L"wide" || strName == L"big" || strName == L"huge";
}

bool PrepareCorpus(const CString& strScratch, const CString& strName, CorpusInfo& info)
{
    info = CorpusInfo();
    info.strName = strName;
    info.strRoot = strScratch + L'\\' + strName;
    const TreeShape* tree = FindTree(strName);
    // A name that is none of the known ones ends up as corpusBig, so IsCorpusName has to be asked
    // beforehand.
    info.kind = tree ? corpusTree : strName == L"wide" ? corpusWide : strName == L"huge" ? corpusHuge : corpusBig;
    info.bTxtOnly = tree && tree->nTxt == tree->nFiles;
    info.bOrdinaryText = tree && tree->bOrdinary;
    info.strFilesFolder = info.strRoot + L"\\files";
    info.strEmptyFolder = info.strRoot + L"\\empty";
    info.strBranchFolder = info.strRoot + L"\\folders";
    // The marker stores neither these counts nor the paths and the kind, so they are set before
    // the copy is taken for ReadMarker.
    if (info.kind == corpusWide)
    {
        info.nBranches = kWideBranches;
        info.nTwigs = kWideBranches * kTwigsPerBranch;
    }
    info.strBigFile = info.strRoot + L'\\' + strName + L".txt";

    // Lies beside the corpus folder, not in it, so searches of the corpus do not meet it.
    const CString strMarker = strScratch + L'\\' + strName + L".complete";
    const CString strShape = ShapeOf(strName);
    CorpusInfo stored = info;
    if (ReadMarker(ReadSmallFile(strMarker), strShape, stored))
    {
        info = stored;
        return true;
    }

    fprintf(stderr, "  making the %ls corpus in %ls\n", static_cast<LPCWSTR>(strName), static_cast<LPCWSTR>(info.strRoot));
    // The marker goes first: if the run stops while deleting or making, no marker is left to vouch
    // for half a corpus.
    DeleteFileW(strMarker);
    RemoveTree(info.strRoot);
    // Fails harmlessly when the folder is already there. It makes one level only, so the parent of
    // strScratch must exist.
    CreateDirectoryW(strScratch, nullptr);
    bool ok = tree                        ? MakeTree(*tree, info.strRoot, info)
              : info.kind == corpusWide ? MakeWide(info.strRoot, info)
              : info.kind == corpusHuge ? MakeHuge(info.strRoot, info)
                                        : MakeBig(info.strRoot, info);
    info.bMadeNow = true;
    info.strMadeAt = UtcNow();
    return ok && WriteWholeFile(strMarker, MarkerText(strShape, info));
}

namespace {
// Adds to info as it recurses, so the caller hands it over with zero counts. The keyword must
// already be lower case, and it is matched against file names, not folder names. A folder that
// cannot be listed adds nothing beyond itself.
void CountFolder(const CString& strFolder, const CString& strKeyword, CorpusInfo& info)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // links as the search and the bare walk take them
            if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0 ||
                ((fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkToAncestor(strFolder, fd.cFileName)))
                continue;
            ++info.nFolders;
            CountFolder(strFolder + L'\\' + fd.cFileName, strKeyword, info);
            continue;
        }
        ++info.nFiles;
        info.nNameHits += ContainsKeyword(fd.cFileName, strKeyword);
        if (HasTxtExtension(fd.cFileName))
        {
            ++info.nTxt;
            // Widened before the shift, as a 32-bit value cannot be shifted by 32. A high part of
            // 1 and a low part of 0 make 4294967296 bytes.
            info.nTxtBytes += (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}
} // namespace

namespace {
// Counts the files directly in the folder. Passing null for pSubfolders skips collecting names; an
// unreadable folder counts as 0.
int CountFiles(const CString& strFolder, std::vector<CString>* pSubfolders)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(strFolder + L"\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
    {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++n;
        else if (pSubfolders && wcscmp(fd.cFileName, L".") != 0 && wcscmp(fd.cFileName, L"..") != 0)
            pSubfolders->push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return n;
}
} // namespace

// Looks one level down only and returns a bare name, not a path. The result is empty when no
// subfolder holds more files than strFolder itself; between equal subfolders the first one listed
// wins.
CString BusiestFolder(const CString& strFolder)
{
    std::vector<CString> subfolders;
    int most = CountFiles(strFolder, &subfolders);
    CString strBusiest;
    for (const CString& strName : subfolders)
    {
        int n = CountFiles(strFolder + L'\\' + strName, nullptr);
        if (n > most)
        {
            most = n;
            strBusiest = strName;
        }
    }
    return strBusiest;
}

// Opens no file, so long lines are not counted, and nMadeAt-style details of a generated corpus
// are not filled in.
CorpusInfo DescribeFolder(const CString& strFolder, const CString& strKeyword)
{
    CorpusInfo info;
    info.strName = L"folder";
    info.strRoot = strFolder;
    CString strLower(strKeyword);
    CountFolder(strFolder, strLower.MakeLower(), info);
    return info;
}
