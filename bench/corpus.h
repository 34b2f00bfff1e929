#pragma once
// The corpora the benchmark measures, made from a fixed seed in a scratch folder and reused
// while their marker file says they are complete and of the same shape.
#include "framework/cstring.h"
#include <string>

// Occurs in about 1% of the names of a tree corpus, in mixed case; in no text.
extern const wchar_t kNameKeyword[];
// Occurs in no name and no text: a content search reads every .txt to its end.
extern const wchar_t kContentKeyword[];
// Occurs in every file name of a generated corpus: each name ends in it and the file's number.
extern const wchar_t kEveryNameKeyword[];

enum CorpusKind
{
    corpusTree,   // many folders, many files, text files in every encoding (or, txt and ordinary, text files only)
    corpusWide,   // one folder of many files, beside an empty folder and one of many subfolders
    corpusBig,    // one big text file
    corpusHuge,   // one huge text file of a single line
};

struct CorpusInfo
{
    CString strName;
    CString strRoot;          // the corpus folder; the root of the folder tree
    CorpusKind kind = corpusTree;
    int nFolders = 0;         // below the root
    int nFiles = 0;
    int nTxt = 0;
    ULONGLONG nTxtBytes = 0;
    int nNameHits = 0;        // names that hold kNameKeyword
    int nLongLines = 0;       // lines of more than 100,000 characters
    bool bTxtOnly = false;    // a tree of .txt files only: the content's cost apart from the walk's
    bool bOrdinaryText = false;  // text of every letter (see OrdinaryWord), not only the best case
    CString strFilesFolder;   // wide: the folder of many files
    CString strEmptyFolder;   // wide: the empty one beside it
    CString strBranchFolder;  // wide: the folder of many subfolders, each with subfolders of its own
    int nBranches = 0;        // wide: the subfolders of strBranchFolder
    int nTwigs = 0;           // wide: the subfolders of those, all told
    CString strBigFile;       // big, huge: the file
    bool bMadeNow = false;    // made by this run of the benchmark, or by the step before it
    std::string strMadeAt;    // when it was made, "2026-12-17 21:44 UTC"; empty when not known
};

// Known names: "medium", "large", "wide", "big", "huge", "txt", "ordinary".
bool IsCorpusName(const CString& strName);
// Makes the corpus under strScratch unless a complete one of the same shape is there.
// Progress goes to stderr. False when the folder cannot be written.
bool PrepareCorpus(const CString& strScratch, const CString& strName, CorpusInfo& info);
// Describes any folder of the user's as a tree corpus: counts from a walk, hits of strKeyword.
CorpusInfo DescribeFolder(const CString& strFolder, const CString& strKeyword);
// Of the folder and its subfolders, the one that holds the most files: a subfolder's name, or
// empty for the folder itself.
CString BusiestFolder(const CString& strFolder);
