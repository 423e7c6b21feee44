// The PDF reader on the files the program writes (pages, sizes, texts,
// drawing operations, pictures, outline) and on files it must refuse or
// survive: foreign features, broken structure, cut and random bytes.
#include "print/pdfreader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"
#include "tests/print/pdf_test_support.h"

using namespace pdftest;

namespace {

// Gives neither a library nor functions. The tests keep it on the stack and declare it before the
// CQuickPdf that receives its address, so it outlives that object.
class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// Passes pointer and length, so zero bytes inside the data count. Callers hand over temporary
// strings and query the reader afterwards, so the reader must not need these bytes once Load has
// returned.
bool LoadBytes(CPdfReader& reader, const std::string& bytes)
{
    return reader.Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A file of the given object bodies (object i + 1 each), with a correct
// cross-reference table; the trailer's root is object 1 unless given.
std::string MakePdf(const std::vector<std::string>& bodies, const std::string& trailerExtra = "")
{
    // Object numbers follow from the order of the bodies: the first is object 1, which the trailer
    // names as root, so it has to be the catalog.
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is written, so it points at its number. The header line has 9
        // bytes, so object 1 gets the entry "0000000009 00000 n".
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // The count is one higher than the number of bodies because entry 0, the head of the free
    // list, belongs to the table.
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f\r\n";
    for (size_t offset : offsets) {
        char entry[32];
        // Ten digits, five digits, the letter and a two-byte line end make the 20 bytes that the
        // format fixes for each entry.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R " + trailerExtra +
           ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// The length covers the data alone: for "abc" it is 3, and the newline before endstream is not
// counted. `dict` holds further entries without the brackets.
std::string Stream(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Content that uses /F0 finds its font here. Another name, such as the /F9 in a test below, has no
// entry.
const char* kFonts = "/Font << /F0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// Catalog, one-page tree, the page with the given content and resources.
std::vector<std::string> OnePage(const std::string& content, const std::string& resources = kFonts)
{
    // The references rely on the positions: 1 catalog, 2 page tree, 3 page, 4 content. Tests that
    // take over single elements have to keep them in these places.
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << " + resources +
                " >> >>",
            Stream("", content)};
}

// Layout in tenths of a mm; the PDF scale is 595 / 2100 points per unit.
const double kScale = 595.0 / 2100.0;

// Takes one document through printing, writing and reading. What is read is compared with values
// worked out from the layout, so an error in either the writer or the reader shows up.
TEST(PdfReader, ReadsBackWhatTheWriterMade)
{
    ScratchDir dir;
    const CString palette = dir.Path("palette.bmp");
    const CString rgb = dir.Path("rgb.bmp");
    const CString pdf = dir.Path("kontakte.pdf");
    ASSERT_TRUE(WriteFileBytes(palette, PaletteBmp()));
    ASSERT_TRUE(WriteFileBytes(rgb, RgbBmp()));

    CPrintDocument doc;
    RECT r = {200, 300, 1900, 400};
    doc.AddText("Klammern (a) und \\Pfad", &r, 0x20, 12, FALSE);
    r = {200, 500, 1900, 600};
    doc.AddText("M\xFC"
                "ller Stra\xDF"
                "e \xC4rger",
                &r, 0x20, 12, FALSE);
    r = {0, 700, 2100, 800};
    doc.AddText("Mitte", &r, 0x20 | 0x1, 14, TRUE);
    // The line colour is a setting of the document and has to be set before the AddLine it is
    // meant for.
    doc.m_clrLine = RGB(0, 0, 255);
    doc.AddLine(200, 1000, 1900, 1000);
    doc.AddFilledRect(RGB(200, 200, 200), 1100, 1100, 1900, 1500);
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddImage(doc.AddImageFile(PhotoPath().c_str()), 200, 200, 600, 500);
    doc.AddImage(doc.AddImageFile(palette), 700, 200, 1100, 400);
    doc.AddImage(doc.AddImageFile(rgb), 1200, 200, 1400, 400);
    r = {200, 1000, 1900, 1100};
    doc.AddText("Seite zwei", &r, 0x20, 10, FALSE);
    CString error;
    ASSERT_TRUE(doc.WritePdfFile(FALSE, pdf, &error)) << error.GetString();

    CPdfReader reader;
    ASSERT_TRUE(reader.LoadFile(pdf)) << reader.GetError();
    ASSERT_EQ(reader.GetPageCount(), 2);
    double w = 0, h = 0;
    ASSERT_TRUE(reader.GetPageSize(2, w, h));
    EXPECT_EQ(w, 595);
    EXPECT_EQ(h, 842);
    // Pages count from 1, so 3 is the first number past the end. It must give false and not the
    // size of the last page.
    EXPECT_FALSE(reader.GetPageSize(3, w, h));

    std::vector<std::string> texts;
    ASSERT_TRUE(reader.GetPageTexts(1, texts));
    // In drawing order and as Windows-1252 bytes, the way they were added. The text of the second
    // page must not appear.
    EXPECT_EQ(texts, (std::vector<std::string>{"Klammern (a) und \\Pfad", "M\xFC"
                                                                          "ller Stra\xDF"
                                                                          "e \xC4rger",
                                               "Mitte"}));

    const std::vector<CPdfOp>* ops = nullptr;
    ASSERT_TRUE(reader.GetPageOps(1, ops));
    // These point into the list of page 1, so the checks that use them come before `ops` is set to
    // the next page's list.
    const CPdfOp* first = nullptr;
    const CPdfOp* bold = nullptr;
    const CPdfOp* line = nullptr;
    const CPdfOp* fill = nullptr;
    for (const CPdfOp& op : *ops) {
        // Keeps the first text, while the other three keep the last match. Only "Mitte" is bold,
        // so that is no matter of luck.
        if (op.kind == CPdfOp::TEXT && !first)
            first = &op;
        if (op.kind == CPdfOp::TEXT && op.bold)
            bold = &op;
        if (op.kind == CPdfOp::LINE)
            line = &op;
        if (op.kind == CPdfOp::FILL_RECT)
            fill = &op;
    }
    // Stops the test if one kind of operation is missing, before the pointers are used.
    ASSERT_TRUE(first && bold && line && fill);
    EXPECT_NEAR(first->x1, int(200 * kScale), 0.01);
    // The reader reports PDF coordinates, with y growing upwards from the bottom edge. 300 units
    // are 85 points from the top and the baseline lies 12 lower, which gives about 842 - 97 = 745.
    EXPECT_NEAR(first->y1, 842 - (int(300 * kScale) + 12), 0.01);
    EXPECT_EQ(first->size, 12);
    EXPECT_FALSE(first->bold);
    EXPECT_EQ(bold->text, "Mitte");
    EXPECT_EQ(line->color, RGB(0, 0, 255));
    // 1000 units are 283.3 points, so the line is expected at 842 - 283 = 559. The tolerance of a
    // point leaves room for rounding.
    EXPECT_NEAR(line->y1, 842 - int(1000 * kScale), 1.0);
    // Colours travel as hundredths.
    EXPECT_NEAR(GetRValue(fill->color), 200, 2);
    // 200 / 255 is 0.784. Written as 0.78 it comes back as about 199, hence the tolerance of 2.
    EXPECT_NEAR(GetBValue(fill->color), 200, 2);
    // Turning the y axis swaps top and bottom, so this makes sure that the corners still come in
    // ascending order.
    EXPECT_LT(fill->x1, fill->x2);
    EXPECT_LT(fill->y1, fill->y2);

    ASSERT_TRUE(reader.GetPageOps(2, ops));
    std::vector<const CPdfImage*> images;
    for (const CPdfOp& op : *ops) {
        if (op.kind == CPdfOp::IMAGE)
            images.push_back(reader.GetImage(op.image));
    }
    // Asserted, like the pointers below it, because the checks that follow index the vector and
    // dereference its entries.
    ASSERT_EQ(images.size(), 3u);
    ASSERT_TRUE(images[0] && images[1] && images[2]);
    EXPECT_TRUE(images[0]->jpeg);
    EXPECT_EQ(images[0]->width, 40);
    EXPECT_EQ(images[0]->height, 30);
    // Palette picture: red, green / blue, white quarters, as RGB.
    ASSERT_EQ(images[1]->data.size(), 4u * 2 * 3);
    // The indices have been expanded to 4 * 2 * 3 = 24 bytes. A BMP stores its bottom row first,
    // so red at the start and white at the end also show that the rows come back from the top.
    EXPECT_EQ(std::vector<uint8_t>(images[1]->data.begin(), images[1]->data.begin() + 3), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(images[1]->data.end() - 3, images[1]->data.end()), (std::vector<uint8_t>{255, 255, 255}));
    // A BMP stores blue first. The last pixel has three different values, so swapped channels
    // would be noticed.
    EXPECT_EQ(images[2]->data, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}));
}

// The entries go through the writer and back in memory, without a file. The writer and the reader
// are both used twice, so nothing of the first document may remain in the second.
TEST(PdfReader, OutlineEntriesLeadToTheirPagesAndKeepUmlauts)
{
    NoLibrary modules;
    CQuickPdf library(&modules);
    CPdfWriter writer(&library);
    writer.NewDocument(595, 842);
    for (int i = 0; i < 3; ++i) {
        writer.DrawLine(0, 0, 10, 10);
        writer.EndPage();
    }
    writer.AddOutline("Einleitung", 1);
    // Umlauts, parentheses and a backslash in one title: the first need the right encoding, the
    // others escaping in a PDF string.
    writer.AddOutline("Gr\xFC"
                      "\xDF"
                      "e (und) \\",
                      3);
    writer.AddOutline("Zu weit", 9);  // clamped to the last page
    ASSERT_TRUE(writer.Finish());

    CPdfReader reader;
    ASSERT_TRUE(LoadBytes(reader, writer.GetOutput())) << reader.GetError();
    const auto& outlines = reader.GetOutlines();
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0].title, "Einleitung");
    EXPECT_EQ(outlines[0].page, 1);
    EXPECT_EQ(outlines[1].title, "Gr\xFC\xDF"
                                 "e (und) \\");
    EXPECT_EQ(outlines[1].page, 3);
    // Asked for page 9 of 3, the entry is kept and leads to page 3.
    EXPECT_EQ(outlines[2].page, 3);

