// Kit buttons: the push-button, "<colored>", "<img>" and "<imgbt>"
// converters, drawing of the classic and metro looks, hover and clicks,
// colour words and image sizes at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/dpi.h"
#include "tests/ui/kittest.h"
#include "ui/controls/buttons.h"
#include "ui/markup/buttonsmarkup.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// Channels within tolerance (a gradient's rows step through the range).
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // GetRValue and its siblings yield bytes that are promoted to int before subtracting, so a
    // negative difference survives until abs. With tolerance 0 this is an exact comparison of the
    // three channels.
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

enum {
    IDC_PUSH = 401,
    IDC_COLORED = 402,
    IDC_IMG = 403,
    IDC_IMGBT = 404,
    IDC_DROP = 405
};

// Gives each test a real dialog with one control per button kind. The theme tables and the screen
// DPI are process-wide state, so they are set before the dialog is built and put back after its
// window is gone. Tests may therefore change ThemeStyleTable or the DPI without restoring them.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ResetScreenDpiForTest(96);
        DialogTemplateBuilder t("Buttons", WS_POPUP | WS_VISIBLE, 240, 120);
        // The first and last buttons start as ordinary push-buttons, so turning them owner-drawn
        // is left to the converter or the subclass. The three with tags already carry
        // BS_OWNERDRAW.
        t.Add("BUTTON", "", IDC_PUSH, BS_PUSHBUTTON, 5, 5, 60, 14)
            .Add("BUTTON", "<colored><red>Los", IDC_COLORED, BS_OWNERDRAW, 5, 25, 80, 16)
            .Add("BUTTON", "<img>", IDC_IMG, BS_OWNERDRAW, 100, 5, 20, 20)
            .Add("BUTTON", "<imgbt>", IDC_IMGBT, BS_OWNERDRAW, 130, 5, 20, 20)
            .Add("BUTTON", "Mehr", IDC_DROP, BS_PUSHBUTTON, 5, 50, 80, 14);
        // A fatal failure here keeps the test body from running, so the tests can rely on the
        // controls being there.
        ASSERT_TRUE(dlg.Make(t));
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        ResetScreenDpiForTest(0);
        ResetThemeTables();
    }
    CommandDlg dlg;
    // Items receive the address of this object, so it lives in the fixture and outlasts the items
    // a test makes.
    CMarkupOptions options;
};

TEST_F(ButtonTest, PushButtonConverterMakesItOwnerDrawnAndKeepsTheCaption)
{
    // The caption is set before the item is built and the item's tag stays empty, so "<b>" has to
    // survive in the window text itself.
    dlg.SetDlgItemText(IDC_PUSH, "<b>Speichern");
    CMarkupItem item = dlg.Item(IDC_PUSH, MK_PUSHBUTTON, "", &options);
    CWnd* w = ConvertPushButtonMarkup(item);
    ASSERT_NE(dynamic_cast<CNewButtonCtrl2*>(w), nullptr);
    // The converter's result is held as a plain pointer and not deleted by the test, because the
    // object goes with its window.
    EXPECT_TRUE(w->m_bAutoDelete);
    // The low four bits of a button's style are one type number, not separate flags, hence the
    // mask and the comparison for equality.
    EXPECT_EQ(w->GetStyle() & 0xF, (DWORD)BS_OWNERDRAW);
    EXPECT_STREQ(w->GetWindowText().GetString(), "<b>Speichern");
    // Still the standard click notification.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
    w->SendMessage(WM_LBUTTONUP, 0, ClientPoint(5, 5));
    std::vector<RecordedCommand> got = dlg.TakeCommands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, (UINT)BN_CLICKED);
    EXPECT_EQ((HWND)got[0].control, w->m_hWnd);
}

