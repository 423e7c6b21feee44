// A demanding document saved as PDF and read back by outside readers:
// qpdf checks the structure, poppler's tools the texts, their positions,
// the fonts, the images and the rendering (whose error output must be empty:
// qpdf alone misses a page that names a missing image).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "fw/osenv.h"
#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "tests/print/pdf_test_support.h"

using namespace pdftest;

namespace {

// What one shell command left behind. `status` is the wait status that pclose returns, so 0 means
// a normal exit with code 0. It stays -1 when no pipe could be opened, which makes a check for 0
// fail.
struct Output {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a single command through the shell. Its standard output comes through the pipe, and its
// error output goes through a file that is read afterwards. The redirection is appended to the
// text, so in a list or pipeline it would cover the last command only.
Output RunTool(const std::string& command)
{
    Output result;
    // Each call uses this same name in the working directory, so calls have to follow one another
    // and must not overlap in one directory.
    const std::string errFile = "oracle-stderr.txt";
    FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    // The pipe is emptied before pclose, because a tool with more output than the pipe holds would
    // otherwise wait forever for a reader.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    // pclose waits for the shell to end, so the error file is complete when it is opened below.
    result.status = pclose(pipe);
    FILE* err = fopen(errFile.c_str(), "rb");
    if (err) {
        while ((n = fread(buffer, 1, sizeof buffer, err)) > 0)
            result.err.append(buffer, n);
        fclose(err);
        remove(errFile.c_str());
    }
    return result;
}

// One field of pdfinfo's report, without the padding.
std::string InfoField(const std::string& report, const std::string& field)
{
    // The first match in the report counts, wherever it stands. With field "Pages", a line "Pages:
    // 2" gives "2".
    const size_t pos = report.find(field + ":");
    if (pos == std::string::npos)
        return "<none>";
    const size_t start = report.find_first_not_of(' ', pos + field.size() + 1);
    // If no newline follows, find returns npos. The length is then huge and substr stops at the
    // end of the report.
    return report.substr(start, report.find('\n', start) - start);
}

// A path quoted for the shell, so that spaces in it do not split the argument. It suits paths
// without an apostrophe, which would end the quoting.
std::string Q(const CString& path)
{
    return "'" + std::string(fw::NativePath(path)) + "'";
}

// The box of a word in points, with y growing downwards from the top of the page. `page` counts
// from 0, unlike the page numbers the tools take.
struct Word {
    double xMin, yMin, xMax, yMax;
    int page;
};

// Words of pdftotext -bbox, by text (the first occurrence of each).
std::multimap<std::string, Word> ReadWords(const std::string& html)
{
    // A multimap keeps repeated words, so a test can demand a count of 1 before it relies on the
    // entry that find returns.
    std::multimap<std::string, Word> words;
    std::regex page("<page ");
    // Needs the four attributes in this order and the whole element on one line. One search is
    // made per line, so a second word on the same line would be passed over.
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    // The first "<page " raises this to 0 before the words of that page are read.
    int pageNo = -1;
    std::istringstream lines(html);
    std::string line;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, page))
            ++pageNo;
        std::smatch m;
        if (std::regex_search(line, m, word)) {
            std::string text = m[5];
            for (auto [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}}) {
                // The search goes on behind the character just written, so a new & is not taken as
                // the start of another entity in the same pass: "&amp;amp;" becomes "&amp;" and
                // not "&".
                for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + 1))
                    text.replace(p, from.size(), to);
            }
            words.emplace(text, Word{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), pageNo});
        }
    }
    return words;
}

class PdfOracles : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported by
    // name and not as a series of odd mismatches. `command -v` is built into the shell and needs
    // no program of its own.
    void SetUp() override
    {
        for (const char* tool : {"qpdf", "pdftotext", "pdfinfo", "pdffonts", "pdfimages", "pdftoppm"}) {
            if (RunTool(std::string("command -v ") + tool).status != 0)
                FAIL() << tool << " is missing: tools/deps.sh installs qpdf and poppler-utils";
        }
    }

    // Every reader accepts the file and renders it without a complaint.
    void ExpectReadable(const CString& pdf)
    {
        // qpdf also ends with a nonzero code when it has only warnings, so status 0 demands a file
        // without either errors or warnings.
        const Output check = RunTool("qpdf --check " + Q(pdf));
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // The last argument is a prefix to which pdftoppm adds the page number and the extension.
        // All pages are drawn, and 20 dpi keeps that quick.
        const Output render = RunTool("pdftoppm -r 20 -png " + Q(pdf) + " " + Q(pdf + ".render"));
        EXPECT_EQ(render.status, 0);
        EXPECT_EQ(render.err, "");
        // The closing quote stands before ".render*" so that the shell expands the star. Inside
        // the quotes it would be taken literally and the pictures would stay.
        RunTool("rm -f " + Q(pdf) + ".render*");
    }
};

