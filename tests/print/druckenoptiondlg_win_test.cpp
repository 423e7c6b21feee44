// The print options dialog: its lists, the values shown with their unit,
// a margin taken over when its edit is left, and the values read back.
#include <gtest/gtest.h>

#include <string>

#include "print/druckenoptiondlg.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"

namespace {

// A control without text gives the empty start value; longer texts are cut to 255 characters plus
// the terminator.
std::string Text(HWND wnd)
{
    char buffer[256] = "";
    ::GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

// CB_GETLBTEXT takes no buffer size, so an entry must fit into 64 bytes with its terminator. An
// index outside the list copies nothing and gives an empty string.
std::string ComboItem(HWND combo, int index)
{
    char buffer[64] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)buffer);
    return buffer;
}

class PrintOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme tables outlive a single test, so they are reset before the theme is applied
        // and again in TearDown.
        ResetThemeTables();
        ApplyApplicationTheme(0);
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
        ResetThemeTables();
    }
    void Open()
    {
        // Modeless and hidden, so the test reaches the controls directly.
        ASSERT_TRUE(m_dlg.Create(IDD_DRUCKEN_OPTIONS, nullptr));
    }
    HWND Item(UINT id) { return ::GetDlgItem(m_dlg.m_hWnd, id); }

    CDruckenOptionDlg m_dlg{nullptr};
};

TEST_F(PrintOptionsDialogTest, ShowsTheValuesWithTheirChoices)
{
    // The options are set before Open, because creating the dialog fills the controls from them.
    // The top margin is left alone, so the "10 mm" expected below is its default.
    m_dlg.m_Options.m_nLeft = 12;
    m_dlg.m_Options.m_nBottom = 0;
    m_dlg.m_Options.m_nListFontSize = 14;
    m_dlg.m_Options.m_nGalleryColumns = 5;
    Open();
    EXPECT_EQ(Text(Item(IDC_MARGIN_LEFT)), "12 mm");
    EXPECT_EQ(Text(Item(IDC_MARGIN_TOP)), "10 mm");
    EXPECT_EQ(Text(Item(IDC_MARGIN_BOTTOM)), "0 mm");

    HWND sizes = Item(IDC_LIST_FONT_SIZE);
    ASSERT_EQ(::SendMessageA(sizes, CB_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(ComboItem(sizes, 0), "6");
    EXPECT_EQ(ComboItem(sizes, 8), "16");
    EXPECT_EQ(ComboItem(sizes, (int)::SendMessageA(sizes, CB_GETCURSEL, 0, 0)), "14");
    EXPECT_EQ(::SendMessageA(sizes, CB_GETITEMDATA, 0, 0), 255);

    HWND columns = Item(IDC_GALLERY_COLUMNS);
    ASSERT_EQ(::SendMessageA(columns, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(ComboItem(columns, 0), "2 Spalten");
    EXPECT_EQ(ComboItem(columns, 5), "7 Spalten");
    const int selected = (int)::SendMessageA(columns, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(ComboItem(columns, selected), "5 Spalten");
    // The column count sits above the low byte of the item data: 5 * 256 + 255 = 1535.
    EXPECT_EQ(::SendMessageA(columns, CB_GETITEMDATA, selected, 0), 5 * 256 + 255);
    // Item -1 means the closed field and item 0 a row of the list; both must have the same height.
    const int fieldHeight = (int)::SendMessageA(columns, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    EXPECT_EQ(::SendMessageA(columns, CB_GETITEMHEIGHT, 0, 0), fieldHeight);
}

TEST_F(PrintOptionsDialogTest, AMarginEditLeftShowsItsUnitAndTheValuesAreReadBack)
{
    Open();
    // The leading number counts and the unit is written anew: "7mm" gives 7, blanks before 15 are
    // skipped, and "abc" has no number and becomes 0.
    const struct {
        UINT id;
        const char* typed;
        const char* shown;
    } edits[] = {
        {IDC_MARGIN_LEFT, "25", "25 mm"},
        {IDC_MARGIN_TOP, "7mm", "7 mm"},
        {IDC_MARGIN_RIGHT, "abc", "0 mm"},
        {IDC_MARGIN_BOTTOM, " 15 mm", "15 mm"},
    };
    for (const auto& e : edits) {
        ::SetWindowTextA(Item(e.id), e.typed);
        // Setting the text does not move the focus, so the notification that makes the dialog
        // reformat the field is sent by hand.
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(e.id, EN_KILLFOCUS), (LPARAM)Item(e.id));
        EXPECT_EQ(Text(Item(e.id)), e.shown) << e.typed;
    }
    ::SendMessageA(Item(IDC_LIST_FONT_SIZE), CB_SETCURSEL, 2, 0);
    ::SendMessageA(Item(IDC_GALLERY_COLUMNS), CB_SETCURSEL, 4, 0);
    // CB_SETCURSEL sends no notification, so the two choices reach m_Options through this call.
    // Index 2 of the sizes is 8; the columns start at 2, so index 4 is 6.
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_Options.m_nLeft, 25);
    EXPECT_EQ(m_dlg.m_Options.m_nTop, 7);
    EXPECT_EQ(m_dlg.m_Options.m_nRight, 0);
    EXPECT_EQ(m_dlg.m_Options.m_nBottom, 15);
    EXPECT_EQ(m_dlg.m_Options.m_nListFontSize, 8);
    EXPECT_EQ(m_dlg.m_Options.m_nGalleryColumns, 6u);
}

}  // namespace
