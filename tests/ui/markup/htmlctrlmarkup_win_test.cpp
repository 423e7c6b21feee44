// The mark-up converters of the text view and the text control on template
// controls of an in-memory dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/fw/dlgtemplate.h"
#include "fw/dialog.h"
#include "ui/controls/htmlctrl.h"
#include "ui/markup/htmlctrlmarkup.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/core/theme.h"
#include "tests/ui/kittest.h"

namespace {

// Runs the two mark-up converters against real child windows and reads back the control each one
// returns. The set-up creates an owner window, a child dialog with two owner-draw buttons, a font
// and options; a test then wraps one button in an item and passes it to a converter, which
// attaches a new control object to that button's window. The direct tests detach and delete the
// object after each pass so the same button can be converted again. The last test instead lets the
// engine find the buttons of its own dialog.
class MarkupConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        RECT r = {0, 0, 300, 200};
        // The owner must exist first because it becomes the dialog's parent. A fatal failure here
        // ends the set-up and skips the test body, but the tear-down still runs.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        DialogTemplateBuilder t("Test", WS_CHILD | WS_VISIBLE | DS_CONTROL, 200, 120);
        t.Add("BUTTON", "<html>Hallo <b>Welt</b>", 500, BS_OWNERDRAW, 5, 5, 150, 40);
        t.Add("BUTTON", "x", 501, BS_OWNERDRAW, 5, 50, 150, 12);
        ASSERT_TRUE(dlg.CreateIndirect(t.Get(), &owner));
        std::strcpy(font.lfFaceName, "Arial");
        font.lfHeight = -13;
        options.m_LineColor = 0x123456;
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        owner.DestroyWindow();
        ResetThemeTables();
    }
    // The mark-up comes from the arguments, not from the button: control 501 shows just "x" while
    // its item can carry any tag. The item points at the fixture's options, so it must not outlive
    // the fixture.
    CMarkupItem Item(UINT id, MarkupKind kind, const char* tag, const char* rest)
    {
        CMarkupItem item = kittest::MarkupItemFor(&dlg, id, kind);
        item.m_Tag = tag;
        item.m_Rest = rest;
        item.m_Caption = CString(tag) + rest;
        item.m_Back = 0xEEDDCC;
        item.m_Text = 0x112233;
        item.m_pOptions = &options;
        item.m_Font = font;
        return item;
    }
    CWnd owner;
    CDialog dlg;
    LOGFONTA font = {};
    CMarkupOptions options;
};

TEST_F(MarkupConverterTest, HtmlView)
{
    std::string rest;
    for (int i = 0; i < 20; ++i)
        rest += "Zeile <b>fett</b><br>";
    // Both passes expect the same background 0xEEDDCC; the text control, by contrast, changes its
    // colour with this flag.
    for (BOOL outside : {FALSE, TRUE}) {
        CMarkupItem item = Item(500, MK_HTML, "<html>", rest.c_str());
        item.m_bOutside = outside;
        CWnd* made = ConvertHtmlView(item);
        ASSERT_NE(made, nullptr);
        CNewHtmlCtrl* view = dynamic_cast<CNewHtmlCtrl*>(made);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(item.m_hWnd), made);
        // Taller than the control: it scrolls.
        view->UpdateWindow();
        EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
        EXPECT_GT(view->m_nScrollMax, 0);
        EXPECT_STREQ(view->GetWindowText().GetString(), rest.c_str());
        EXPECT_STREQ(view->m_logFont.lfFaceName, "Arial");
        EXPECT_EQ(view->m_clrBack, 0xEEDDCCu);  // never transparent
        EXPECT_EQ(view->m_clrText, 0x112233u);
        EXPECT_TRUE(view->m_bAutoDelete);
        // Detaching before the delete leaves the button's window alive, so the next pass can
        // convert control 500 again.
        view->UnsubclassWindow();
        delete view;
    }
    // The bare tag gives an empty view; a missing dialog no control.
    CMarkupItem bare = Item(500, MK_HTML, "<html>", "");
    CWnd* made = ConvertHtmlView(bare);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWindowTextLength(), 0);
    made->DestroyWindow();  // deletes itself
    // The object behind "made" is gone by now, so the check goes through the handle value that the
    // item still holds.
    EXPECT_EQ(CWnd::FromHandlePermanent(bare.m_hWnd), nullptr);
    bare.m_pDialog = nullptr;
    EXPECT_EQ(ConvertHtmlView(bare), nullptr);
}

