// The engine's walk with the converters of this family installed: which
// template controls become which kit controls, and a look at the result.
#include <gtest/gtest.h>

#include "tests/ui/kittest.h"
#include "ui/cmdbar/buttonbar.h"
#include "ui/controls/buttons.h"
#include "ui/markup/buttonsmarkup.h"
#include "ui/controls/spinctrl.h"
#include "ui/controls/tabctrls.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// The ids link the template entries in SetUp to the lookups in the tests, so each must be unique
// within the dialog.
enum {
    IDC_TAB = 701,
    IDC_COLORED,
    IDC_IMG,
    IDC_IMGBT,
    IDC_BAR,
    IDC_SPIN,
    IDC_SPINX,
    IDC_OK,
    IDC_EMPTY,
    IDC_OWNER
};

// Builds a fresh dialog for each test, with one button per caption form, and runs the engine over
// it. The tests then only look at which window objects are attached to the controls.
class MarkupWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        // The theme has to be in place before the walk and stay unchanged during the test, because
        // the expected fill colour is read from the same colour table afterwards.
        ApplyApplicationTheme(0);
        DialogTemplateBuilder t("Walk", WS_POPUP | WS_VISIBLE, 260, 150);
        t.Add("BUTTON", "<tab>Kontakt|Memo|Gruppen", IDC_TAB, BS_OWNERDRAW, 5, 5, 200, 16)
            .Add("BUTTON", "<colored><blue>Weiter", IDC_COLORED, BS_OWNERDRAW, 5, 25, 90, 16)
            .Add("BUTTON", "<img>", IDC_IMG, BS_OWNERDRAW, 110, 25, 20, 20)
            .Add("BUTTON", "<imgbt>", IDC_IMGBT, BS_OWNERDRAW, 140, 25, 20, 20)
            .Add("BUTTON", "<buttonbar><b>Neu|Liste|Mehr", IDC_BAR, BS_OWNERDRAW, 5, 50, 240, 14)
            .Add("BUTTON", "<spin>", IDC_SPIN, BS_OWNERDRAW, 5, 70, 20, 10)
            .Add("BUTTON", "<spin>x", IDC_SPINX, BS_OWNERDRAW, 60, 70, 20, 10)
            .Add("BUTTON", "OK", IDC_OK, BS_PUSHBUTTON, 5, 100, 60, 14)
            .Add("BUTTON", "", IDC_EMPTY, BS_PUSHBUTTON, 70, 100, 60, 14)
            .Add("BUTTON", "Eigen", IDC_OWNER, BS_OWNERDRAW, 135, 100, 60, 14);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on a dialog that exists and has been converted. TearDown runs even then.
        ASSERT_TRUE(dlg.Make(t));
        options.Reset();
        ASSERT_TRUE(ApplyDialogMarkup(&dlg, &options));
        // RDW_UPDATENOW paints the dialog and its children before the call returns. No message
        // loop runs here, so the screenshot would otherwise show unpainted controls.
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        UnregisterMouseHookWnd(nullptr);
        ResetThemeTables();
    }
    template <class T>
    T* Control(UINT id)
    {
        // Only windows with an attached object are found. The result is null both for a control
        // that was left alone and for one converted to a class other than T.
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id)));
    }
    CommandDlg dlg;
    CMarkupOptions options;
};

TEST_F(MarkupWalk, TaggedAndPlainButtonsBecomeKitControls)
{
    CMyTabCtrl* tab = Control<CMyTabCtrl>(IDC_TAB);
    ASSERT_NE(tab, nullptr);
    // The caption is split at the bars, so two bars give three tabs.
    EXPECT_EQ(tab->m_nCount, 3);
    EXPECT_EQ(GetMouseHookWndCount(tab->m_hWnd), 1);

    CColoredButton* colored = Control<CColoredButton>(IDC_COLORED);
    ASSERT_NE(colored, nullptr);
    EXPECT_STREQ(colored->GetWindowText().GetString(), "Weiter");
    // Index 1 is the row that the colour word "<blue>" stands for; both tags are gone from the
    // caption by now.
    EXPECT_EQ(colored->m_FillColor, RowColorTable[0][1]);

    ASSERT_NE(Control<CImagelistButton>(IDC_IMG), nullptr);
    ASSERT_NE(Control<CImagelistButton>(IDC_IMGBT), nullptr);

    CButtonBar* bar = Control<CButtonBar>(IDC_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_nCount, 3);
    EXPECT_EQ(GetMouseHookWndCount(bar->m_hWnd), 1);

    CNewSpinCtrl* spin = Control<CNewSpinCtrl>(IDC_SPIN);
    ASSERT_NE(spin, nullptr);
    RECT r;
    spin->GetClientRect(&r);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 32);

    // Left alone: "<spin>" with more text, an empty push button, an owner-drawn one.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_SPINX)), nullptr);
    // An empty caption names nothing to convert, so this button stays a plain system control
    // although "OK" with the same style is converted.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_EMPTY)), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_OWNER)), nullptr);
    CNewButtonCtrl2* ok = Control<CNewButtonCtrl2>(IDC_OK);
    ASSERT_NE(ok, nullptr);
    // The low four bits hold the button type. The template made a push button, so the conversion
    // itself must have switched it to owner-drawn.
    EXPECT_EQ(ok->GetStyle() & 0xF, (DWORD)BS_OWNERDRAW);

    EXPECT_TRUE(SaveWindowShot(dlg, "markup_walk.png"));
}

TEST_F(MarkupWalk, ConvertedControlsGoWithTheirDialog)
{
    // The handles are fetched first because the dialog can no longer be asked for its children
    // once it is destroyed. Afterwards they serve only as keys into the hook's list.
    HWND tab = ::GetDlgItem(dlg, IDC_TAB);
    HWND bar = ::GetDlgItem(dlg, IDC_BAR);
    dlg.DestroyWindow();
    EXPECT_EQ(GetMouseHookWndCount(tab), 0);
    EXPECT_EQ(GetMouseHookWndCount(bar), 0);
    // With the tab and the button bar signed off, no window needs the mouse hook, so it must be
    // removed as well.
    EXPECT_FALSE(IsMouseHookInstalled());
}

}  // namespace
