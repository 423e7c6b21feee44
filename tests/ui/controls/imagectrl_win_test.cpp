// The picture control with pictures the test writes: fitting (never beyond
// the zoom limit, centred), frame, corner mark, transparent colour, and a
// file that cannot be read.
#include <gtest/gtest.h>

#include "fw/dialog.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "ui/controls/imagectrl.h"
#include "ui/core/theme.h"

#include <string>

namespace {

using namespace kittest;

// Puts the picture control on an owner-drawn button in a real dialog, loads pictures written on
// the spot and checks the result pixel by pixel. Most tests load a file, set the control's public
// fields, draw into a canvas and only then read m_rcImage, because drawing is what works out the
// placement. The fields take effect at the next drawing, so they can be changed without loading
// again. The last test paints through the window itself instead.
enum {
    IDC_PHOTO = 500
};
// Differs from the white background and from the green the canvases start with, so a pixel tells
// which of the three it came from.
const COLORREF kPicture = RGB(40, 120, 200);

// A plain picture with a one-pixel dark border, so its edges show.
std::string WritePicture(int width, int height, const char* extension)
{
    ::CreateDirectoryA("img", nullptr);
    // Size and type are part of the name, so pictures of different cases do not overwrite each
    // other.
    std::string name = "img\\photo_" + std::to_string(width) + "x" + std::to_string(height) + "." + extension;
    CImage image;
    EXPECT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, kPicture);
    EXPECT_TRUE(SUCCEEDED(image.Save(name.c_str()))) << name;
    return name;
}

class ImageControlTest : public ::testing::Test {
protected:
    // The dialog has to exist before the button in it can be subclassed. The theme is reset first,
    // so colours compared with GetThemeColor do not depend on an earlier test.
    void SetUp() override
    {
        ResetThemeTables();
        DialogTemplateBuilder t("Foto", WS_POPUP | WS_CAPTION | WS_VISIBLE, 220, 150);
        t.Add("BUTTON", "", IDC_PHOTO, BS_OWNERDRAW, 5, 5, 150, 100);
        m_template = t;
        ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
        ASSERT_TRUE(m_photo.SubclassDlgItem(IDC_PHOTO, &m_dlg));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no window to destroy.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }
    // The control at the size, drawn into a canvas of that size.
    void Draw(Canvas& canvas)
    {
        // Moved without a repaint, since the drawing is requested by hand below. Control and
        // canvas share one size, so control coordinates are canvas coordinates.
        m_photo.MoveWindow(4, 4, canvas.Width(), canvas.Height(), FALSE);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = m_photo.m_hWnd;
        dis.hDC = canvas.DC().m_hDC;
        dis.rcItem = {0, 0, canvas.Width(), canvas.Height()};
        m_photo.DrawItem(&dis);
    }

    DialogTemplateBuilder m_template{"", 0, 0, 0};
    CDialog m_dlg;
    CImageControl m_photo;
};

