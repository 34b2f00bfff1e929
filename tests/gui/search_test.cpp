// The search, started from the search button on fixture trees: the walk, the name test,
// the content test of text files, and folder links.
#include "tests/gui/panefixture.h"
#include "tests/support/fileapihooks.h"
#include "tests/support/folderlink.h"
#include "tests/support/underwine.h"
#include <algorithm>

namespace {

// The modes handed to Search. By content, the name is still tested first, so the text of a file
// matters only when its name holds no hit.
const int kByName = 0;
const int kByContent = 1;

// Orders records by folder, then by name, for tests where the order of the walk is not the
// subject. It works on a copy, so the store itself stays as the search left it.
std::vector<Record> Sorted(std::vector<Record> records)
{
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.name < b.name;
    });
    return records;
}

// Holds a file open with no sharing, so that nobody else can open it meanwhile.
class CLockedFile
{
public:
    // Share mode 0 makes every later open of the file fail while the handle lives. OPEN_EXISTING
    // means the file must have been written before, and nobody may still hold it open, so callers
    // assert Locked() before they search.
    explicit CLockedFile(LPCWSTR path)
        : m_h(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~CLockedFile()
    {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    // A copy would close the same handle twice.
    CLockedFile(const CLockedFile&) = delete;
    CLockedFile& operator=(const CLockedFile&) = delete;
    bool Locked() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

class SearchTest : public PaneTest
{
protected:
    // The full path of a fixture folder in the form that a Record keeps in its folder field.
    std::wstring Path(LPCWSTR rel) const { return PathOf(rel).Str(); }
};


} // namespace

TEST_F(SearchTest, WalkIsDepthFirstInEnumerationOrder)
{
    Folder(L"A");
    Folder(L"A\\B");
    for (LPCWSTR rel : { L"A\\a.txt", L"A\\B\\b.txt", L"A\\c.txt" })
        File(rel);
    // The expected order below rests on this one. On a file system that lists in another order the
    // test stops here instead of blaming the walk.
    ASSERT_EQ(Enumerate(PathOf(L"A"), kAllEntries), (std::vector<std::wstring>{ L"a.txt", L"B", L"c.txt" }))
        << "the file system enumerates in name order";
    Open();
    Search(L"A", L"txt", kByName);
    // the folder's hits stand where the folder came in its parent's enumeration: a.txt, B, c.txt
    const std::vector<Record> expected = {
        { L"a.txt", Path(L"A") }, { L"b.txt", Path(L"A\\B") }, { L"c.txt", Path(L"A") } };
    // B is walked at the moment it is met, so b.txt comes before c.txt. A walk that finished A's
    // own files first would give a.txt, c.txt, b.txt.
    EXPECT_EQ(Store(), expected);
    EXPECT_EQ(ListLines(), (std::vector<std::wstring>{ L"a.txt ==> " + Path(L"A"), L"b.txt ==> " + Path(L"A\\B"),
                                                        L"c.txt ==> " + Path(L"A") }));
}

TEST_F(SearchTest, NameHitsIgnoreCaseAndAreStoredLowerCased)
{
    Folder(L"Data");
    // Each file has the keyword as its text, so summary.txt and Rep.ort would turn up if the name
    // search read files. The dot in Rep.ort breaks the keyword, which must stand in the name
    // unbroken.
    for (LPCWSTR rel : { L"Data\\report.doc", L"Data\\MONTHLY_REPORT.TXT", L"Data\\reporter.exe", L"Data\\summary.txt",
                         L"Data\\Rep.ort" })
        File(rel, "report");
    Open();
    for (LPCWSTR keyword : { L"Report", L"report", L"REPORT" })
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(keyword)));
        Search(L"Data", keyword, kByName);
        const std::vector<Record> expected = {
            { L"monthly_report.txt", Path(L"Data") }, { L"report.doc", Path(L"Data") }, { L"reporter.exe", Path(L"Data") } };
        EXPECT_EQ(Sorted(Store()), expected);
        CString typed;
        m_pTree->m_editKeyword.GetWindowText(typed);
        EXPECT_EQ(typed, keyword) << "the keyword box keeps what the user typed";
    }
}