    // Without entries the file keeps the empty outline it always had.
    writer.NewDocument(595, 842);
    writer.EndPage();
    ASSERT_TRUE(writer.Finish());
    // Compares exact bytes, including the object number and the line ends, so a change in how the
    // writer lays out its objects fails here.
    EXPECT_NE(writer.GetOutput().find("2 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>"), std::string::npos);
    ASSERT_TRUE(LoadBytes(reader, writer.GetOutput()));
    // The same reader held three entries a moment ago, so a second load has to replace them.
    EXPECT_TRUE(reader.GetOutlines().empty());
}

// Pages 3 and 6 have no box of their own. Object 3 takes it from the root directly, and object 6
// through the inner node 4, which has none either. The kids are read depth first, which gives the
// order 3, 5, 6.
TEST(PdfReader, InheritedMediaBoxesAndNestedPageTrees)
{
    const std::string pdf = MakePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /MediaBox [0 0 842 595] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 300 400] >>",
        "<< /Type /Page /Parent 4 0 R >>",
    });
    CPdfReader reader;
    ASSERT_TRUE(LoadBytes(reader, pdf)) << reader.GetError();
    ASSERT_EQ(reader.GetPageCount(), 3);
    const double expected[3][2] = {{842, 595}, {300, 400}, {842, 595}};
    for (int p = 0; p < 3; ++p) {
        double w = 0, h = 0;
        ASSERT_TRUE(reader.GetPageSize(p + 1, w, h));
        EXPECT_EQ(w, expected[p][0]) << p;
        EXPECT_EQ(h, expected[p][1]) << p;
        const std::vector<CPdfOp>* ops = nullptr;
        EXPECT_TRUE(reader.GetPageOps(p + 1, ops));
        // A page without /Contents is valid: it succeeds with an empty list.
        EXPECT_TRUE(ops->empty());
    }
}

