/*
 * Drives the PDF writer with a library object that never loads and compares the PDF text it
 * produces. Drawing calls append operators to the current page's content, EndPage closes that
 * page, Finish assembles the objects, and GetOutput returns the file; a failed Finish leaves the
 * output empty. Callers count y down from the top of the page while PDF counts up from the bottom,
 * so expected y values are the page height minus the given one. The remaining tests cover what the
 * writer builds on: ASCII85 coding, JPEG header reading and saving by replacement.
 */
#include "print/pdfwriter.h"

#include <clocale>
#include <gtest/gtest.h>

#include "fw/osfile.h"
#include "print/pdffile.h"
#include "print/pdfpicture.h"
#include "print/quickpdf.h"
#include "tests/print/pdf_test_support.h"

using namespace pdftest;

namespace {

// Writers built on a library object that never loads: the own back end.
class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// The member order matters: the library keeps a pointer to modules and the writer one to library,
// so each must be constructed before its user and destroyed after it. The default page is A4 in
// points, which is why 842 is the height behind most expected y values.
struct OwnWriter {
    NoLibrary modules;
    CQuickPdf library{&modules};
    CPdfWriter writer{&library};
    OwnWriter(int width = 595, int height = 842) { writer.NewDocument(width, height); }
};

TEST(Ascii85, EncodesGroupsZerosAndShortEnds)
{
    // Four bytes become five characters, and a rest of n bytes becomes n + 1. Four zero bytes
    // shorten to "z", but a zero rest does not: five zero bytes give "z" and then "!!". The end
    // mark "~>" is written even for empty input.
    struct Case {
        std::string in;
        const char* out;
    } cases[] = {
        {"", "~>"},
        {std::string(4, '\0'), "z~>"},
        {std::string(5, '\0'), "z!!~>"},
        {"Man ", "9jqo^~>"},
        {"Man is", "9jqo^Bla~>"},  // 2 bytes left: 3 characters
        {"M", "9`~>"},
        {"\xFF\xFF\xFF\xFF", "s8W-!~>"},
    };
    for (const Case& c : cases) {
        std::string out;
        Ascii85Encode(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size(), out);
        EXPECT_EQ(out, c.out) << c.in.size() << " bytes";
        EXPECT_EQ(Ascii85Decode(out), c.in);
    }
}

TEST(PdfColors, FractionsUseADecimalPointUnderAGermanLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
#ifdef _WIN32
    const bool german = std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
#else
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#endif
    OwnWriter own;
    own.writer.SetTextColor(RGB(255, 128, 0));
    own.writer.SetStrokeColor(0x808080);
    own.writer.FillRect(RGB(1, 2, 3), 0, 0, 10, 10);
    // Restored before the expectations, so that tests running later in the same process do not
    // inherit the German decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(german) << "the German locale is missing (tools/deps.sh)";
    // Components are rounded to hundredths: 2 / 255 is 0.0078 and gives 0.01, while 1 / 255 gives
    // 0.00. Filling uses the same rg operator as text, so FillRect writes the text colour again
    // afterwards; without that last line, later text would appear in the fill colour.
    EXPECT_EQ(own.writer.GetPageContent(),
              "1.00 0.50 0.00 rg\r\n"
              "0.50 0.50 0.50 RG\r\n"
              "0.00 0.01 0.01 rg\r\n0 832 10 10 re\r\nf\r\n1.00 0.50 0.00 rg\r\n");
    EXPECT_EQ(PdfColorHundredths(255), 100);
    EXPECT_EQ(PdfColorHundredths(128), 50);
    EXPECT_EQ(PdfColorHundredths(0), 0);
}

TEST(PdfWriter, LinesRectanglesAndImagesInPdfSpace)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.DrawLine(10, 20, 30, 900);  // below the page: y' clipped to 0
    // The arguments are left, top, right, bottom. PDF wants the lower left corner and the size: y
    // is 842 - 70 = 772, the width 110 - 10 = 100 and the height 70 - 20 = 50.
    w.DrawRect(10, 20, 110, 70);
    const int image = w.AddImage("x.bmp");
    // Here the last two arguments are width and height: 842 - 800 - 60 = -18, which is raised to 0
    // while the size stays 100 x 60.
    w.DrawImage(image, 50, 800, 100, 60);  // would start below the page
    w.DrawImage(image + 1, 0, 0, 10, 10);  // no such image: nothing
    // Image numbers start at 1, so 0 is as invalid as a number past the last image, and both leave
    // the page content untouched.
    w.DrawImage(0, 0, 0, 10, 10);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(w.GetPageContent(),
              "10 822 m\r\n30 0 l\r\nS\r\n"
              "10 772 100 50 re\r\nS\r\n"
              "q\r\n100 0 0 60 50 0 cm\r\n/Im1 Do\r\nQ\r\n");
}

