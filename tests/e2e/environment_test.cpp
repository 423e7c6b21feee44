// The Wine prefix the tests and the program run in: German locale with code
// page 1252, 96 DPI, and the Windows UI faces mapped to Liberation Sans, so
// text widths are the same on every machine.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

SIZE TextSize(const char* face, const char* text)
{
    HDC dc = GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = -16;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size;
}

TEST(Environment, GermanLocaleWithCodePage1252)
{
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), LANG_GERMAN);
}

TEST(Environment, ScreenIs96Dpi)
{
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(nullptr, dc);
}

TEST(Environment, UiFacesAreLiberationSans)
{
    const char text[] = "Hello World Gr\xF6\xDF"
                        "e 0123456789";
    SIZE reference = TextSize("Liberation Sans", text);
    ASSERT_GT(reference.cx, 0);
    for (const char* face : {"Arial", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Segoe UI", "Tahoma"}) {
        SIZE size = TextSize(face, text);
        EXPECT_EQ(size.cx, reference.cx) << face;
        EXPECT_EQ(size.cy, reference.cy) << face;
    }
}

}  // namespace
