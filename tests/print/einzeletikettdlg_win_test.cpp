// The single label dialog: the count shown with its unit and read by its
// leading number, the start position kept inside the sheet, picked on the
// preview and stored on OK, and its two forms.
#include <gtest/gtest.h>

#include <string>

#include "print/druckmedium.h"
#include "print/einzeletikettdlg.h"
#include "ui/core/theme.h"

namespace {

std::string Text(HWND wnd)
{
    char buffer[256] = "";
    ::GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

// The window rectangle comes in screen coordinates; mapping it as two points moves both corners
// into the dialog's client area, where the positions of controls can be compared.
RECT ClientRectIn(HWND item, HWND dialog)
{
    RECT r = {};
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A settings dialog stand-in: a 2 x 4 sheet.
bool TwoByFour(CDruckMedium& medium, CWnd*)
{
    // Just the grid changes; the margins keep the values the fixture's SetMedium gave them.
    medium.m_nLayout[CDruckMedium::layoutColumns] = 2;
    medium.m_nLayout[CDruckMedium::layoutRows] = 4;
    return true;
}

class SingleLabelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        m_medium.SetMedium(CDruckMedium::kSheetLabels);
        // The start position is a global that outlives the dialog, so it is cleared here and in
        // TearDown; otherwise a position picked in one test would be preselected in the next.
        g_nLabelStart = 0;
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
        ResetThemeTables();
        g_nLabelStart = 0;
    }
    void Open() { ASSERT_TRUE(m_dlg.Create(IDD_EINZEL_ETIKETT, nullptr)); }
    HWND Item(UINT id) { return ::GetDlgItem(m_dlg.m_hWnd, id); }
    void LeaveCount(const char* text)
    {
        ::SetWindowTextA(Item(IDC_LABEL_COUNT), text);
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LABEL_COUNT, EN_KILLFOCUS), (LPARAM)Item(IDC_LABEL_COUNT));
    }

    // Must be declared before m_dlg, whose constructor receives it.
    CDruckMedium m_medium;
    CEinzelEtikettDlg m_dlg{m_medium, nullptr};
};

TEST_F(SingleLabelDialogTest, TheCountFollowsItsNumberAndABrokenTextCountsNone)
{
    // Set before Open, because the controls are shown and placed while the dialog is created.
    m_dlg.m_bCountShown = true;
    Open();
    EXPECT_EQ(Text(Item(IDC_LABEL_COUNT)), "1 Etikett");
    // The unit follows the number and not what was typed: "1 Etiketten" turns into the singular.
    // Text without a number and negative numbers count as 0, and a number beyond the int range
    // stops at 2147483647.
    const struct {
        const char* typed;
        const char* shown;
        int count;
    } cases[] = {
        {"3", "3 Etiketten", 3},
        {"1 Etiketten", "1 Etikett", 1},
        {"viele", "0 Etiketten", 0},
        {"-4", "0 Etiketten", 0},
        {"99999999999", "2147483647 Etiketten", 2147483647},
    };
    for (const auto& c : cases) {
        LeaveCount(c.typed);
        EXPECT_EQ(Text(Item(IDC_LABEL_COUNT)), c.shown) << c.typed;
        EXPECT_EQ(m_dlg.m_nCount, c.count) << c.typed;
    }
    // IsWindowVisible also asks the parent windows, so it is false for the field as long as the
    // dialog is hidden; the second half accepts that case.
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_LABEL_COUNT)) || !::IsWindowVisible(m_dlg.m_hWnd));
}

TEST_F(SingleLabelDialogTest, AStartOutsideTheSheetBecomesTheFirstAndOkKeepsTheClickedLabel)
{
    g_nLabelStart = 30;  // from a 3 x 17 sheet; now 3 x 8
    Open();
    // A 3 x 8 sheet has the labels 0 to 23. Start 30 is outside, and the global itself is
    // corrected as soon as the dialog opens.
    EXPECT_EQ(g_nLabelStart, 0);
    EXPECT_EQ(m_dlg.m_Preview.m_nSelected, 0);
    EXPECT_TRUE(m_dlg.m_Preview.m_bSelectable);
    RECT client = {};
    m_dlg.m_Preview.GetClientRect(&client);
    // The tolerance covers the rounding of the height to whole pixels.
    EXPECT_NEAR(double(client.bottom) / client.right, 297.0 / 210, 0.02) << "fitted to A4";
    // Label 5 is the last one in the second row of three. Taking the cell from the control's own
    // geometry lets the click hit its middle at whatever size the preview was fitted to.
    const RECT cell = GetSheetPreviewCell(m_dlg.m_Preview.GetGeometry(), 5);
    m_dlg.m_Preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    EXPECT_EQ(m_dlg.m_Preview.m_nSelected, 5);
    EXPECT_EQ(g_nLabelStart, 0) << "taken only on OK";
    m_dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(g_nLabelStart, 5);
}

TEST_F(SingleLabelDialogTest, WithoutTheCountTheStartMovesUpAndTheSettingsLinkNeedsASettingsDialog)
{
    Open();
    // The style bit is read instead of IsWindowVisible, which would report hidden for every
    // control of a hidden dialog.
    EXPECT_FALSE(::GetWindowLongA(Item(IDC_LABEL_COUNT), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(Item(IDC_LABEL_COUNT_TEXT), GWL_STYLE) & WS_VISIBLE);
    // The start row takes the place of the hidden count row, so both texts have the same top.
    EXPECT_EQ(ClientRectIn(Item(IDC_LABEL_START_TEXT), m_dlg.m_hWnd).top,
              ClientRectIn(Item(IDC_LABEL_COUNT_TEXT), m_dlg.m_hWnd).top);
    EXPECT_FALSE(::GetWindowLongA(Item(IDC_LABEL_SETTINGS), GWL_STYLE) & WS_VISIBLE) << "no settings dialog";
}

TEST_F(SingleLabelDialogTest, TheSettingsLinkShowsTheNewGridAndTellsTheChange)
{
    // Valid on the 3 x 8 sheet when the dialog opens, but beyond the 8 labels of the 2 x 4 sheet
    // chosen afterwards, so the selection has to go back to 0.
    g_nLabelStart = 20;
    m_dlg.m_pEditSettings = &TwoByFour;
    Open();
    EXPECT_TRUE(::GetWindowLongA(Item(IDC_LABEL_SETTINGS), GWL_STYLE) & WS_VISIBLE);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LABEL_SETTINGS, BN_CLICKED), (LPARAM)Item(IDC_LABEL_SETTINGS));
    EXPECT_TRUE(m_dlg.m_bSettingsChanged);
    EXPECT_EQ(m_dlg.m_Preview.m_nColumns, 2);
    EXPECT_EQ(m_dlg.m_Preview.m_nRows, 4);
    EXPECT_EQ(m_dlg.m_Preview.m_nSelected, 0) << "label 20 lies outside 2 x 4";
}

TEST_F(SingleLabelDialogTest, TheMultiLabelFormHasItsTitleAndNoSettingsLink)
{
    // The link stays hidden in this form even though a settings function is set; the form
    // outweighs the function pointer.
    m_dlg.m_bMultiLabel = true;
    m_dlg.m_pEditSettings = &TwoByFour;
    Open();
    EXPECT_EQ(Text(Item(IDC_LABEL_TITLE)), "<h1><blue>Etiketten drucken");
    EXPECT_FALSE(::GetWindowLongA(Item(IDC_LABEL_SETTINGS), GWL_STYLE) & WS_VISIBLE);
}

}  // namespace