TEST_F(ButtonTest, ClassicLookFillFrameAndHoverFrames)
{
    CNewButtonCtrl2 b;
    ASSERT_TRUE(b.SubclassDlgItem(IDC_PUSH, &dlg));
    b.m_FillColor = 0xF0F0F0;
    b.m_BorderColor = 0x404040;
    b.m_HoverFrameColor = 0xC08000;
    RECT r;
    b.GetClientRect(&r);
    // Samples are taken at half height, so the top and bottom edges don't disturb what column x
    // shows.
    const int midY = r.bottom / 2;
    // Going inwards, column 0 is the border, 1 and 2 are the hover frames and 4 is plain fill. The
    // inner frame is the mean of frame and fill colour per channel: (C0+F0)/2 = D8, (80+F0)/2 =
    // B8, (00+F0)/2 = 78. The pressed line is 0x28 darker than the fill: F0 - 28 = C8.
    struct {
        const char* name;
        BOOL hovering;
        UINT state;
        int x;
        COLORREF want;
    } cases[] = {
        {"border", 0, 0, 0, 0x404040},
        {"fill", 0, 0, 4, 0xF0F0F0},
        {"outer hover frame", 1, 0, 1, 0xC08000},
        {"inner hover frame", 1, 0, 2, 0xD8B878},
        {"disabled has no hover frame", 1, ODS_DISABLED, 1, GetThemeColor(23)},
        {"pressed shade line", 0, ODS_SELECTED, 1, 0xC8C8C8},
    };
    for (const auto& c : cases) {
        // Hover is set directly in the field, so the drawing is tested without mouse messages or
        // capture.
        b.m_bHovering = c.hovering;
        Canvas canvas(r.right, r.bottom);
        DrawOnCanvas(b, canvas, c.state);
        EXPECT_EQ(canvas.Pixel(c.x, midY), c.want) << c.name;
    }
    // The object is on the stack while the dialog's button lives on until TearDown, so the two are
    // parted first.
    b.UnsubclassWindow();
}

TEST_F(ButtonTest, MetroLookGradientFlatAndDisabled)
{
    CNewButtonCtrl2 b;
    ASSERT_TRUE(b.SubclassDlgItem(IDC_PUSH, &dlg));
    b.m_FillColor = 0x202020;
    b.m_BorderColor = 0x101010;
    RECT r;
    b.GetClientRect(&r);
    // The top colour is the fill raised by 0x32 per channel, 20 + 32 = 52. The sampled rows lie
    // one pixel inside the outline, where a gradient may already have moved off its end value. A
    // tolerance of 8 allows for that and still tells the ends apart, which differ by 50.
    struct {
        int style;
        UINT state;
        COLORREF top, bottom;
        int tolerance;
    } cases[] = {
        {1, 0, 0x525252, 0x202020, 8},             // gradient, larger value on top
        {2, 0, 0x525252, 0x525252, 0},             // flat in the top colour
        {1, ODS_DISABLED, 0x202020, 0x202020, 0},  // disabled: flat fill
    };
    for (const auto& c : cases) {
        // Entry 6 selects the look: 1 draws the gradient and 2 the flat form. The classic test
        // leaves the entry at its reset value.
        ThemeStyleTable[6] = c.style;
        Canvas canvas(r.right, r.bottom);
        DrawOnCanvas(b, canvas, c.state);
        // std::hex comes after style and state, so those two print in decimal and the pixel in
        // hex.
        EXPECT_TRUE(Near(canvas.Pixel(3, 1), c.top, c.tolerance)) << c.style << "/" << c.state << std::hex << " " << canvas.Pixel(3, 1);
        EXPECT_TRUE(Near(canvas.Pixel(3, r.bottom - 2), c.bottom, c.tolerance)) << c.style << "/" << c.state << std::hex << " " << canvas.Pixel(3, r.bottom - 2);
        EXPECT_EQ(canvas.Pixel(3, 0), 0x101010u) << "outline";
        EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFu) << "corner left transparent";
    }
    b.UnsubclassWindow();
}

TEST_F(ButtonTest, DropDownHitIsTakenOnPressAndCheckedAgainOnRelease)
{
    CNewButtonCtrl2 b;
    ASSERT_TRUE(b.SubclassDlgItem(IDC_DROP, &dlg));
    b.m_bHasDropDown = TRUE;
    RECT r;
    b.GetClientRect(&r);
    // The hit needs both ends of the click in the strip at the right edge. The TRUE case comes
    // first, so the later ones also show that an old hit is cleared.
    struct {
        int downX, upX;
        BOOL hit;
    } cases[] = {
        {r.right - 5, r.right - 10, TRUE},
        {r.right - 5, 5, FALSE},  // released over the main part
        {5, r.right - 5, FALSE},  // pressed on the main part
    };
    for (const auto& c : cases) {
        b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(c.downX, 5));
        // No mouse move was sent before, so the press itself has to start the hover and take the
        // capture.
        EXPECT_TRUE(b.m_bHovering);
        EXPECT_EQ(::GetCapture(), b.m_hWnd);
        b.SendMessage(WM_LBUTTONUP, 0, ClientPoint(c.upX, 5));
        EXPECT_EQ(b.m_bDropDownHit, c.hit) << c.downX << "->" << c.upX;
        EXPECT_FALSE(b.m_bHovering);
        // The same single command arrives whichever part was hit, so an owner has to read
        // m_bDropDownHit to tell them apart. Taking the commands also empties the record for the
        // next case.
        EXPECT_EQ(dlg.TakeCommands().size(), 1u);
    }
    // Hover ends when the mouse moves off.
    b.SendMessage(WM_MOUSEMOVE, 0, ClientPoint(5, 5));
    EXPECT_TRUE(b.m_bHovering);
    // A point left of the client area stands for the move a window receives through its capture.
    // Ending the hover must also give the capture up.
    b.SendMessage(WM_MOUSEMOVE, 0, ClientPoint(-5, 5));
    EXPECT_FALSE(b.m_bHovering);
    EXPECT_NE(::GetCapture(), b.m_hWnd);
    b.UnsubclassWindow();
}

