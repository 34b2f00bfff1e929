#pragma once
// The main dialog on a fixture folder (tests/gui/panefixture.h), with what the fault cases
// ask of it in common.
#include "tests/gui/panefixture.h"
#include <algorithm>

const int kByName = 0;
const int kByContent = 1;
// the context menu's items, by position
const int kShowFile = 0;
const int kNotepad = 1;
const int kDefault = 2;
const int kExplorer = 3;

// Records in a fixed order, for results whose order the file system decides.
inline std::vector<Record> Sorted(std::vector<Record> records)
{
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.name < b.name;
    });
    return records;
}

class FaultPaneTest : public PaneTest
{
protected:
    // The view's text after a double click on the named line, or "(list)" when the view did
    // not open; then it must still hold what it held.
    std::wstring Shown(const std::wstring& name)
    {
        m_pViews->m_editContent.SetWindowText(L"(before)");
        DoubleClickLine(LineOf(name));
        if (!InContentMode())
        {
            EXPECT_EQ(ContentText(), L"(before)") << "the view keeps its text";
            return L"(list)";
        }
        std::wstring shown = ContentText();
        ClickList();
        return shown;
    }

    std::wstring Path(LPCWSTR rel) const { return PathOf(rel).Str(); }
};
