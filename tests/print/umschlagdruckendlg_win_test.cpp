// The envelope feed dialog: both previews show the envelope (lying and
// standing), the pictures and links pick the feed, Enter picks nothing.
#include <gtest/gtest.h>

#include <string>

#include "print/druckmedium.h"
#include "print/umschlagdruckendlg.h"
#include "ui/core/theme.h"

namespace {

// Creates the envelope feed dialog as a window, sends it commands and checks its previews and the
// chosen feed. m_medium stands before m_dlg because members are built in that order and the
// dialog's constructor takes the medium. SetUp makes the medium an envelope before Open creates
// the window, and TearDown destroys the window only if the test left one.
class EnvelopeFeedDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        m_medium.SetMedium(CDruckMedium::kEnvelope);
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
        ResetThemeTables();
    }
    void Open() { ASSERT_TRUE(m_dlg.Create(IDD_UMSCHLAG_DRUCKEN, nullptr)); }
    // Sends what a clicked button sends its parent. SendMessage returns after the handler has run,
    // so the result can be checked at once.
    void Click(UINT id)
    {
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(m_dlg.m_hWnd, id));
    }
    CDruckMedium m_medium;
    CUmschlagDruckenDlg m_dlg{m_medium, nullptr};
};

TEST_F(EnvelopeFeedDialogTest, PreviewsShowTheEnvelopeLyingAndStanding)
{
    m_dlg.m_bSingle = true;
    Open();
    char title[256] = "";
    ::GetDlgItemTextA(m_dlg.m_hWnd, IDC_ENVELOPE_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "<h1><blue>Wie wird der Umschlag in den Drucker eingelegt?");
    // DIN lang: 220 x 110 mm lying, 110 x 220 standing.
    EXPECT_EQ(m_dlg.m_DocLying.m_rcPage.right, 2200);
    EXPECT_EQ(m_dlg.m_DocLying.m_rcPage.bottom, 1100);
    EXPECT_EQ(m_dlg.m_DocStanding.m_rcPage.right, 1100);
    EXPECT_EQ(m_dlg.m_DocStanding.m_rcPage.bottom, 2200);
    EXPECT_EQ(m_dlg.m_PreviewLying.m_pDocument, &m_dlg.m_DocLying);
    EXPECT_EQ(m_dlg.m_PreviewStanding.m_nAlign, 9u);
}

TEST_F(EnvelopeFeedDialogTest, PicturesAndLinksPickTheFeed)
{
    const struct {
        UINT id;
        int feed;
    } cases[] = {
        {IDC_ENVELOPE_STANDING, 0},
        {IDC_ENVELOPE_NORMAL_LINK, 1},
        {IDC_ENVELOPE_STANDING_LINK, 0},
        {IDC_ENVELOPE_LYING, 1},
    };
    for (const auto& c : cases) {
        // Starts from the opposite feed, so a click that changes nothing fails the check.
        m_dlg.m_nFeed = 1 - c.feed;
        Open();
        Click(c.id);
        EXPECT_EQ(m_dlg.m_nFeed, c.feed) << c.id;
        // Only a window that the click left open is destroyed, so that the next round can create
        // it anew.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }
    Open();
    m_dlg.m_nFeed = 1;
    // The dialog manager turns Enter into this command.
    m_dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd)) << "Enter does not end the dialog";
}

}  // namespace