TEST_F(ButtonTest, ColoredConverterAppliesColourWordsAndPostsItsCommand)
{
    // The tag holds what follows "<colored>" in the caption. The converter takes out the colour
    // word and leaves "Los" as the window text.
    CMarkupItem item = dlg.Item(IDC_COLORED, MK_COLORED, "<red>Los", &options);
    CColoredButton* b = static_cast<CColoredButton*>(ConvertColoredMarkup(item));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->GetWindowText().GetString(), "Los");
    // Rows 0 and 2 of the colour table give the normal and the hover fill, both from column 4,
    // which "<red>" selects.
    EXPECT_EQ(b->m_FillColor, RowColorTable[0][4]);
    EXPECT_EQ(b->m_HoverFillColor, RowColorTable[2][4]);
    EXPECT_EQ(b->m_HoverTextColor, 0x141414u);

    RECT r;
    b->GetClientRect(&r);
    {
        Canvas canvas(r.right, r.bottom);
        DrawOnCanvas(*b, canvas);
        EXPECT_EQ(canvas.Pixel(2, r.bottom / 2), RowColorTable[0][4]);
        EXPECT_EQ(canvas.Pixel(2, 0), b->m_LineColor) << "line on top";
    }
    b->SendMessage(WM_MOUSEMOVE, 0, ClientPoint(3, 3));
    EXPECT_TRUE(b->m_bHovering);
    {
        // A fresh canvas is used, so the hover colour must come from this drawing and not from the
        // one before.
        Canvas canvas(r.right, r.bottom);
        DrawOnCanvas(*b, canvas);
        EXPECT_EQ(canvas.Pixel(2, r.bottom / 2), RowColorTable[2][4]);
    }

    // Release at x = 3 is inside and yields one command. Release 10 pixels beyond the right edge
    // cancels the click, though pressed and hover state end in both cases.
    struct {
        int upX;
        size_t posted;
    } cases[] = {{3, 1}, {r.right + 10, 0}};
    for (const auto& c : cases) {
        b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(3, 3));
        EXPECT_TRUE(b->m_bPressed);
        b->SendMessage(WM_LBUTTONUP, 0, ClientPoint(c.upX, 3));
        EXPECT_FALSE(b->m_bPressed);
        EXPECT_FALSE(b->m_bHovering);
        std::vector<RecordedCommand> got = dlg.TakeCommands();
        // Fatal on purpose, since got[0] is read next.
        ASSERT_EQ(got.size(), c.posted) << c.upX;
        if (c.posted) {
            EXPECT_EQ(got[0].id, (UINT)IDC_COLORED);
            EXPECT_EQ(got[0].code, 0u);
            // BN_CLICKED is 0 too, so the code alone can't tell this command from a push-button's
            // click. The difference is the control value, which is 0 here and the window handle
            // there.
            EXPECT_EQ(got[0].control, 0);
        }
    }
}