TEST(PdfWriter, TextsAreEscapedPlacedAndAligned)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SelectFont("Arial", TRUE, 12);
    RECT r = {100, 100, 300, 130};
    // Parentheses delimit a PDF string and the backslash escapes, so all three get a backslash in
    // front; the byte E4 goes through as it is. The baseline lies one font size below the top of
    // the rectangle: 842 - 100 - 12 = 730.
    w.DrawText("a(b)c\\d \xE4", &r, 0x20);
    EXPECT_EQ(w.GetPageContent(), "BT\r\n/F1 12 Tf\r\n100 730 Td\r\n(a\\(b\\)c\\\\d \xE4) Tj\r\nET\r\n");

    struct Case {
        UINT format;
        const char* td;
    } cases[] = {
        {0x20 | 0x1, "179 730 Td"},  // 100 + (200 - 41) / 2
        {0x20 | 0x2, "259 730 Td"},  // 300 - 41
        {0x20 | 0x4, "100 721 Td"},  // free 30 - 12 = 18: baseline 9 lower
        {0x20 | 0x1 | 0x4, "179 721 Td"},
    };
    for (const Case& c : cases) {
        // A fresh writer for each case: the search below runs over the whole page content and
        // would otherwise find the position of an earlier case.
        OwnWriter one;
        one.writer.SelectFont("Arial", FALSE, 12);
        RECT rect = {100, 100, 300, 130};
        // The expected positions rest on this width: 3445 * 12 / 1000 is 41 after truncation.
        // Hence ASSERT, since the cases would mean nothing with other widths.
        ASSERT_EQ(one.writer.GetTextWidth("ABCDE"), (667 * 3 + 722 * 2) * 12 / 1000);  // Helvetica
        one.writer.DrawText("ABCDE", &rect, c.format);
        EXPECT_NE(one.writer.GetPageContent().find(c.td), std::string::npos)
            << c.format << ": " << one.writer.GetPageContent();
    }
}

TEST(PdfWriter, SeveralLinesWrapAndStepByTheLineHeight)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SelectFont("Arial", FALSE, 10);
    RECT r = {0, 0, 55, 100};  // "eins zwei" 41, with " drei" 59
    // Line height 10 + 2; baselines 842 - 10, then 12 lower each.
    EXPECT_EQ(w.DrawText("eins zwei drei\nvier", &r, 0x10), 3 * 12);
    const std::string& c = w.GetPageContent();
    EXPECT_NE(c.find("0 832 Td\r\n(eins zwei) Tj"), std::string::npos) << c;
    EXPECT_NE(c.find("0 820 Td\r\n(drei) Tj"), std::string::npos) << c;
    EXPECT_NE(c.find("0 808 Td\r\n(vier) Tj"), std::string::npos) << c;

    RECT calc = {0, 0, 55, 100};
    // With 0x400 the call measures: it returns the same height and sets the right edge to the
    // widest line, 41 here, instead of the 55 passed in.
    EXPECT_EQ(w.DrawText("eins zwei drei\nvier", &calc, 0x10 | 0x400), 36);
    EXPECT_EQ(calc.right, w.GetTextWidth("eins zwei"));
    RECT single = {5, 0, 6, 10};
    // A single line measures as the bare font size, 10, without the 2 added per line in wrapped
    // text. The right edge counts from the rectangle's left edge, so it is 5 plus the text width,
    // although the rectangle came in only 1 wide.
    EXPECT_EQ(w.DrawText("Wort", &single, 0x20 | 0x400), 10);
    EXPECT_EQ(single.right, 5 + w.GetTextWidth("Wort"));
}

