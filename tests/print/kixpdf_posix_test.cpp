// A KIX code in a print document saved as PDF: poppler renders it at
// 600 dpi, and the bars found keep the code's states and the tolerances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fw/osenv.h"
#include "print/kix.h"
#include "print/printdoc.h"
#include "tests/common/scratch_dir.h"
#include "tests/print/kix_raster.h"

namespace {

TEST(KixPdf, BarsRenderedAt600DpiKeepStatesAndTolerances) {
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

}  // namespace