TEST_F(ButtonTest, ImageButtonsAreSquareAtTheScaledSize)
{
    // The image is registered for the command id rather than a window, so it serves both dialogs
    // made below.
    SetCommandImage(IDC_IMGBT, 5);
    // Sizes scale with DPI/96: 32 * 144 / 96 = 48 and 24 * 144 / 96 = 36.
    struct {
        int dpi;
        int img;
        int imgbt;
    } cases[] = {{96, 32, 24}, {144, 48, 36}};
    for (const auto& c : cases) {
        // The DPI has to be in place before the dialog and its buttons are made, as sizes are
        // worked out from it.
        ResetScreenDpiForTest(c.dpi);
        // Dialog units differ across and down, so 20 by 20 units need not be square in pixels. The
        // converters have to resize the windows.
        DialogTemplateBuilder t("Images", WS_POPUP | WS_VISIBLE, 200, 60);
        t.Add("BUTTON", "<img>", IDC_IMG, BS_OWNERDRAW, 5, 5, 20, 20)
            .Add("BUTTON", "<imgbt>", IDC_IMGBT, BS_OWNERDRAW, 40, 5, 20, 20);
        CommandDlg d;
        ASSERT_TRUE(d.Make(t));
        // Must be set before converting, because the "<img>" button takes its background from the
        // options.
        options.m_PanelBack = 0x00FFFF;
        CMarkupItem a = d.Item(IDC_IMG, MK_IMG, "", &options);
        CMarkupItem b = d.Item(IDC_IMGBT, MK_IMGBT, "", &options);
        CImagelistButton* img = static_cast<CImagelistButton*>(ConvertImgMarkup(a));
        CImagelistButton* imgbt = static_cast<CImagelistButton*>(ConvertImgButtonMarkup(b));
        ASSERT_TRUE(img && imgbt);
        RECT r;
        img->GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, c.img) << c.dpi;
        EXPECT_EQ(r.bottom - r.top, c.img) << c.dpi;
        imgbt->GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, c.imgbt) << c.dpi;
        EXPECT_EQ(r.bottom - r.top, c.imgbt) << c.dpi;
        EXPECT_EQ(img->m_Background, 0x00FFFFu);
        EXPECT_EQ(imgbt->m_nImage, 5);
        EXPECT_EQ(imgbt->m_nAlign, 4);
        EXPECT_TRUE(imgbt->m_bHandCursor);
        EXPECT_EQ(imgbt->m_nBitmapId, GetThemeBitmap(7));

        // Size 0 keeps the size and still squares the window.
        img->MoveWindow(0, 0, 10, 70);
        // The window has just been made 10 by 70, so a square of c.img can't come from its current
        // shape.
        img->SetImageSize(0);
        img->GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, c.img);
        EXPECT_EQ(r.bottom - r.top, c.img);
        d.DestroyWindow();
    }
}

TEST_F(ButtonTest, ImageButtonDrawsOnItsBackgroundAndNothingForNoImage)
{
    CImagelistButton b;
    ASSERT_TRUE(b.SubclassDlgItem(IDC_IMG, &dlg));
    b.m_Background = 0x00FFFF;
    b.m_nBitmapId = 24691;  // two 32-pixel arrows
    b.SetImageSize(32);
    struct {
        int image;
        bool drawn;
    } cases[] = {{0, true}, {-1, false}};
    for (const auto& c : cases) {
        b.SetImage(c.image);
        Canvas canvas(32, 32);
        DrawOnCanvas(b, canvas);
        // Counts pixels unlike the background. For image -1 the count must be 0 over all 1024
        // pixels, which also proves that the background is filled when there is no image.
        int other = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                other += canvas.Pixel(x, y) != 0x00FFFFu;
        EXPECT_EQ(other > 0, c.drawn) << c.image;
    }
    b.UnsubclassWindow();
}

TEST_F(ButtonTest, Screenshot)
{
    ThemeStyleTable[6] = 1;
    CMarkupItem push = dlg.Item(IDC_DROP, MK_PUSHBUTTON, "", &options);
    CNewButtonCtrl2* drop = static_cast<CNewButtonCtrl2*>(ConvertPushButtonMarkup(push));
    ASSERT_NE(drop, nullptr);
    drop->m_bHasDropDown = TRUE;
    dlg.SetDlgItemText(IDC_PUSH, "<b>Speichern");
    CMarkupItem plain = dlg.Item(IDC_PUSH, MK_PUSHBUTTON, "", &options);
    ASSERT_NE(ConvertPushButtonMarkup(plain), nullptr);
    // \xFC is the u umlaut in the Western ANSI code page. The escape ends there because n is no
    // hex digit.
    CMarkupItem colored = dlg.Item(IDC_COLORED, MK_COLORED, "<green>Gr\xFCn", &options);
    ASSERT_NE(ConvertColoredMarkup(colored), nullptr);
    SetCommandImage(IDC_IMGBT, 3);
    CMarkupItem imgbt = dlg.Item(IDC_IMGBT, MK_IMGBT, "", &options);
    ASSERT_NE(ConvertImgButtonMarkup(imgbt), nullptr);
    // RDW_UPDATENOW paints the dialog and its children before the call returns, so the shot shows
    // the converted buttons.
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    EXPECT_TRUE(SaveWindowShot(dlg, "buttons.png"));
}

}  // namespace
