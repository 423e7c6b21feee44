// The kit's report list in a real window printed onto a print document.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/printdoc.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"
#include "ui/lists/columnwnd.h"
#include "ui/lists/newlistctrl3.h"

using namespace kittest;

namespace {

// Prints a real list control into an in-memory print document and checks the return value and the
// texts that arrive there. The fixture resets the theme tables, applies theme 0 and only then
// creates the host and the list inside it; teardown destroys the list before its host. The list is
// printed once bare and once after Fill has given it columns and rows.
const UINT kListId = 321;

class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ASSERT_TRUE(host.Make());
        RECT r = {10, 10, 410, 310};
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, r, &host, kListId));
        list.InitListStyle();
    }
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
        ResetThemeTables();
    }
    void Fill(int kind, const std::vector<const char*>& texts)
    {
        list.SetColumnCount(2);
        list.DefineColumn(0, "Name", LVCFMT_LEFT, kind);
        list.DefineColumn(1, "Nr", LVCFMT_RIGHT, 1);
        for (size_t i = 0; i < texts.size(); ++i) {
            // The row is addressed by the index AddItem returns, not by i, so data and number
            // reach the right row wherever the list puts it.
            int item = list.AddItem(texts[i], -1);
            list.SetItemData(item, 100 + i);
            list.SetCellText(item, 1, std::to_string(i).c_str());
        }
    }
    ListTestHost host;
    CNewListCtrl3 list;
};

TEST_F(ReportListTest, PrintLaysOutTheShownListWithItsSumLine)
{
    CPrintDocument empty;
    // Without columns and rows Print returns 0 and leaves the document without items.
    EXPECT_EQ(list.Print(&empty, "Kontakte", 0, 0, 0, FALSE, 10, 10, 10, 10), 0);
    EXPECT_EQ(empty.GetItemCount(), 0);
    CColumnWnd bar;
    list.m_pColumnWnd = &bar;
    Fill(0, {"<b>Meier", "Schulz"});
    bar.m_strCell[1] = "Summe 2";
    CPrintDocument doc;
    EXPECT_EQ(list.Print(&doc, "Kontakte", 0, 0, 0, TRUE, 10, 10, 10, 10), 1);
    std::vector<std::string> texts;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        texts.push_back(doc.GetItem(i).m_strText.GetString());
    // Compares whole strings, so "Meier" does not match an item that still reads "<b>Meier".
    auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Kontakte"));
    EXPECT_TRUE(has("Meier"));  // mark-up taken off
    EXPECT_TRUE(has("Summe 2"));
    EXPECT_FALSE(has("<b>Meier"));
}

}  // namespace