TEST_F(SearchTest, NameHitIsTakenWithoutReadingTheFile)
{
    // the name decides first: a file that nobody can open is still a hit by its name
    File(L"Report-locked.txt", "no keyword in here");
    // The pane is opened before the lock is taken, so only the search itself meets the locked
    // file. Its text lacks "report", which leaves the name as the sole source of the hit.
    Open();
    CLockedFile locked(PathOf(L"Report-locked.txt"));
    ASSERT_TRUE(locked.Locked());
    CMessageBoxCapture boxes;
    Search(L"", L"report", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"report-locked.txt", dir.Path().Str() } }));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SearchTest, UnreadableFileIsSkippedSilently)
{
    // The locked file sorts first, so where files are listed by name the walk meets it before
    // b-open.txt. A search that gave up at the failed open would then store nothing.
    File(L"a-locked.txt", "the keyword is here");
    File(L"b-open.txt", "the keyword is here");
    Open();
    CLockedFile locked(PathOf(L"a-locked.txt"));
    ASSERT_TRUE(locked.Locked());
    CMessageBoxCapture boxes;
    Search(L"", L"keyword", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"b-open.txt", dir.Path().Str() } })) << "the walk goes on after it";
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SearchTest, OnlyTxtExtensionIsReadAndOnlyInContentMode)
{
    struct Case
    {
        LPCWSTR name;
        LPCWSTR stored;  // the record's name when the file is read, else null
    };
    // The last dot decides: ".txt" is all extension and is read, "notes.txt.bak" ends in .bak, and
    // "txt" has no dot at all. No name holds the keyword, so a hit proves that the text was read,
    // and past its first line.
    const Case cases[] = {
        { L"notes.TXT", L"notes.txt" },
        { L".txt", L".txt" },
        { L"notes.txt.bak", nullptr },
        { L"notes.text", nullptr },
        { L"txt", nullptr },
        { L"Other.tXt", L"other.txt" },
    };
    Folder(L"Notes");
    for (const Case& c : cases)
        File(CString(L"Notes\\") + c.name, "first line\r\nthe keyword is here\r\n");
    Open();

    Search(L"Notes", L"keyword", kByContent);
    std::vector<Record> expected;
    for (const Case& c : cases)
        if (c.stored)
            expected.push_back({ c.stored, Path(L"Notes") });
    EXPECT_EQ(Sorted(Store()), Sorted(expected));

    Search(L"Notes", L"keyword", kByName);
    EXPECT_TRUE(Store().empty()) << "by name nothing is read";
}

TEST_F(SearchTest, TheTextOfAFileListedAsKeptElsewhereIsNotRead)
{
    // a cloud placeholder, a file moved to offline storage, and one fetched when it is opened:
    // reading any of them would fetch it first. Their names are tested, their text is not.
    const DWORD kRecallOnDataAccess = 0x00400000, kRecallOnOpen = 0x00040000;
    Folder(L"Cloud");
    for (LPCWSTR name : { L"placeholder.txt", L"offline.txt", L"fetched.txt", L"local.txt" })
        File(CString(L"Cloud\\") + name, "the needle\r\n");
    Open();
    // what a folder of such files lists, which Wine keeps no attributes for
    const std::vector<std::pair<std::wstring, DWORD>> listed = { { L"placeholder.txt", kRecallOnDataAccess | FILE_ATTRIBUTE_ARCHIVE },
                                                                 { L"offline.txt", FILE_ATTRIBUTE_OFFLINE },
                                                                 { L"fetched.txt", kRecallOnOpen } };
    CFileApiHooks hooks;
    // Runs on the entries as the search lists them and adds the attribute bits by exact name.
    // Entries not in the table, such as local.txt, pass unchanged.
    hooks.onEntry = [&](WIN32_FIND_DATAW& entry) {
        for (const auto& l : listed)
        {
            if (l.first == entry.cFileName)
                entry.dwFileAttributes |= l.second;
        }
    };
    Search(L"Cloud", L"needle", kByContent);
    // All four files hold the needle, so the three missing ones were left out for their attributes
    // alone.
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"local.txt", Path(L"Cloud") } }));
    // The second search shows that such a file is not dropped from the walk: its name is still
    // compared and gives a hit.
    Search(L"Cloud", L"placeholder", kByContent);
    EXPECT_EQ(Store(), (std::vector<Record>{ { L"placeholder.txt", Path(L"Cloud") } }));
}

TEST_F(SearchTest, OneRecordPerFile)
{
    // many.txt matches on three lines, and keyword.txt by both its name and its text. Each must
    // still give a single record.
    File(L"many.txt", "keyword one\r\nkeyword two\r\nand keyword three\r\n");
    File(L"keyword.txt", "the keyword again\r\n");
    File(L"split.txt", "key\r\nword\r\n");
    Open();
    Search(L"", L"keyword", kByContent);
    const std::vector<Record> expected = { { L"keyword.txt", dir.Path().Str() }, { L"many.txt", dir.Path().Str() } };
    EXPECT_EQ(Sorted(Store()), expected) << "a keyword split over two lines is not found";
}

// The content test in each encoding: the keyword is found whatever the case of A to Z in the file.
class SearchContentTest : public SearchTest, public testing::WithParamInterface<TextFileEncoding>
{
};