TEST_F(MarkupConverterTest, HtmlTextVariants)
{
    // Expected results per tag. A "sym:" prefix is cut from the text together with its digits, but
    // the blank after them stays: "sym:12 Wort" gives icon 12 and " Wort". Without a number the
    // icon is -1, and "Sym:4" with a capital S comes through whole as text.
    struct Case {
        const char* tag;
        const char* rest;
        BOOL bottom, vcenter;
        UINT bitmap;
        int iconSize, icon;
        const char* text;
    } cases[] = {
        {"<htext>", "sym:12 Wort", FALSE, FALSE, 0, 32, 12, " Wort"},
        {"<btext>", "unten", TRUE, FALSE, 0, 32, -1, "unten"},
        {"<ctext>", "sym:x", FALSE, TRUE, 0, 32, -1, "x"},  // no digits: default icon
        {"<itext>", "sym:3", FALSE, TRUE, GetThemeBitmap(8), 32, 3, ""},
        {"<stext>", "klein", FALSE, TRUE, GetThemeBitmap(3), 16, -1, "klein"},
        {"<xtext>", "", FALSE, TRUE, GetThemeBitmap(6), 16, -1, ""},
        {"<ptext>", "Sym:4", FALSE, TRUE, GetThemeBitmap(15), 24, -1, "Sym:4"},
    };
    for (const auto& c : cases) {
        for (BOOL outside : {FALSE, TRUE}) {
            CMarkupItem item = Item(501, MK_HTMLTEXT, c.tag, c.rest);
            item.m_bOutside = outside;
            // The cast yields null both when no control was made and when it is of another class,
            // so one assertion covers both.
            CHtmlTextCtrl* ctrl = dynamic_cast<CHtmlTextCtrl*>(ConvertHtmlText(item));
            ASSERT_NE(ctrl, nullptr) << c.tag;
            EXPECT_EQ(ctrl->m_bBottom, c.bottom) << c.tag;
            EXPECT_EQ(ctrl->m_bVCenter, c.vcenter) << c.tag;
            EXPECT_EQ(ctrl->m_nIconBitmap, c.bitmap) << c.tag;
            EXPECT_EQ(ctrl->m_nIconSize, c.iconSize) << c.tag;
            EXPECT_EQ(ctrl->m_nIcon, c.icon) << c.tag;
            EXPECT_STREQ(ctrl->GetWindowText().GetString(), c.text) << c.tag;
            EXPECT_EQ(ctrl->m_clrBack, outside ? 0x010101u : 0xEEDDCCu) << c.tag;
            EXPECT_EQ(ctrl->m_clrText, 0x112233u);
            EXPECT_EQ(ctrl->m_clrFrame, 0x123456u);
            EXPECT_STREQ(ctrl->m_logFont.lfFaceName, "Arial");
            EXPECT_TRUE(ctrl->m_bAutoDelete);
            // All fourteen conversions, seven tags inside and outside, share button 501, which
            // therefore has to survive each pass.
            ctrl->UnsubclassWindow();
            delete ctrl;
        }
    }
}

}  // namespace

namespace {

// The engine's walk reaches both converters; outside every panel region the
// text control is transparent, the view never.
TEST_F(MarkupConverterTest, ThroughTheEngineWalk)
{
    DialogTemplateBuilder t("Walk", WS_CHILD | WS_VISIBLE | DS_CONTROL, 200, 120);
    t.Add("BUTTON", "<html>Hallo <b>Welt</b>", 600, BS_OWNERDRAW, 5, 5, 150, 30);
    // The upper-case tag shows that the walk matches without regard to case; icon size 16 below is
    // the one listed for "<stext>".
    t.Add("BUTTON", "<STEXT>sym:7 Hinweis", 601, BS_OWNERDRAW, 5, 60, 150, 12);
    t.Add("BUTTON", "<html>kein Knopf", 0xFFFF, BS_OWNERDRAW, 5, 80, 150, 12);
    CDialog walk;
    ASSERT_TRUE(walk.CreateIndirect(t.Get(), &owner));
    CMarkupOptions o;
    o.Reset();
    o.m_PanelBack = 0xCCDDEE;
    o.m_SurroundBack = 0x445566;
    RECT html;
    ::GetWindowRect(::GetDlgItem(walk.m_hWnd, 600), &html);
    // The window rectangle arrives in screen coordinates and is turned into the dialog's client
    // coordinates before it becomes a region. It covers control 600 alone; 601 starts at y 60,
    // below its end at 35 in template units, and so counts as outside.
    walk.ScreenToClient(&html);
    o.m_Regions.Add(html);
    o.m_pFont = &font;
    EXPECT_TRUE(ApplyDialogMarkup(&walk, &o));

    auto* view = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(walk.m_hWnd, 600)));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetWindowText().GetString(), "Hallo <b>Welt</b>");
    EXPECT_EQ(view->m_clrBack, 0xCCDDEEu);
    auto* text = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(walk.m_hWnd, 601)));
    ASSERT_NE(text, nullptr);
    // The surround colour 0x445566 is set in the options, yet the control outside the region gets
    // the transparent value instead.
    EXPECT_EQ(text->m_clrBack, 0x010101u);
    EXPECT_EQ(text->m_nIcon, 7);
    EXPECT_EQ(text->m_nIconSize, 16);
    EXPECT_STREQ(text->GetWindowText().GetString(), " Hinweis");
    // Id -1 stays a plain button.
    HWND plain = nullptr;
    // The children are searched by hand, comparing the low 16 bits, so that an id reported as -1
    // or as 0xFFFF matches alike.
    for (HWND c = ::GetTopWindow(walk.m_hWnd); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if ((WORD)::GetDlgCtrlID(c) == 0xFFFF)
            plain = c;
    ASSERT_NE(plain, nullptr);
    // The permanent lookup creates no temporary wrapper, so null proves that no control object was
    // attached to this button.
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    walk.DestroyWindow();  // the converted controls delete themselves
}

}  // namespace
