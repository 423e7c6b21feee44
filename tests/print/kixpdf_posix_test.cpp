// A KIX code in a print document saved as PDF: poppler renders it at
// 600 dpi, and the bars found keep the code's states and the tolerances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fw/osenv.h"
#include "print/addresslabel.h"
#include "print/kix.h"
#include "print/printdoc.h"
#include "tests/common/scratch_dir.h"
#include "tests/print/kix_raster.h"

namespace {

TEST(KixPdf, BarsRenderedAt600DpiKeepStatesAndTolerances)
{
    ScratchDir dir;
    const std::string pdf = std::string(fw::NativePath(dir.Path("kix.pdf")));
    const std::string prefix = std::string(fw::NativePath(dir.Dir())) + "/page";
    dir.Path("page-1.pgm");
    const char* code = "1234AB12XA";
    CPrintDocument doc;
    doc.SetFontFace("Arial");
    const RECT text = {200, 200, 1800, 400};
    doc.AddText("Kerkstraat 12a", &text, 0x800, 10, FALSE);
    doc.SetFontFace(kKixFaceName);
    const RECT bars = {200, 600, 1800, 900};
    doc.AddText(code, &bars, 0x800, 10, FALSE);
    CString error;
    ASSERT_TRUE(doc.WritePdfFile(FALSE, pdf.c_str(), &error)) << error.GetString();
    const std::string command = "pdftoppm -r 600 -gray -f 1 -l 1 '" + pdf + "' '" + prefix + "' 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    kixtest::Raster raster;
    ASSERT_TRUE(kixtest::ReadPgm(prefix + "-1.pgm", raster));
    // The bars' band: 55 to 95 mm down, clear of the address text.
    const double px = 600 / 25.4;
    const std::vector<kixtest::Bar> found =
        kixtest::FindBars(raster, int(15 * px), int(55 * px), int(185 * px), int(95 * px));
    std::string problems;
    EXPECT_EQ(GetKixBarStates(code), kixtest::CheckBars(found, 600, problems));
    EXPECT_EQ("", problems);
    // Left edge and top where the text item starts (2 mm slack for rounding
    // to whole points).
    ASSERT_FALSE(found.empty());
    EXPECT_NEAR(20.0, found.front().left / px, 2.0);
    EXPECT_NEAR(60.0, found.front().top / px, 2.0);
}

// Crowded Dutch labels on a 3 x 8 sheet (70 x 35.8 mm cells) in the PDF:
// the bars stay whole and inside the label's 4 mm inner margins. The lines
// are blanks, so that only bars are ink below the sender's rule.
TEST(KixPdf, LabelBarsStayInsideTheLabelsInnerMargins)
{
    const struct {
        const char* what;
        const char* lines;
        const char* sender;
    } cases[] = {
        {"four lines", " \n \n \n \n", ""},
        {"four lines and a sender", " \n \n \n \n", " "},
        {"five lines and a sender", " \n \n \n \n \n", " "},
    };
    const char* code = "1234AB12XA";
    const RECT cell = {700, 358 * 6, 1400, 358 * 7};  // the second label of row 7
    const double px = 600 / 25.4;
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string pdf = std::string(fw::NativePath(dir.Path("label.pdf")));
        const std::string prefix = std::string(fw::NativePath(dir.Dir())) + "/page";
        dir.Path("page-1.pgm");
        CPrintDocument doc;
        DrawLabelText(&doc, (CString(c.lines) + "[KIXCODE:" + code + "]").GetString(), "Arial", 10, c.sender, 7,
                      true, cell);
        CString error;
        ASSERT_TRUE(doc.WritePdfFile(FALSE, pdf.c_str(), &error)) << error.GetString();
        const std::string command = "pdftoppm -r 600 -gray -f 1 -l 1 '" + pdf + "' '" + prefix + "' 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()));
        kixtest::Raster raster;
        ASSERT_TRUE(kixtest::ReadPgm(prefix + "-1.pgm", raster));
        // Below the sender's rule, across the whole cell and the next row.
        const std::vector<kixtest::Bar> found = kixtest::FindBars(
            raster, int(cell.left / 10.0 * px), int((cell.top / 10.0 + 8) * px), int(cell.right / 10.0 * px),
            int((cell.bottom / 10.0 + 20) * px));
        std::string problems;
        EXPECT_EQ(GetKixBarStates(code), kixtest::CheckBars(found, 600, problems)) << c.what;
        EXPECT_EQ("", problems) << c.what;
        ASSERT_FALSE(found.empty()) << c.what;
        const double slack = 0.2;  // mm, the rendering's rounding
        EXPECT_GE(found.front().left / px, cell.left / 10.0 + 4 - slack) << c.what;
        EXPECT_LE(found.back().right / px, cell.right / 10.0 - 4 + slack) << c.what;
        for (const kixtest::Bar& bar : found)
            EXPECT_LE(bar.bottom / px, cell.bottom / 10.0 - 4 + slack) << c.what;
    }
}

}  // namespace