TEST_P(SearchContentTest, KeywordFoundInAnyCaseOfTheFile)
{
    struct Case
    {
        LPCWSTR name;
        LPCWSTR text;
        bool bHit;
    };
    // The file names never hold the keyword. other.txt has both words, but "hello" comes before
    // "报告" there, so the phrase is absent. mixed.txt ends its first line with a bare line feed and
    // its last line with nothing, and must be found all the same.
    const Case cases[] = {
        { L"upper.txt", L"第一行\r\n报告 HELLO 完\r\n", true },
        { L"lower.txt", L"第一行\r\n报告 hello 完\r\n", true },
        { L"mixed.txt", L"第一行\n报告 HeLLo 完", true },
        { L"other.txt", L"报告 help\r\nhello 报告\r\n", false },
        { L"split.txt", L"报告 hel\r\nlo\r\n", false },
    };
    // Lives to the end of the test, so that the files are encoded and searched under the same
    // thread locale.
    CGbkThreadLocale gbk;
    for (const Case& c : cases)
        File(c.name, EncodeText(c.text, GetParam()));
    Open();
    std::vector<Record> expected;
    for (const Case& c : cases)
        if (c.bHit)
            expected.push_back({ c.name, dir.Path().Str() });
    for (LPCWSTR keyword : { L"报告 Hello", L"报告 hello", L"报告 HELLO" })
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(keyword)));
        Search(L"", keyword, kByContent);
        EXPECT_EQ(Sorted(Store()), Sorted(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, SearchContentTest, testing::Values(kAnsi936, kUtf8Bom, kUtf16LEBom, kUtf16BEBom),
                         [](const testing::TestParamInfo<TextFileEncoding>& info) { return EncodingName(info.param); });

TEST_F(SearchTest, OnlyAToZAreFolded)
{
    struct Case
    {
        const char* what;
        LPCWSTR name;
        LPCWSTR text;
        LPCWSTR keyword;
        int nMode;
        bool bHit;
    };
    // Folding touches A to Z only: "CAFé" becomes "café" and matches, while "CAFÉ" becomes "cafÉ"
    // and does not. The menu.txt cases can match by their text only, since that name holds no
    // keyword.
    const Case cases[] = {
        { "accented capital in the keyword, small in the name", L"café.doc", L"", L"CAFÉ", kByName, false },
        { "accented small in the keyword, capital in the name", L"CAFÉ.doc", L"", L"café", kByName, false },
        { "plain capitals fold around an accent", L"CAFé.doc", L"", L"café", kByName, true },
        { "full-width capitals", L"ａｂｃ.doc", L"", L"ＡＢＣ", kByName, false },
        { "accented capital in the file", L"menu.txt", L"CAFÉ CRÈME", L"café", kByContent, false },
        { "accented capital in the keyword", L"menu.txt", L"café crème", L"CAFÉ", kByContent, false },
        { "plain capitals in the file", L"menu.txt", L"CAFé CRèME", L"café crème", kByContent, true },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        CString folder;
        // Each case gets a folder of its own, case0 to case6, because three cases share the name
        // menu.txt. The second loop restarts the count and must run in the same order to find them
        // again.
        folder.Format(L"case%d", n++);
        Folder(folder);
        File(folder + L"\\" + c.name, EncodeText(c.text, kUtf8Bom));
    }
    Open();
    n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CString folder;
        folder.Format(L"case%d", n++);
        Search(folder, c.keyword, c.nMode);
        EXPECT_EQ(Store().size(), c.bHit ? 1u : 0u);
    }
}

// A folder link that leads back to the folder itself or above it would walk the same files
// again and again; every other link is walked like a folder.
class SearchLinkTest : public SearchTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(SearchLinkTest, LinkBackUpIsNotEnteredOthersAre)
{
    // Declared before the links, so it is destroyed after them and the link "away" has a target as
    // long as it exists.
    CTempDir outside;
    WriteBytes(outside / L"x.txt", "");
    Folder(L"R");
    Folder(L"R\\S");
    Folder(L"R\\T");
    File(L"R\\top.txt");
    File(L"R\\S\\s.txt");
    File(L"R\\T\\t.txt");
    const std::string loop = GetParam();
    // "Itself" leads to the folder that holds the link and "Parent" to the folder where the search
    // starts. The third value leads above that start, so comparing only with folders walked so far
    // would not catch it.
    const CString target = loop == "Itself" ? PathOf(L"R\\S") : loop == "Parent" ? PathOf(L"R") : dir.Path();
    CFolderLink back(PathOf(L"R\\S\\back"), target);
    CFolderLink sibling(PathOf(L"R\\S\\toT"), PathOf(L"R\\T"));
    CFolderLink away(PathOf(L"R\\S\\away"), outside.Path());
    if (!back.Made() || !sibling.Made() || !away.Made())
    {
        // Under Wine the links have to work, so a failure there fails the test. Elsewhere the test
        // is skipped.
        ASSERT_FALSE(UnderWine()) << "the folder links were not made";
        GTEST_SKIP() << "folder links cannot be made here";
    }
    DWORD attr = GetFileAttributesW(PathOf(L"R\\S\\back"));
    ASSERT_EQ(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    Open();

    Search(L"R", L"txt", kByName);
    // Files behind a link are stored under the link's path, not the target's. t.txt therefore
    // appears twice, under toT and under T. Had "back" been entered, there would be further
    // records below R\S\back.
    const std::vector<Record> expected = {
        { L"top.txt", Path(L"R") },
        { L"s.txt", Path(L"R\\S") },
        { L"x.txt", Path(L"R\\S\\away") },
        { L"t.txt", Path(L"R\\S\\toT") },
        { L"t.txt", Path(L"R\\T") },
    };
    EXPECT_EQ(Sorted(Store()), Sorted(expected));
}

// The parameter also serves as the test's name, so it must be unique and hold only characters that
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Loops, SearchLinkTest, testing::Values("Itself", "Parent", "AboveTheSearchedFolder"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
