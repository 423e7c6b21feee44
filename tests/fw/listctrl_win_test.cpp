// The list view wrapper: texts of any length, item data, checks.
#include <gtest/gtest.h>

#include "fw/listctrl.h"

namespace {

// Gives each test a fresh report-style list with two columns inside a popup host; the rows are
// left to the test.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list view window class has to be registered before Create can make a control of it.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        RECT r = {0, 0, 300, 200};
        ASSERT_TRUE(host.CreateEx(0, nullptr, "h", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, r, &host, 10));
        list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "B", LVCFMT_LEFT, 100);
    }
    CWnd host;
    CListCtrl list;
};

TEST_F(ListTest, TextsDataAndChecks)
{
    EXPECT_EQ(list.InsertItem(0, "one"), 0);
    EXPECT_EQ(list.InsertItem(1, "two"), 1);
    // Long enough that reading it back through a small fixed buffer would cut it short.
    CString longText('x', 1000);
    EXPECT_TRUE(list.SetItemText(1, 1, longText));
    EXPECT_STREQ(list.GetItemText(0, 0), "one");
    EXPECT_EQ(list.GetItemText(1, 1).GetLength(), 1000);
    EXPECT_STREQ(list.GetItemText(0, 1), "");
    EXPECT_TRUE(list.SetItemData(1, 0xABCD));
    EXPECT_EQ(list.GetItemData(1), 0xABCDu);
    // There is no row 7; the answer is 0, the same as for a row whose data is zero.
    EXPECT_EQ(list.GetItemData(7), 0u);
    // Has to come before SetCheck, because this style supplies the state images that hold the
    // check marks.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    list.SetCheck(0, TRUE);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
}

}  // namespace
