// Files that another program holds, that vanish after they were listed, that are binary though
// named .txt, or that are one line of 200 MB: the search passes over what it cannot read, the
// view and the actions do nothing for what is gone, and nothing breaks.
#include "tests/faults/faultpanes.h"
#include "panes/contenttext.h"
#include "res/resource.h"
#include "tests/faults/faultsupport.h"
#include "textio/stdiofileex.h"
#include <random>

namespace {

using FileFaults = FaultPaneTest;

// The content view's text for lines: each followed by a line break.
std::wstring ViewText(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    return text;
}

} // namespace

TEST_F(FileFaults, FileHeldByAnotherProgramIsPassedOverBySearchAndNotShown)
{
    File(L"a-held.txt", "the keyword is here\r\n");
    File(L"b-free.txt", "the keyword is here\r\n");
    Open();
    SelectFolder(L"");
    CMessageBoxCapture boxes;
    {
        CHeldByOtherProcess holder(PathOf(L"a-held.txt"));
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(Shown(L"a-held.txt"), L"(list)");
        Search(L"", L"keyword", kByContent);
        EXPECT_EQ(Store(), (std::vector<Record>{ { L"b-free.txt", dir.Path().Str() } }));
    }
    // once the other program lets go, both are read again
    Search(L"", L"keyword", kByContent);
    EXPECT_EQ(Store().size(), 2u);
    EXPECT_EQ(Shown(L"a-held.txt"), L"the keyword is here\r\n");
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FileFaults, FileGoneSinceTheSearchIsNeitherShownNorHandedOn)
{
    enum Removal { kNothing, kTheFile, kItsFolder };
    struct Case
    {
        const char* what;
        LPCWSTR folder;
        LPCWSTR name;
        Removal removal;  // after the search
    };
    const Case cases[] = {
        { "still there", L"Kept", L"kept-hit.txt", kNothing },
        { "deleted", L"Files", L"deleted-hit.txt", kTheFile },
        { "its folder removed", L"Gone", L"in-gone-folder-hit.txt", kItsFolder },
    };
    for (const Case& c : cases)
    {
        Folder(c.folder);
        File(CString(c.folder) + L"\\" + c.name, "the text\r\n");
    }
    Open();
    Search(L"", L"hit", kByName);
    ASSERT_EQ(Store().size(), 3u);
    for (const Case& c : cases)
    {
        if (c.removal == kTheFile)
        {
            ASSERT_TRUE(DeleteFileW(PathOf(CString(c.folder) + L"\\" + c.name)));
        }
        if (c.removal == kItsFolder)
            RemoveTree(PathOf(c.folder));
        ASSERT_EQ(GetFileAttributesW(PathOf(CString(c.folder) + L"\\" + c.name)) == INVALID_FILE_ATTRIBUTES,
                  c.removal != kNothing);
    }

    CMessageBoxCapture boxes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool bGone = c.removal != kNothing;
        EXPECT_EQ(Shown(c.name), bGone ? L"(list)" : L"the text\r\n");
        for (int nAction : { kNotepad, kDefault, kExplorer })
        {
            SCOPED_TRACE(nAction);
            CShellRecorder shell;
            ChooseFromContextMenu(LineOf(c.name), nAction);
            EXPECT_EQ(shell.calls.size(), bGone ? 0u : 1u);
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FileFaults, BinaryFileNamedTxtIsSearchedAndShownUpToEachNul)
{
    // random bytes of every value, a line with the word, and a line where a NUL stands before it
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    auto noise = [&](size_t n) {
        std::string bytes;
        while (bytes.size() < n)
            bytes += static_cast<char>(byte(rng));
        return bytes;
    };
    const std::string body = "x" + noise(40000) + "\nfound needle here\n" + noise(40000) +
                             std::string("\nab\0hidden-word\n", 16) + noise(1000);
    File(L"binary.txt", body);
    CGbkThreadLocale gbk;
    Open();
    CMessageBoxCapture boxes;

    Search(L"", L"needle", kByContent);
    ASSERT_EQ(Store(), (std::vector<Record>{ { L"binary.txt", dir.Path().Str() } }));
    const std::wstring shown = Shown(L"binary.txt");
    const std::wstring expected = ViewText(DecodedLines(body, encodingAnsi));
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "the view differs from the file's lines";

    Search(L"", L"hidden-word", kByContent);
    EXPECT_TRUE(Store().empty()) << "nothing after a NUL in its line is seen";
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FileFaults, TwoHundredMegabyteLineIsSearchedWholeAndOnlyItsShownPartIsReadToShowIt)
{
    // one 1 MB block of ASCII written 200 times, the word at the very end, and no line break
    const size_t kBlock = 1 << 20;
    const int kBlocks = 200;
    std::string block(kBlock, ' ');
    for (size_t i = 0; i < kBlock; ++i)
        block[i] = static_cast<char>('a' + i % 26);
    HANDLE h = CreateFileW(PathOf(L"huge.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    for (int i = 0; i < kBlocks; ++i)
        ASSERT_TRUE(WriteFile(h, block.data(), static_cast<DWORD>(kBlock), &written, nullptr) && written == kBlock);
    ASSERT_TRUE(WriteFile(h, "needle", 6, &written, nullptr));
    CloseHandle(h);
    const size_t nFileBytes = kBlock * kBlocks + 6;
    Open();

    CMessageBoxCapture boxes;
    const size_t nBefore = HeapBytesInUse();
    ResetHeapPeak();
    Search(L"", L"needle", kByContent);
    const size_t nPeak = HeapPeakBytes() - nBefore;
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"huge.txt", dir.Path().Str() } }));
    EXPECT_TRUE(boxes.texts.empty());
    // The search never holds the line: the reader's block and one piece of text, 64 KB each,
    // whatever the length of the line or of the file.
    EXPECT_LT(nPeak, 512u << 10) << "peak " << (nPeak >> 10) << " KB for a " << (nFileBytes >> 20) << " MB line";
    RecordProperty("SearchHeapPeakKB", static_cast<int>(nPeak >> 10));

    // Shown: the view takes the file's first characters, in pieces of the longest line it
    // shows, as many as fit with their line breaks, and a last line saying the rest is left
    // out. It reads no more of the line than it shows, a piece at a time, and builds the text
    // once: the text and this test's own copy of it, 4 bytes a shown character, and little else.
    const size_t nBeforeShow = HeapBytesInUse();
    ResetHeapPeak();
    const std::wstring shown = Shown(L"huge.txt");
    const size_t nShowPeak = HeapPeakBytes() - nBeforeShow;
    EXPECT_LT(nShowPeak, 5 * CContentText::kMaxShownChars) << "peak " << (nShowPeak >> 20) << " MB";
    RecordProperty("ShowHeapPeakMB", static_cast<int>(nShowPeak >> 20));
    ASSERT_NE(shown, L"(list)");
    const size_t nPiece = CContentText::kMaxShownLine, nMax = CContentText::kMaxShownChars;
    std::wstring expected;
    expected.reserve(nMax + 100);
    for (size_t j = 0; expected.size() + 3 <= nMax;)
    {
        const size_t nEnd = j + std::min(nPiece, nMax - expected.size() - 2);
        for (; j < nEnd; ++j)
            expected += static_cast<wchar_t>(L'a' + j % kBlock % 26);
        expected += L"\r\n";
    }
    CString strNote;
    ASSERT_TRUE(strNote.LoadString(IDS_CONTENT_CUT));
    strNote.Format(CString(strNote), static_cast<unsigned>(nMax));
    expected += strNote.Str() + L"\r\n";
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "the view's text differs from the file's first part";
    EXPECT_NE(shown.find(L"16777216"), std::wstring::npos) << "the note says how much is shown";
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FileFaults, MegabyteLineWithoutABreakIsShownWholeInPieces)
{
    // a line far longer than anyone reads across: all of it, in pieces of the longest shown line
    std::string text(1 << 20, ' ');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    text += "end";
    File(L"long.txt", text);
    Open();
    SelectFolder(L"");
    const std::wstring shown = Shown(L"long.txt");
    std::wstring expected;
    for (size_t i = 0; i < text.size(); i += CContentText::kMaxShownLine)
    {
        const std::string piece = text.substr(i, CContentText::kMaxShownLine);
        expected += std::wstring(piece.begin(), piece.end()) + L"\r\n";
    }
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "the view differs from the line's pieces";
}