TEST(PdfWriter, WrapLinesFollowsWordBreakAndLineFeeds)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SetFontIndex(0, 10);
    const int blank = w.GetTextWidth(" ");
    // One blank wider than "aa bb", so the line fits even if the blank that follows it is counted,
    // while "cc" still has to wrap.
    const int width = w.GetTextWidth("aa bb") + blank;
    // A word wider than the line is not split. It moves to a line of its own, and the line it
    // leaves is kept even when empty, which explains the "" entries. A carriage return with line
    // feed counts as one break, and an empty text yields no line at all.
    struct Case {
        const char* text;
        BOOL wordBreak;
        std::vector<std::string> lines;
    } cases[] = {
        {"aa bb cc", TRUE, {"aa bb", "cc"}},
        {"aa bb cc", FALSE, {"aa bb cc"}},
        {"aa\r\nbb", TRUE, {"aa", "bb"}},
        {"langeswortlangeswort aa", TRUE, {"", "langeswortlangeswort", "aa"}},
        {"aa bb\nlangeswortlangeswort", TRUE, {"aa bb", "", "langeswortlangeswort"}},
        {"", TRUE, {}},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        // ASSERT on the count, because the loop below indexes the returned array by the expected
        // number of lines.
        ASSERT_EQ(w.WrapLines(c.text, width, lines, c.wordBreak), static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(std::string(lines[static_cast<INT_PTR>(i)]), c.lines[i]) << c.text;
    }
}

// Each font is measured with its own widths: Helvetica for F0,
// Helvetica-Bold for F1.
TEST(PdfWriter, EachFontHasItsOwnWidths)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SetFontIndex(0, 10);
    // The widths are summed in thousandths before the division: 3833 * 10 / 1000 is 38. Truncating
    // each letter first would give only 36.
    EXPECT_EQ(w.GetTextWidth("Nummer"), (722 + 556 + 833 + 833 + 556 + 333) * 10 / 1000);
    EXPECT_EQ(w.GetTextWidth("Geburtstag"), 49);
    EXPECT_EQ(w.GetTextWidth("\xFC\x80"), (556 + 556) * 10 / 1000);  // WinAnsi beyond 122
    w.SetFontIndex(1, 10);
    EXPECT_EQ(w.GetTextWidth("Nummer"), (722 + 611 + 889 + 889 + 556 + 389) * 10 / 1000);
    EXPECT_EQ(w.GetTextWidth("Geburtstag"), 53);
}

// With fit-texts a line that does not fit ends in "..." within its box (the
// dots alone, cut, in a box too small for them); a line that fits in its
// own face stays whole; lines below the rectangle are dropped.
TEST(PdfWriter, FitTextsCutsWideLinesVisiblyAndDropsLinesBelowTheRectangle)
{
    struct Case {
        int font;
        const char* text;
        const char* box;  // the box is as wide as this text in the same font
        int extra;
        const char* drawn;
    } cases[] = {
        {0, "Hallo Welt", "Hallo", 0, "Ha..."},  // 22 wide: "Ha" 12 + "..." 8; "Hal" 15 would not leave room
        {0, "Hallo", "Hallo", 0, "Hallo"},
        {0, "Nummer", "Nummer", 0, "Nummer"},  // the bold widths would cut it
        {0, "123456", "123456", 0, "123456"},
        {1, "Geburtstag", "Geburtstag", -1, "Geburtst..."},
        {0, "Welt", "", 1, "."},  // one character always stays
    };
    for (const Case& c : cases) {
        OwnWriter one;
        CPdfWriter& w = one.writer;
        w.SetFontIndex(c.font, 10);
        w.m_bFitTexts = TRUE;
        // The negative extra makes the box just too narrow: "Geburtstag" in bold is 53 wide and
        // gets 52. "Geburtst..." takes 50, and keeping the "a" as well would take 55.
        RECT r = {0, 0, w.GetTextWidth(c.box) + c.extra, 20};
        w.DrawText(c.text, &r, 0x20);
        const std::string& content = w.GetPageContent();
        EXPECT_NE(content.find("(" + std::string(c.drawn) + ") Tj"), std::string::npos) << c.text << ": " << content;
        // The case with the empty box text is left out, since its single remaining dot is wider
        // than the box of 1.
        if (c.box[0]) {
            EXPECT_LE(w.GetTextWidth(c.drawn), r.right) << c.text;
        }
    }

    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SetFontIndex(0, 10);
    w.m_bFitTexts = TRUE;
    RECT twoLines = {0, 0, 500, 25};  // room for two lines of 12
    // Line feeds break the text even with format 0. A third line would end at 36, below 25, so it
    // is dropped, and the returned height counts just the two drawn lines.
    EXPECT_EQ(w.DrawText("a\nb\nc\nd", &twoLines, 0), 24);
    const std::string& c = w.GetPageContent();
    EXPECT_NE(c.find("(b) Tj"), std::string::npos);
    EXPECT_EQ(c.find("(c) Tj"), std::string::npos);

    // Counter-check with m_bFitTexts left at its default: the same text runs past its box uncut.
    OwnWriter loose;
    loose.writer.SetFontIndex(0, 10);
    RECT r = {0, 0, loose.writer.GetTextWidth("Hallo"), 20};
    loose.writer.DrawText("Hallo Welt", &r, 0x20);
    EXPECT_NE(loose.writer.GetPageContent().find("(Hallo Welt) Tj"), std::string::npos);
}

