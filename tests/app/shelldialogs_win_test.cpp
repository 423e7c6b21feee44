// The shell's dialogs in process, from the program's own templates: the
// start-page list of the basic settings (a page the list does not offer
// shows no selection and is confirmed as the last page), and the about
// box's texts and picture.
#include <gtest/gtest.h>

#include "app/basicsettings.h"
#include "app/makerweb.h"
#include "app/stammoptiondlg.h"
#include "app/uniapp.h"
#include "app/uniinfodlg.h"
#include "base/appconfig.h"
#include "res/resource.h"

#include <string>

namespace {

// Reads a control's text, cut at 1023 characters. The buffer starts empty, so a missing control
// gives an empty string.
std::string Text(HWND dialog, int id)
{
    char buffer[1024] = "";
    ::GetDlgItemTextA(dialog, id, buffer, sizeof(buffer));
    return buffer;
}

struct DialogFixture : ::testing::Test {
    CUniApp app;
    CWnd parent;

    void SetUp() override
    {
        RECT r = {0, 0, 800, 600};
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialogs", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }
};

TEST_F(DialogFixture, StartPageListSelectsTheStoredPage)
{
    // Each row gives the stored page, the text the list shows for it and the value after
    // confirming. Page 1 has no entry, so nothing is selected and confirming turns it into -1.
    struct Case {
        int startPage;
        const char* shown;  // null: no selection
        int confirmed;
    } cases[] = {
        {-1, "Letzte Ansicht wiederherstellen", -1},
        {6, "Home", 6},
        {0, "Kontakte", 0},
        {3, "Liste", 3},
        {4, "Etiketten", 4},
        {1, nullptr, -1},  // the settings page is not offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPage);
        CStammOptionDlg dialog(&parent);
        // The members are set before Create, because the controls take their content from them
        // while the dialog is made. The dialog is modeless, so the test can look at it without a
        // modal loop.
        dialog.m_nStartPage = c.startPage;
        dialog.m_strCaption1 = "Geburtsort";
        ASSERT_TRUE(dialog.Create(IDD_STAMM_OPTIONS, &parent));
        HWND combo = ::GetDlgItem(dialog.m_hWnd, IDC_START_PAGE);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), START_PAGE_CHOICES);
        const int selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (c.shown) {
            ASSERT_GE(selected, 0);
            char text[128] = "";
            ::SendMessageA(combo, CB_GETLBTEXT, selected, (LPARAM)text);
            EXPECT_STREQ(text, c.shown);
        } else {
            EXPECT_EQ(selected, -1);
        }
        EXPECT_EQ(Text(dialog.m_hWnd, IDC_ZUSATZ1), "Geburtsort");
        // 99 is no result of any row, so the check below can pass only if UpdateData really wrote
        // the member from the list.
        dialog.m_nStartPage = 99;
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_nStartPage, c.confirmed);
        dialog.DestroyWindow();
    }
}

TEST_F(DialogFixture, PasswordFieldsHideTheirText)
{
    CStammOptionDlg dialog(&parent);
    dialog.m_bPasswordStored = TRUE;
    dialog.m_strPassword = kPasswordPlaceholder;
    dialog.m_strRepetition = kPasswordPlaceholder;
    ASSERT_TRUE(dialog.Create(IDD_STAMM_OPTIONS, &parent));
    for (int id : {IDC_PASSWORD, IDC_PASSWORD_REPEAT}) {
        HWND field = ::GetDlgItem(dialog.m_hWnd, id);
        ASSERT_NE(field, nullptr);
        // Within the same process the text of a password field can be read in clear. The hiding
        // therefore has to be checked by the style, while the next line checks that the
        // placeholder arrived.
        EXPECT_TRUE(::GetWindowLongA(field, GWL_STYLE) & ES_PASSWORD) << id;
        EXPECT_EQ(Text(dialog.m_hWnd, id), kPasswordPlaceholder);
    }
    dialog.DestroyWindow();
}

TEST_F(DialogFixture, AboutBoxShowsTitleVersionAddressAndPicture)
{
    // The configuration is shared by the program, so a copy is kept and written back at the end.
    // The two values are set before the dialog is made, since it takes its version text and
    // picture from them.
    const CUniAppConfig saved = GetUniAppConfig();
    GetUniAppConfig().m_nVersionString = IDS_VERSION;
    GetUniAppConfig().m_nAboutBitmap = IDB_ABOUT_PICTURE;
    CUniInfoDlg about(&parent);
    ASSERT_TRUE(about.Create(IDD_ABOUT, &parent));
    const std::string address = GetMakerWebAddress().GetString();
    EXPECT_EQ(Text(about.m_hWnd, IDC_ABOUT_TEXT), "<h1>Tabulon3</h1><br>Version 3.14<br>" + address);
    EXPECT_EQ(Text(about.m_hWnd, IDC_ABOUT_LINK), "<link>" + address + "</link>");
    HWND picture = ::GetDlgItem(about.m_hWnd, IDC_ABOUT_PICTURE);
    ASSERT_NE(picture, nullptr);
    // STM_GETIMAGE returns the bitmap the control is showing and makes no copy, so it is only
    // measured here and not deleted.
    HBITMAP shown = (HBITMAP)::SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(shown, nullptr);
    BITMAP info = {};
    ASSERT_TRUE(::GetObjectA(shown, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 112) << "96 DPI keeps the picture's size";
    about.DestroyWindow();
    GetUniAppConfig() = saved;
}

}  // namespace