// Two entries must load, the plain page and the one with the huge page count. All the others must
// be turned down by Load itself, without endless loops, runaway memory or reads past the data.
TEST(PdfReader, RefusesWhatItDoesNotReadAndSurvivesHostileFiles)
{
    // Nested far deeper than real files, so a parser that calls itself for each bracket needs a
    // limit to get through it.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // The sizes and lengths in these cases contradict the data. A 100 x 100 RGB picture needs
    // 30000 bytes but has 3, and a palette up to index 255 needs 768 but has 3.
    struct Case {
        const char* what;
        std::string pdf;
        bool loads;
        int pages;
    } cases[] = {
        {"plain page", MakePdf(OnePage("BT /F0 12 Tf 10 20 Td (Hallo) Tj ET")), true, 1},
        {"flate content", MakePdf({OnePage("")[0], OnePage("")[1], OnePage("")[2], Stream("/Filter /FlateDecode", "x\x9c")}),
         false, 0},
        {"embedded font",
         MakePdf(OnePage("", "/Font << /F0 << /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor 9 0 R >> >>")),
         false, 0},
        {"other standard font",
         MakePdf(OnePage("", "/Font << /F0 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >>")), false, 0},
        {"page tree cycle",
         MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}),
         false, 0},
        {"page tree doubling",  // each level names the next twice: 2^40 pages
         [] {
             std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
             // Level 0 is object 2 and names object 3 twice, and so on up to level 39, which is
             // object 41 and names the page, object 42. No node is its own ancestor, so a check
             // for cycles alone does not stop the walk.
             for (int level = 0; level < 40; ++level)
                 bodies.push_back("<< /Type /Pages /Kids [" + std::to_string(level + 3) + " 0 R " +
                                  std::to_string(level + 3) + " 0 R] /Count 1 >>");
             bodies.push_back("<< /Type /Page /MediaBox [0 0 10 10] >>");
             return MakePdf(bodies);
         }(),
         false, 0},
        {"huge page count",
         MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 2000000000 >>",
                  "<< /Type /Page /MediaBox [0 0 10 10] >>"}),
         true, 1},
        {"zero-width page", MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] >>", "<< /Type /Page /MediaBox [0 0 0 842] >>"}),
         false, 0},
        {"no pages", MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}), false, 0},
        {"image sizes that overflow",
         MakePdf({OnePage("")[0], OnePage("")[1],
                  "<< /Type /Page /MediaBox [0 0 10 10] /Resources << /XObject << /Im1 4 0 R >> >> >>",
                  Stream("/Subtype /Image /Width 4294967295 /Height 4294967295 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                         "abc")}),
         false, 0},
        {"image shorter than its size",
         MakePdf({OnePage("")[0], OnePage("")[1],
                  "<< /Type /Page /MediaBox [0 0 10 10] /Resources << /XObject << /Im1 4 0 R >> >> >>",
                  Stream("/Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceRGB /BitsPerComponent 8", "abc")}),
         false, 0},
        {"palette shorter than its count",
         MakePdf({OnePage("")[0], OnePage("")[1],
                  "<< /Type /Page /MediaBox [0 0 10 10] /Resources << /XObject << /Im1 4 0 R >> >> >>",
                  Stream("/Subtype /Image /Width 1 /Height 1 /ColorSpace [/Indexed /DeviceRGB 255 <FF0000>] "
                         "/BitsPerComponent 8",
                         "\x05")}),
         false, 0},
        {"length beyond the file",
         MakePdf({OnePage("")[0], OnePage("")[1], OnePage("")[2], "<< /Length 99999999 >>\nstream\nabc\nendstream"}), false,
         0},
        {"length naming itself",
         MakePdf({OnePage("")[0], OnePage("")[1], OnePage("")[2], "<< /Length 4 0 R >>\nstream\nabc\nendstream"}), false,
         0},
        {"deep nesting", MakePdf({"<< /Type /Catalog /Pages 2 0 R /X " + deep + " >>"}), false, 0},
        {"cross-reference stream",
         "%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\nendobj\nstartxref\n9\n%%EOF\n",
         false, 0},
        {"xref count beyond the file",
         "%PDF-1.4\nxref\n0 999999999\n0000000000 65535 f\r\ntrailer\n<< /Root 1 0 R >>\nstartxref\n9\n%%EOF\n", false, 0},
        {"startxref past the end", "%PDF-1.4\nxref\n0 1\n0000000000 65535 f\r\ntrailer\n<< >>\nstartxref\n99999\n%%EOF\n",
         false, 0},
        {"not a PDF", std::string("GIF89a") + std::string(100, 'x'), false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so nothing carries over from one that loaded.
        CPdfReader reader;
        EXPECT_EQ(LoadBytes(reader, c.pdf), c.loads) << c.what << ": " << reader.GetError();
        // Pages are counted by walking the tree: the file that claims 2000000000 has one kid and
        // gives 1. A refused file gives 0, even if pages were found before the fault.
        EXPECT_EQ(reader.GetPageCount(), c.pages) << c.what;
        EXPECT_EQ(reader.IsLoaded(), c.loads) << c.what;
    }
}

// The file's structure is sound in each case, so Load succeeds and the error shows only when the
// page's operations are asked for.
TEST(PdfReader, BrokenContentFailsThatPageOnly)
{
    // The bad ones are a string that never closes, a font without an entry, and "rg" with two of
    // its three operands. Five Q after three q and an unknown picture are tolerated.
    struct Case {
        const char* content;
        bool good;
    } cases[] = {
        {"BT /F0 12 Tf 10 20 Td (Hallo) Tj ET", true},
        {"BT /F0 12 Tf 10 20 Td (offen Tj ET", false},
        {"BT /F9 12 Tf ET", false},                          // font not in the resources
        {"0 0 rg 0 0 m", false},                             // operand missing
        {"q q q Q Q Q Q Q 0 0 10 10 re f", true},            // extra Q is harmless
        {"0 0 10 10 re S 2 w 0 0 m 5 5 l S /Im1 Do", true},  // unknown image: nothing drawn
    };
    for (const Case& c : cases) {
        CPdfReader reader;
        ASSERT_TRUE(LoadBytes(reader, MakePdf(OnePage(c.content)))) << c.content;
        const std::vector<CPdfOp>* ops = nullptr;
        EXPECT_EQ(reader.GetPageOps(1, ops), c.good) << c.content;
    }
}

// Only survival is tested in the first two parts, so the results of GetPageOps are ignored there.
// Pure noise must also be refused.
TEST(PdfReader, CutAndRandomFilesNeverCrash)
{
    NoLibrary modules;
    CQuickPdf library(&modules);
    CPdfWriter writer(&library);
    writer.NewDocument(595, 842);
    writer.SelectFont("Arial", FALSE, 12);
    RECT r = {10, 10, 300, 40};
    writer.DrawText("Text", &r, 0x20);
    writer.EndPage();
    writer.AddOutline("Kapitel", 1);
    ASSERT_TRUE(writer.Finish());
    const std::string whole = writer.GetOutput();
    // Counts the cuts that still load. What can be lost without harm is the very end, behind the
    // digits of startxref. A cut within these digits gives a different offset.
    int loaded = 0;
    // Starts with an empty file and ends one byte short of the whole, so the complete file is not
    // counted.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CPdfReader reader;
        if (LoadBytes(reader, whole.substr(0, cut))) {
            ++loaded;
            const std::vector<CPdfOp>* ops = nullptr;
            reader.GetPageOps(1, ops);
        }
    }
    // Only cuts after the cross-reference offset leave a readable file.
    EXPECT_LE(loaded, 9);

    // A fixed seed, and a generator whose sequence the C++ standard defines, so a failing round
    // comes back on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact file. The eight positions may coincide, so at most
        // eight bytes differ.
        std::string damaged = whole;
        for (int k = 0; k < 8; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        CPdfReader reader;
        // Either result is fine, as the damage may hit a byte that does not matter. If the file
        // loads, its page is read as well, so the damaged content is parsed too.
        if (LoadBytes(reader, damaged)) {
            const std::vector<CPdfOp>* ops = nullptr;
            reader.GetPageOps(1, ops);
        }
        // From 0 to 1999 bytes, so a file that consists of the header line alone can occur too.
        std::string noise(random() % 2000, '\0');
        for (char& c : noise)
            c = static_cast<char>(random());
        // The valid header gets the data past a first look at the signature, so the refusal has to
        // come from the search for the file's structure.
        EXPECT_FALSE(LoadBytes(reader, "%PDF-1.4\n" + noise));
    }
}

}  // namespace