// The whole file of one page with a grey line, every byte as laid down.
TEST(PdfWriter, OnePageFileIsByteExact)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.SetStrokeColor(0x808080);
    w.DrawLine(10, 20, 30, 40);
    w.EndPage();
    ASSERT_TRUE(w.Finish());

    const std::string content = "0.50 0.50 0.50 RG\r\n10 822 m\r\n30 802 l\r\nS\r\n";
    std::string encoded;
    // The encoded text already ends in "~>", so the stream's /Length below includes the end mark.
    Ascii85Encode(reinterpret_cast<const uint8_t*>(content.data()), content.size(), encoded);
    std::vector<std::string> objects = {
        "1 0 obj\r\n<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n",
        "2 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n",
        "3 0 obj\r\n<< /Type /Pages\r\n/Kids [4 0 R\r\n]\r\n/Count 1\r\n>>\r\nendobj\r\n",
        "4 0 obj\r\n<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 595 842]\r\n/Contents 5 0 R\r\n/Resources 6 0 R\r\n>>\r\nendobj\r\n",
        "5 0 obj\r\n<< /Length " + std::to_string(encoded.size()) + "\r\n/Filter /ASCII85Decode >>\r\nstream\r\n" + encoded +
            "endstream\r\nendobj\r\n",
        "6 0 obj\r\n<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n/F0 7 0 R\r\n/F1 8 0 R\r\n>>\r\n>>\r\nendobj\r\n",
        "7 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F0\r\n/BaseFont /Helvetica\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n",
        "8 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Helvetica-Bold\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n",
    };
    std::string expected = "%PDF-1.4\r\n";
    std::string xref = "xref\r\n0 9\r\n0000000000 65535 f\r\n";
    for (const std::string& object : objects) {
        char entry[32];
        // The size before appending is the object's byte offset; the first object starts at 10,
        // right after the header line. PDF requires cross-reference entries of exactly 20 bytes:
        // ten digits, five digits, the letter, two blanks and the line end.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", expected.size());
        xref += entry;
        expected += object;
    }
    const size_t start = expected.size();
    // /Size is 9 for eight objects because entry 0, the head of the free list, counts too.
    // startxref holds the offset of the word xref itself.
    expected += xref + "trailer\r\n<< /Size 9\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n" + std::to_string(start) + "\r\n%%EOF\r\n";
    EXPECT_EQ(w.GetOutput(), expected);
}