TEST_F(ImageControlTest, PictureIsShrunkToFitCentredAndEnlargedOnlyWithinTheLimit)
{
    EXPECT_EQ(100, m_photo.m_nZoomLimit);
    EXPECT_EQ(5, m_photo.m_nAlignment);
    EXPECT_EQ(GetThemeColor(2), m_photo.m_crFrame);
    struct {
        int cw, ch, pw, ph;
        const char* type;
        int limit;
        CRect expected;
    } cases[] = {
        {300, 200, 100, 100, "bmp", 100, CRect(100, 50, 200, 150)},
        {300, 200, 100, 100, "png", 300, CRect(50, 0, 250, 200)},
        {200, 200, 400, 100, "png", 100, CRect(0, 75, 200, 125)},
        {120, 90, 640, 480, "bmp", 100, CRect(0, 0, 120, 90)},
        {120, 90, 60, 45, "png", 100, CRect(30, 22, 90, 67)},
    };
    // One control serves all rows, so each load also has to replace the picture of the row before.
    for (const auto& c : cases) {
        ASSERT_TRUE(m_photo.SetImageFile(WritePicture(c.pw, c.ph, c.type).c_str()));
        m_photo.m_nZoomLimit = c.limit;
        Canvas canvas(c.cw, c.ch, 0x00FF00);
        Draw(canvas);
        const CRect& r = m_photo.m_rcImage;
        // In the last row 60 x 45 would fit at 200 %, over the limit of 100, so it keeps its size:
        // left is (120 - 60) / 2 = 30, top is 45 / 2 rounded down to 22.
        EXPECT_EQ(c.expected, r) << c.pw << "x" << c.ph << " in " << c.cw << "x" << c.ch;
        EXPECT_EQ(kPicture, canvas.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        EXPECT_EQ(kPicture, canvas.Pixel(r.left, r.top));
        EXPECT_EQ(kPicture, canvas.Pixel(r.right - 1, r.bottom - 1));
        // Sampled only where there is a margin; otherwise the point would lie outside the canvas.
        if (r.left > 0) {
            EXPECT_EQ(0xFFFFFFu, canvas.Pixel(r.left - 1, r.top));
        }
        if (r.bottom < c.ch) {
            EXPECT_EQ(0xFFFFFFu, canvas.Pixel(r.left, r.bottom));
        }
        // For the first row 300 * 200 - 100 * 100 = 50000 white pixels. Green left unpainted or
        // picture spilling over its rectangle would lower the count.
        EXPECT_EQ(canvas.Width() * canvas.Height() - r.Width() * r.Height(),
                  canvas.Count(0, 0, c.cw, c.ch, [](COLORREF p) { return p == 0xFFFFFF; }));
    }
}

TEST_F(ImageControlTest, UnreadableFileShowsNoPicture)
{
    // A good picture comes first, so the check for an empty m_Image shows that a failed load drops
    // the old one.
    ASSERT_TRUE(m_photo.SetImageFile(WritePicture(50, 50, "png").c_str()));
    EXPECT_FALSE(m_photo.SetImageFile("img\\missing.png"));
    FILE* f = fopen("img\\broken.png", "wb");
    ASSERT_NE(f, nullptr);
    fputs("no picture", f);
    fclose(f);
    EXPECT_FALSE(m_photo.SetImageFile("img\\broken.png"));
    EXPECT_TRUE(m_photo.m_Image.IsNull());
    m_photo.m_crBackground = 0x336699;
    Canvas canvas(80, 60, 0x00FF00);
    Draw(canvas);
    EXPECT_TRUE(m_photo.m_rcImage.IsRectEmpty());
    EXPECT_EQ(80 * 60, canvas.Count(0, 0, 80, 60, [](COLORREF p) { return p == 0x336699; }));
}

TEST_F(ImageControlTest, FrameAndCornerMark)
{
    ASSERT_TRUE(m_photo.SetImageFile(WritePicture(40, 40, "bmp").c_str()));
    const COLORREF mark = 0x0000C0;
    m_photo.m_crCornerMark = mark;
    {
        Canvas canvas(100, 100, 0x00FF00);
        Draw(canvas);
        // Centred at natural size: (100 - 40) / 2 = 30. The mark then reaches 16 pixels up from
        // 70, which puts its top row at 54, and 16 pixels right from 30, which puts the white edge
        // at 46.
        ASSERT_EQ(CRect(30, 30, 70, 70), m_photo.m_rcImage);
        // 40 x 40: the mark's side 10 is raised to 16, at the bottom-left.
        EXPECT_EQ(mark, canvas.Pixel(30, 69));
        EXPECT_EQ(mark, canvas.Pixel(37, 62));
        EXPECT_EQ(mark, canvas.Pixel(43, 57));
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(37, 54));  // white edge along its top
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(46, 62));  // and its right side
        EXPECT_EQ(kPicture, canvas.Pixel(50, 62));
        EXPECT_EQ(kPicture, canvas.Pixel(37, 50));
    }
    // Only the frame changes; picture and mark colour stay, so the differences below come from
    // framing alone.
    m_photo.m_bFramed = TRUE;
    {
        Canvas canvas(100, 100, 0x00FF00);
        Draw(canvas);
        canvas.Save("photo_framed.png");
        EXPECT_EQ(GetThemeColor(2), canvas.Pixel(30, 40));  // the thin frame
        EXPECT_EQ(GetThemeColor(2), canvas.Pixel(50, 30));
        // The frame line takes column 30 and the white 31 to 33, so the picture shows from 34 on.
        for (int x = 31; x <= 33; ++x)
            EXPECT_EQ(0xFFFFFFu, canvas.Pixel(x, 40)) << x;  // the white inside frame
        EXPECT_EQ(kPicture, canvas.Pixel(34, 40));
        EXPECT_EQ(kPicture, canvas.Pixel(50, 50));
        EXPECT_EQ(mark, canvas.Pixel(39, 61));
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(31, 61));  // the mark's full frame
    }
}

TEST_F(ImageControlTest, TransparentColourAndNaturalSize)
{
    ASSERT_TRUE(m_photo.SetImageFile(WritePicture(100, 100, "bmp").c_str()));
    // Every pixel of the picture has this colour, so nothing of it may show, yet m_rcImage still
    // reports the fitted place.
    m_photo.m_crTransparent = kPicture;
    {
        Canvas canvas(50, 50, 0x00FF00);
        Draw(canvas);
        EXPECT_EQ(CRect(0, 0, 50, 50), m_photo.m_rcImage);
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(25, 25));
    }
    // A colour the picture does not contain, so it is visible again.
    m_photo.m_crTransparent = 1;
    m_photo.m_bNaturalSize = TRUE;
    {
        Canvas canvas(50, 50, 0x00FF00);
        Draw(canvas);
        // Natural size skips the shrinking. The picture is larger than the control and starts at
        // 0, not at the centred (50 - 100) / 2 = -25; the canvas shows its top-left quarter.
        EXPECT_EQ(CRect(0, 0, 100, 100), m_photo.m_rcImage);
        EXPECT_EQ(kPicture, canvas.Pixel(49, 49));
    }
}

TEST_F(ImageControlTest, PaintedInTheDialog)
{
    ASSERT_TRUE(m_photo.SetImageFile(WritePicture(160, 120, "png").c_str()));
    m_photo.m_bFramed = TRUE;
    m_photo.m_crCornerMark = 0x3060E0;
    m_photo.MoveWindow(10, 10, 200, 120);
    // Forces the pending paint now, so m_rcImage is up to date for the check: 160 x 120 fits at
    // 100 %, with (200 - 160) / 2 = 20 on the left.
    m_photo.UpdateWindow();
    EXPECT_EQ(CRect(20, 0, 180, 120), m_photo.m_rcImage);
    EXPECT_TRUE(SaveWindowShot(m_dlg.m_hWnd, "photo.png"));
}

}  // namespace
