/*
 * Checks GDI fonts by reading their LOGFONT back from the created handle, so the assertions see
 * what Windows stored and not what was asked for. The fixture changes the process-wide language
 * index, which decides the character set, and sets it back to 0 after each test. Further tests
 * follow a handle through replacement, detaching and destruction. The last one leaves fonts aside
 * and measures a line of text on the screen.
 */
#include "base/xfont.h"

#include <gtest/gtest.h>

#include "base/basetexts.h"
#include "base/textextent.h"

namespace {

class XFont : public ::testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(0); }
    static LOGFONTA LogFontOf(const CXFont& font)
    {
        LOGFONTA lf = {};
        EXPECT_TRUE(font.GetLogFont(&lf));
        return lf;
    }
};

TEST_F(XFont, PolishGetsTheEastEuropeanCharacterSet)
{
    // Index 6 gives 238, the Windows value of EASTEUROPE_CHARSET; 0 and 2 show that other
    // languages keep the default.
    for (int language : {0, 2, 6}) {
        SetLanguageIndex(language);
        const BYTE expected = language == 6 ? 238 : DEFAULT_CHARSET;
        CXFont plain, bold, indirect;
        ASSERT_TRUE(plain.CreatePointFont(100, "Arial"));
        ASSERT_TRUE(bold.CreateBoldPointFont(100, "Arial"));
        LOGFONTA lf = {};
        lf.lfHeight = -12;
        lf.lfCharSet = ANSI_CHARSET;
        lstrcpyA(lf.lfFaceName, "Arial");
        ASSERT_TRUE(indirect.CreateFontIndirect(&lf));
        EXPECT_EQ(LogFontOf(plain).lfCharSet, expected) << language;
        EXPECT_EQ(LogFontOf(bold).lfCharSet, expected) << language;
        // A LOGFONT brings its own character set, so ANSI_CHARSET survives here, where the
        // point-size calls give DEFAULT_CHARSET. Language 6 overrides both.
        EXPECT_EQ(LogFontOf(indirect).lfCharSet, language == 6 ? 238 : ANSI_CHARSET) << language;
        EXPECT_EQ(LogFontOf(bold).lfWeight, FW_BOLD);
        EXPECT_EQ(LogFontOf(plain).lfWeight, 0);
    }
}

TEST_F(XFont, PointSizeOnTheScreenAndOnAGivenContext)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    CXFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial", screen));
    // The size is in tenths of a point, 720 to the inch, and the minus sign asks for character
    // height instead of cell height. At 96 dpi, 96 * 100 / 720 rounds to 13, so lfHeight is -13.
    EXPECT_EQ(LogFontOf(font).lfHeight, -MulDiv(dpi, 100, 720));
    EXPECT_STREQ(LogFontOf(font).lfFaceName, "Arial");
    // A context with a mapping mode converts to its own logical units.
    HDC mem = CreateCompatibleDC(screen);
    // The mode comes first, since Windows ignores the extents in MM_TEXT. Two logical units to one
    // pixel then double the height, from -13 to -26 at 96 dpi.
    SetMapMode(mem, MM_ANISOTROPIC);
    SetWindowExtEx(mem, 2, 2, nullptr);
    SetViewportExtEx(mem, 1, 1, nullptr);
    ASSERT_TRUE(font.CreatePointFont(100, "Arial", mem));
    EXPECT_EQ(LogFontOf(font).lfHeight, -2 * MulDiv(GetDeviceCaps(mem, LOGPIXELSY), 100, 720));
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    // The failed call also drops the font held from the mapping test, so no stale handle remains.
    EXPECT_FALSE(font.CreateFontIndirect(nullptr));
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
}

TEST_F(XFont, OwnsItsFontUntilDetached)
{
    // GetObjectA returns 0 for a handle that has been deleted, which tells whether the font still
    // exists.
    auto alive = [](HFONT font) {
        LOGFONTA lf;
        return GetObjectA(font, sizeof(lf), &lf) != 0;
    };
    HFONT replaced = nullptr, detached = nullptr, held = nullptr;
    {
        CXFont font;
        ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
        replaced = font;
        ASSERT_TRUE(font.CreateBoldPointFont(100, "Arial"));
        EXPECT_FALSE(alive(replaced));
        // After Detach the wrapper has nothing to delete, so its DeleteObject reports failure and
        // the caller has to free the handle.
        detached = font.Detach();
        EXPECT_EQ(font.GetSafeHandle(), nullptr);
        EXPECT_FALSE(font.DeleteObject());
        ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
        held = font;
    }
    EXPECT_FALSE(alive(held));
    ASSERT_TRUE(alive(detached));
    DeleteObject(detached);
}

TEST_F(XFont, UiFaceAndItsMetrics)
{
    EXPECT_EQ(GetUIFontName(), "Segoe UI");  // Wine makes every face
    TEXTMETRICA ui = {}, named = {};
    GetFontTextMetrics(&ui, 90, "");
    GetFontTextMetrics(&named, 90, GetUIFontName());
    EXPECT_GT(ui.tmHeight, 0);
    EXPECT_EQ(ui.tmHeight, named.tmHeight);
    EXPECT_EQ(ui.tmAveCharWidth, named.tmAveCharWidth);

    LOGFONTA lf;
    // A null face name selects the UI face.
    GetPointFontLogFont(&lf, 90, nullptr);
    EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
    EXPECT_LT(lf.lfHeight, 0);
}

TEST(TextExtentOnScreen, OneLineInTenthsOfAMillimetre)
{
    // Starting at -1 shows that both fields are written even for an empty text.
    SIZE empty = {-1, -1}, text = {-1, -1}, bold = {-1, -1};
    GetTextSizeMM10(&empty, "Arial", 10, FALSE, "");
    GetTextSizeMM10(&text, "Arial", 10, FALSE, "Hello World");
    GetTextSizeMM10(&bold, "Arial", 10, TRUE, "Hello World");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, text.cy);  // the line height, whatever the text
    // A 10-point line is about 4 mm high; "Hello World" about 2 cm wide.
    EXPECT_GE(text.cy, 35);
    // 10 points are 10/72 inch or 3.53 mm, about 35 units; the rest of the range leaves room for
    // the line's leading.
    EXPECT_LE(text.cy, 50);
    EXPECT_GE(text.cx, 150);
    EXPECT_LE(text.cx, 260);
    EXPECT_GT(bold.cx, text.cx);
}

}  // namespace