TEST(PdfWriter, ObjectsOfTwoPagesAndAJpeg)
{
    OwnWriter own;
    CPdfWriter& w = own.writer;
    const int photo = w.AddImage(PhotoPath().c_str());
    w.DrawImage(photo, 0, 0, 40, 30);
    w.EndPage();
    w.EndPage();  // an empty page is dropped
    w.DrawLine(0, 0, 1, 1);
    w.EndPage();
    ASSERT_TRUE(w.Finish()) << w.GetError().GetString();
    const std::string& pdf = w.GetOutput();
    // Each page takes two numbers, page and content, starting at 4. Two pages therefore fill 4 to
    // 7, followed by the shared resources at 8, the fonts at 9 and 10 and the image at 11.
    EXPECT_NE(pdf.find("/Kids [4 0 R\r\n6 0 R\r\n]\r\n/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/Contents 7 0 R\r\n/Resources 8 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("/F0 9 0 R\r\n/F1 10 0 R\r\n>>\r\n/XObject <<\r\n/Im1 11 0 R\r\n>>\r\n>>"), std::string::npos);
    const std::string jpeg = ReadFileBytes(PhotoPath().c_str());
    ASSERT_GT(jpeg.size(), 100u);
    // The JPEG goes into the file byte for byte, without ASCII85, and /Length is its file size.
    EXPECT_NE(pdf.find("11 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im1\r\n/Width 40\r\n/Height 30\r\n"
                       "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode\r\n/Length " +
                       std::to_string(jpeg.size()) + "\r\n>>\r\nstream\r\n" + jpeg + "\r\nendstream\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("trailer\r\n<< /Size 12\r\n"), std::string::npos);
}

TEST(PdfWriter, PaletteAndRgbPicturesAndJpegByItsBytes)
{
    ScratchDir dir;
    const CString palette = dir.Path("palette.bmp");
    const CString rgb = dir.Path("rgb.bmp");
    const CString disguised = dir.Path("photo.dat");  // a JPEG under another name
    const CString notJpeg = dir.Path("bild.jpg");     // a BMP named .jpg
    ASSERT_TRUE(WriteFileBytes(palette, PaletteBmp()));
    ASSERT_TRUE(WriteFileBytes(rgb, RgbBmp()));
    ASSERT_TRUE(WriteFileBytes(disguised, ReadFileBytes(PhotoPath().c_str())));
    ASSERT_TRUE(WriteFileBytes(notJpeg, RgbBmp()));
    OwnWriter own;
    CPdfWriter& w = own.writer;
    // The files become images 1 to 4 in this order, which the /Im names and object numbers below
    // rely on.
    for (const CString* file : {&palette, &rgb, &disguised, &notJpeg})
        w.DrawImage(w.AddImage(*file), 0, 0, 10, 10);
    w.EndPage();
    ASSERT_TRUE(w.Finish()) << w.GetError().GetString();
    const std::string& pdf = w.GetOutput();
    // One page: resources 6, fonts 7 and 8, images 9 to 12, palette 13.
    EXPECT_NE(pdf.find("/ColorSpace <<\r\n/Cs13 13 0 R\r\n>>"), std::string::npos);
    EXPECT_NE(pdf.find("/Name /Im1\r\n/Width 4\r\n/Height 2\r\n/ColorSpace 13 0 R\r\n"), std::string::npos);
    // The 3 is the highest palette index, not the number of colours: four entries follow it.
    EXPECT_NE(pdf.find("13 0 obj\r\n[ /Indexed /DeviceRGB 3 <FF0000 00FF00 0000FF FFFFFF>]\r\nendobj\r\n"), std::string::npos);
    // One index byte per pixel, 4 x 2. The length is passed explicitly because a plain literal
    // would end at its first zero byte.
    EXPECT_EQ(StreamOf(pdf, 9), std::string("\0\0\1\1\2\2\3\3", 8));
    // 2 x 2 pixels in red, green, blue order, 12 bytes in all: the padding that BMP rows carry
    // must not reach the stream.
    EXPECT_EQ(StreamOf(pdf, 10), std::string("\xFF\0\0\0\xFF\0\0\0\xFF\x0A\x14\x1E", 12));
    EXPECT_NE(pdf.find("/Name /Im3\r\n/Width 40\r\n/Height 30\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Name /Im4\r\n/Width 2\r\n/Height 2\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /ASCII85Decode"),
              std::string::npos);
}

TEST(PdfWriter, AnImageThatCannotBeLoadedStopsTheFile)
{
    ScratchDir dir;
    const CString broken = dir.Path("kaputt.bmp");
    ASSERT_TRUE(WriteFileBytes(broken, "BMnot a picture"));
    OwnWriter own;
    CPdfWriter& w = own.writer;
    w.DrawImage(w.AddImage(broken), 0, 0, 10, 10);
    w.EndPage();
    // Neither AddImage nor DrawImage reports the broken file here; the failure shows at Finish,
    // whose message names the path.
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(w.GetError(), CString("Die Grafikdatei:\n") + broken + "\nkonnte nicht geladen werden");
    EXPECT_TRUE(w.GetOutput().empty());
}

TEST(PdfWriter, ADocumentWithoutPagesGetsOneBlankPage)
{
    OwnWriter own(842, 595);
    // Ending an empty page adds none, so it is Finish that supplies the blank page, in the size
    // given to NewDocument.
    own.writer.EndPage();
    ASSERT_TRUE(own.writer.Finish());
    const std::string& pdf = own.writer.GetOutput();
    EXPECT_NE(pdf.find("/Kids [4 0 R\r\n]\r\n/Count 1"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 842 595]"), std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\r\n<< /Length 2\r\n/Filter /ASCII85Decode >>\r\nstream\r\n~>endstream"), std::string::npos);
}

TEST(JpegHeader, SizeAndColourSpaceComeFromTheFrame)
{
    // Builds the shortest header the parser needs: start marker, an APP0 segment to be skipped by
    // its length, then the frame. Segment lengths include their own two bytes, so 4 means 2 bytes
    // of data. The frame stores the height, 001E = 30, before the width, 0028 = 40.
    auto frame = [](int components) {
        std::string s = "\xFF\xD8\xFF\xE0";
        s += std::string("\x00\x04\x00\x00", 4);              // APP0 of 2 bytes
        s += "\xFF\xC2";                                      // progressive frame
        s += std::string("\x00\x0B\x08\x00\x1E\x00\x28", 7);  // 8 bits, 30 x 40
        s += static_cast<char>(components);
        s += std::string(3, '\0');
        return s;
    };
    struct Case {
        int components;
        const char* space;
    } cases[] = {{1, "/DeviceGray"}, {3, "/DeviceRGB"}, {4, "/DeviceCMYK"}};
    for (const Case& c : cases) {
        const std::string bytes = frame(c.components);
        CPdfPicture picture;
        ASSERT_TRUE(ParseJpegHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture));
        EXPECT_EQ(picture.colorSpace, c.space);
        EXPECT_EQ(picture.width, 40);
        EXPECT_EQ(picture.height, 30);
    }
    // Twelve bytes end right after the frame's length field, so the marker is found but the size
    // is missing.
    const std::string cut = frame(3).substr(0, 12);
    CPdfPicture picture;
    EXPECT_FALSE(ParseJpegHeader(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), picture));
    const std::string twoComponents = frame(2);
    EXPECT_FALSE(ParseJpegHeader(reinterpret_cast<const uint8_t*>(twoComponents.data()), twoComponents.size(), picture));
}

// A file system whose writes or renames fail on request.
class FailingFs : public fw::OsFileSystem {
public:
    bool failWrite = false;
    bool failClose = false;
    bool failRenameToTarget = false;
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        // Reports a partial write, as a full disk would, without passing anything on to the real
        // file.
        if (failWrite) {
            *done = n / 2;
            return fw::kOsErrDiskFull;
        }
        return OsFileSystem::Write(h, p, n, done);
    }
    DWORD Close(fw::OsHandle h) override
    {
        // The handle is really closed before the error is reported; otherwise the file would stay
        // open and could not be deleted on Windows.
        const DWORD e = OsFileSystem::Close(h);
        return failClose ? fw::kOsErrIo : e;
    }
    DWORD Rename(const char* from, const char* to) override
    {
        // Fails just the step that moves the finished temporary file into place. Renames from
        // other names still work, so a target that was set aside can be moved back.
        if (failRenameToTarget && CString(from).Right(5) == ".~tmp")
            return fw::kOsErrAccessDenied;
        return OsFileSystem::Rename(from, to);
    }
};