// Layout in tenths of a mm; the PDF scale is 595 / 2100 points per unit.
const double kScale = 595.0 / 2100.0;

TEST_F(PdfOracles, DemandingDocumentComesBackWithTextsPositionsFontsAndImages)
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
    // The literal is split because \x takes in all hex digits that follow: "\xDFe" would be read
    // as one escape. The bytes are Windows-1252.
    doc.AddText("M\xFC"
                "ller Stra\xDF"
                "e \xC4rger \xF6"
                "de",
                &r, 0x20, 12, FALSE);
    r = {0, 700, 2100, 800};
    // The rectangle spans the page's full width of 2100 units, so centring with 0x1 puts the
    // word's middle at 595 / 2 = 297.5 points, which is checked below.
    doc.AddText("Mitte", &r, 0x20 | 0x1, 14, TRUE);
    doc.m_clrLine = RGB(0, 0, 255);
    doc.AddLine(200, 1000, 1900, 1000);
    CPrintItem* frame = doc.NewItem();
    frame->m_nKind = kItemFrame;
    frame->m_rect = {200, 1100, 1000, 1500};
    frame->m_color = RGB(255, 0, 0);
    doc.AddFilledRect(RGB(200, 200, 200), 1100, 1100, 1900, 1500);
    doc.m_clrLine = kNoColor;
    doc.AddLine(0, 0, 2100, 2970);  // a guide mark: not in the PDF
    // Everything added from here on belongs to the second page, which the readers count as 2 and
    // ReadWords as 1.
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddImage(doc.AddImageFile(PhotoPath().c_str()), 200, 200, 600, 500);
    doc.AddImage(doc.AddImageFile(palette), 700, 200, 1100, 400);
    doc.AddImage(doc.AddImageFile(rgb), 1200, 200, 1400, 400);
    doc.AddImage(999, 1500, 200, 1700, 400);  // unknown picture: skipped
    r = {200, 1000, 1900, 1100};
    doc.AddText("Seite zwei", &r, 0x20, 10, FALSE);

    CString error;
    ASSERT_TRUE(doc.WritePdfFile(FALSE, pdf, &error)) << error.GetString();
    ExpectReadable(pdf);

    const Output info = RunTool("pdfinfo " + Q(pdf));
    EXPECT_EQ(InfoField(info.out, "Pages"), "2");
    EXPECT_EQ(InfoField(info.out, "Page size"), "595 x 842 pts (A4)");

    const Output text = RunTool("pdftotext -enc UTF-8 " + Q(pdf) + " -");
    // The same texts in UTF-8, as asked for with -enc: the byte FC of the document has to come
    // back as C3 BC.
    for (const char* expected : {"Klammern (a) und \\Pfad", "M\xC3\xBCller Stra\xC3\x9F"
                                                            "e \xC3\x84rger \xC3\xB6"
                                                            "de",
                                 "Mitte",
                                 "Seite zwei"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << " in\n"
                                                              << text.out;

    const auto words = ReadWords(RunTool("pdftotext -enc UTF-8 -bbox " + Q(pdf) + " -").out);
    // Asserted first, because find would return end() for a missing word and the next line
    // dereferences it.
    ASSERT_EQ(words.count("Klammern"), 1u);
    const Word klammern = words.find("Klammern")->second;
    EXPECT_EQ(klammern.page, 0);
    // Positions are cut to whole points: 200 * 595 / 2100 is 56.67, so the text starts at 56.
    EXPECT_NEAR(klammern.xMin, int(200 * kScale), 1.0);
    // The baseline lies one font size below the rectangle's top.
    const double baseline = int(300 * kScale) + 12;
    // The top of 300 units lies 85 points down, which puts the baseline near 97. The box has to
    // start above 90 and end about 2.5 points below the baseline (12 * 0.207).
    EXPECT_LT(klammern.yMin, baseline - 7);
    EXPECT_GT(klammern.yMax, baseline);
    EXPECT_NEAR(klammern.yMax, baseline + 12 * 0.207, 1.5);
    // Bold centred: the middle of the word on the middle of the page.
    ASSERT_EQ(words.count("Mitte"), 1u);
    const Word mitte = words.find("Mitte")->second;
    EXPECT_NEAR((mitte.xMin + mitte.xMax) / 2, 595 / 2.0, 1.5);
    ASSERT_EQ(words.count("zwei"), 1u);
    EXPECT_EQ(words.find("zwei")->second.page, 1);

    const Output fonts = RunTool("pdffonts " + Q(pdf));
    // The trailing blank matters: without it the line of Helvetica-Bold would satisfy this check
    // too.
    EXPECT_NE(fonts.out.find("Helvetica "), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("Helvetica-Bold"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("WinAnsi"), std::string::npos) << fonts.out;

    const Output images = RunTool("pdfimages -list " + Q(pdf));
    EXPECT_EQ(images.err, "");
    std::istringstream rows(images.out);
    std::string line;
    std::vector<std::string> found;
    while (std::getline(rows, line)) {
        std::istringstream cols(line);
        std::string page, num, type, width, height, color, comp, bpc, enc;
        // The heading has "type" in the third column and the dashed line has too few columns, so
        // only rows of real pictures pass.
        if (cols >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc && type == "image")
            found.push_back(page + " " + width + "x" + height + " " + color + " " + comp + " " + enc);
    }
    // Page, size, colour space, components and encoding, in drawing order. The photo stays a JPEG
    // and the palette picture stays indexed with one component. The unknown picture 999 must not
    // add a fourth row.
    EXPECT_EQ(found, (std::vector<std::string>{"2 40x30 rgb 3 jpeg", "2 4x2 index 1 image", "2 2x2 rgb 3 image"}))
        << images.out;
}

// No items, page breaks alone, and a guide line before a break: none of these has anything to
// print, yet each must give exactly one page.
TEST_F(PdfOracles, EmptyDocumentsAndPagesNeverMakeAPagelessFile)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        int breaks;
        bool guideOnly;
    } cases[] = {{"leer.pdf", 0, false}, {"umbrueche.pdf", 2, false}, {"hilfslinien.pdf", 1, true}};
    for (const Case& c : cases) {
        CPrintDocument doc;
        // The guide is added before the break, so it lies on the first page. It is not printed and
        // must not make that page count as filled.
        if (c.guideOnly) {
            doc.m_clrLine = kNoColor;
            doc.AddLine(0, 0, 100, 100);
        }
        for (int i = 0; i < c.breaks; ++i)
            doc.NewItem()->m_nKind = kItemPageBreak;
        const CString pdf = dir.Path(c.name);
        CString error;
        // TRUE asks for landscape, hence the 842 x 595 below where the document above has 595 x
        // 842.
        ASSERT_TRUE(doc.WritePdfFile(TRUE, pdf, &error)) << c.name;
        ExpectReadable(pdf);
        const Output info = RunTool("pdfinfo " + Q(pdf));
        EXPECT_EQ(InfoField(info.out, "Pages"), "1") << c.name;
        EXPECT_EQ(InfoField(info.out, "Page size"), "842 x 595 pts (A4)") << c.name;
    }
}

TEST_F(PdfOracles, AnUnloadablePictureLeavesTheOldFileAndTellsWhich)
{
    ScratchDir dir;
    const CString broken = dir.Path("kaputt.png");
    const CString pdf = dir.Path("alt.pdf");
    // The file exists and is named like a picture but holds plain text, so it is the decoding that
    // fails and not the opening.
    ASSERT_TRUE(WriteFileBytes(broken, "keine Grafik"));
    ASSERT_TRUE(WriteFileBytes(pdf, "alter Inhalt"));
    CPrintDocument doc;
    doc.AddImage(doc.AddImageFile(broken), 0, 0, 100, 100);
    CString error;
    EXPECT_FALSE(doc.WritePdfFile(FALSE, pdf, &error));
    EXPECT_NE(std::string(error).find("kaputt.png"), std::string::npos) << error.GetString();
    // A failed export must not have touched the target: not even an emptied or half-written file
    // may replace the old content.
    EXPECT_EQ(ReadFileBytes(pdf), "alter Inhalt");
}

}  // namespace