TEST(PdfFileSave, ReplacesTheTargetOnlyAfterEveryWriteSucceeded)
{
    ScratchDir dir;
    const CString target = dir.Path("out.pdf");
    dir.Path("out.pdf.~tmp");
    dir.Path("out.pdf.~old");
    const std::string big(70000, 'x');  // three blocks
    ASSERT_TRUE(WritePdfFileReplacing(target, big));
    EXPECT_EQ(ReadFileBytes(target), big);

    struct Case {
        const char* what;
        bool write, close, rename;
    } cases[] = {{"write", true, false, false}, {"close", false, true, false}, {"rename", false, false, true}};
    for (const Case& c : cases) {
        FailingFs fs;
        fs.failWrite = c.write;
        fs.failClose = c.close;
        fs.failRenameToTarget = c.rename;
        DWORD error = 0;
        {
            // The failing file system is installed for this block alone, so the checks after it
            // look at the real files.
            fw::ScopedOsFileSystem use(&fs);
            EXPECT_FALSE(WritePdfFileReplacing(target, "new", &error)) << c.what;
        }
        EXPECT_NE(error, 0u) << c.what;
        // Whichever step fails, the old contents must survive complete, and neither helper file
        // may stay behind.
        EXPECT_EQ(ReadFileBytes(target), big) << c.what;
        EXPECT_FALSE(fw::FileExists(target + ".~tmp")) << c.what;
        EXPECT_FALSE(fw::FileExists(target + ".~old")) << c.what;
    }
    // A shorter text replaces the 70000 bytes entirely, and the earlier failures do not hinder a
    // later save.
    ASSERT_TRUE(WritePdfFileReplacing(target, "new"));
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_FALSE(WritePdfFileReplacing(dir.Dir() + "\\fehlt\\x.pdf", "new"));
}

}  // namespace
