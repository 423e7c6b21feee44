// The PDF reader against outside readers: page counts and sizes as pdfinfo
// gives them, texts as pdftotext gives them, the outline as mutool shows
// it; the same files rewritten by qpdf with object streams or compressed
// streams load as false.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "base/charcodec.h"
#include "fw/osenv.h"
#include "print/manuallayout.h"
#include "print/pdfreader.h"
#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"
#include "tests/print/pdf_test_support.h"

using namespace pdftest;

namespace {

// Answers null to each request, so a CQuickPdf built on it gets no library and no function from
// it. The PDF files made here therefore do not depend on what is installed on the machine.
class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// Returns the standard output only and drops the error output. `status` is left untouched when no
// pipe can be opened, so callers that look at it set it to -1 beforehand.
std::string RunTool(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    // Read to the end before pclose, so that a tool with long output is not blocked by a full
    // pipe.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status)
        *status = rc;
    return out;
}

std::string Q(const CString& path)
{
    return "'" + std::string(fw::NativePath(path)) + "'";
}

// The reader hands out Windows-1252 bytes while the tools print UTF-8, so its texts pass through
// here before a comparison. The byte 80, the euro sign, becomes E2 82 AC.
std::string ToUtf8(const std::string& ansi)
{
    std::string out;
    // Unsigned, because bytes from 80 upwards would be negative where plain char is signed.
    for (unsigned char c : ansi)
        AppendUtf8(out, Cp1252ToWideChar(c));
    return out;
}

// Holds the objects behind the writer of WriteSample and makes sure that the outside readers exist
// before a test uses them.
class PdfReaderOracles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"qpdf", "pdftotext", "pdfinfo", "mutool"}) {
            // Preset to a failure in case RunTool cannot start the shell and leaves it alone.
            int status = -1;
            RunTool(std::string("command -v ") + tool, &status);
            if (status != 0)
                FAIL() << tool << " is missing: tools/deps.sh installs qpdf, poppler-utils and mupdf-tools";
        }
    }

    // Pages of several sizes, texts with the characters PDF escapes and
    // umlauts, lines, frames, fills and a picture, and an outline.
    CString WriteSample(ScratchDir& dir, const char* name)
    {
        NoLibrary* modules = new NoLibrary;
        m_modules.reset(modules);
        m_library.reset(new CQuickPdf(modules));
        CPdfWriter writer(m_library.get());
        writer.NewDocument(595, 842);
        // The parentheses and the backslash need escaping in a PDF string. \x80 is the euro sign,
        // whose Windows-1252 byte differs from its Unicode number, so a plain widening of bytes
        // would show up here.
        const char* lines[] = {"Kapitel (1) \\ Einleitung", "M\xFC"
                                                            "ller \xC4rzte \xD6"
                                                            "ffnung Stra\xDF"
                                                            "e",
                               "Preis 12,50 \x80", "Zeile vier"};
        for (int page = 0; page < 3; ++page) {
            // Bold on the second page only, with sizes 11, 12 and 13, so the pages differ in font
            // as well.
            writer.SelectFont("Arial", page == 1, 11 + page);
            for (int i = 0; i < 4; ++i) {
                // The rows start at 60, 100, 140 and 180 and are 30 high. They do not overlap, and
                // pdftotext can report each as a line of its own.
                RECT r = {50, 60 + 40 * i, 500, 90 + 40 * i};
                writer.DrawText(lines[i], &r, 0x20);
            }
            writer.SetStrokeColor(RGB(0, 0, 255));
            writer.DrawLine(50, 300, 500, 300);
            writer.DrawRect(50, 320, 200, 400);
            writer.FillRect(RGB(220, 220, 220), 250, 320, 400, 400);
            writer.EndPage();
        }
        // Target pages count from 1. The entries are added once all three pages exist and before
        // Finish completes the file.
        writer.AddOutline("Einleitung", 1);
        writer.AddOutline("Gr\xFC\xDF"
                          "e und Kontakte",
                          2);
        writer.AddOutline("Anhang", 3);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
        // function that returns a CString.
        EXPECT_TRUE(writer.Finish());
        const CString path = dir.Path(name);
        EXPECT_TRUE(writer.Save(path));
        return path;
    }

    // Declared before m_library and so destroyed after it, since the library was given a raw
    // pointer to this object.
    std::unique_ptr<NoLibrary> m_modules;
    std::unique_ptr<CQuickPdf> m_library;
};

// Checks two files page by page, one made directly with the writer and one through CPrintDocument.
// The outline is compared for the first only.
TEST_F(PdfReaderOracles, PagesTextsAndOutlineAgreeWithTheOutsideReaders)
{
    ScratchDir dir;
    // A printed document of the program too: portrait with a picture.
    CPrintDocument doc;
    RECT r = {200, 300, 1900, 400};
    doc.AddText("Klammern (a) und \\Pfad", &r, 0x20, 12, FALSE);
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddImage(doc.AddImageFile(PhotoPath().c_str()), 200, 200, 600, 500);
    const CString printed = dir.Path("druck.pdf");
    CString error;
    // TRUE gives landscape pages, so the size comparison also meets a page wider than it is tall.
    ASSERT_TRUE(doc.WritePdfFile(TRUE, printed, &error)) << error.GetString();

    const CString sample = WriteSample(dir, "muster.pdf");
    for (const CString& pdf : {sample, printed}) {
        CPdfReader reader;
        ASSERT_TRUE(reader.LoadFile(pdf)) << reader.GetError();
        // With a page range pdfinfo prints one "Page n size:" line for each page instead of a
        // single "Page size:". 99 is simply beyond the last page.
        const std::string info = RunTool("pdfinfo -f 1 -l 99 " + Q(pdf));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")));
        ASSERT_EQ(reader.GetPageCount(), std::stoi(m[1]));
        // A named object, because the iterator keeps a pointer to the expression and a temporary
        // would be gone after the first step.
        std::regex sizes("Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+)");
        for (auto it = std::sregex_iterator(info.begin(), info.end(), sizes); it != std::sregex_iterator(); ++it) {
            double w = 0, h = 0;
            ASSERT_TRUE(reader.GetPageSize(std::stoi((*it)[1]), w, h));
            EXPECT_NEAR(w, std::stod((*it)[2]), 0.01);
            EXPECT_NEAR(h, std::stod((*it)[3]), 0.01);
        }
        for (int page = 1; page <= reader.GetPageCount(); ++page) {
            std::vector<std::string> texts;
            ASSERT_TRUE(reader.GetPageTexts(page, texts));
            std::string ours;
            for (const std::string& text : texts)
                ours += ToUtf8(text) + "\n";
            // One page per call, so a text that lands on the wrong page cannot hide in the whole
            // document's output.
            std::string theirs = RunTool("pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                         Q(pdf) + " -");
            // pdftotext ends with a form feed and separates blocks by blank lines.
            theirs = std::regex_replace(theirs, std::regex("\f"), "");
            theirs = std::regex_replace(theirs, std::regex("\n\n+"), "\n");
            // After the step above, a page that opens with blank lines still starts with one
            // newline, which our side lacks.
            theirs = std::regex_replace(theirs, std::regex("^\n+"), "");
            // Compares the order as well as the texts. The printed document's second page has only
            // a picture, so both sides are empty there once the form feed is gone.
            EXPECT_EQ(ours, theirs) << "page " << page;
        }
    }

    CPdfReader reader;
    ASSERT_TRUE(reader.LoadFile(sample));
    // mutool: "+\t<page>\t"<title>"" lines, tab-separated.
    const std::string outline = RunTool("mutool show " + Q(sample) + " outline");
    std::vector<std::string> theirs;
    // Covers two forms of mutool's lines: the title followed by "#page=3", or the page number
    // followed by the quoted title. Groups 1 and 2 belong to the first form, 3 and 4 to the
    // second.
    std::regex entry("[|+-]\\s*\"?([^\"\\t]*)\"?\\t#page=(\\d+)|[|+-]\\t(\\d+)\\t\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), entry); it != std::sregex_iterator(); ++it) {
        // Group 1 takes part only in the first form, so it tells which pair to use. Both end up as
        // "Anhang@3".
        if ((*it)[1].matched)
            theirs.push_back((*it)[1].str() + "@" + (*it)[2].str());
        else
            theirs.push_back((*it)[4].str() + "@" + (*it)[3].str());
    }
    std::vector<std::string> ours;
    for (const CPdfOutlineEntry& e : reader.GetOutlines())
        ours.push_back(ToUtf8(std::string(e.title.GetString())) + "@" + std::to_string(e.page));
    EXPECT_EQ(ours, theirs) << outline;
    // Two empty lists would be equal too, for example if mutool's format no longer matched the
    // expression. The count rules that out.
    EXPECT_EQ(ours.size(), 3u);
}

// The manual as the build lays it out: pages as pdfinfo counts them, the
// outline as mutool shows it, one entry per heading of the text.
TEST_F(PdfReaderOracles, ManualPagesAndOutlineMatchTheOracles)
{
    ScratchDir dir;
    const CString pdf = dir.Path("manual_de.pdf");
    CString error;
    ASSERT_TRUE(BuildManualPdf(TABULO_SOURCE_DIR "/res/manual/manual_de.txt", pdf, &error)) << error.GetString();
    CPdfReader reader;
    ASSERT_TRUE(reader.LoadFile(pdf)) << reader.GetError();
    std::smatch m;
    const std::string info = RunTool("pdfinfo " + Q(pdf));
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")));
    EXPECT_EQ(reader.GetPageCount(), std::stoi(m[1]));
    // A lower bound only, so the manual's text can grow or shrink without a change here.
    EXPECT_GT(reader.GetPageCount(), 5);

    const std::string outline = RunTool("mutool show " + Q(pdf) + " outline");
    std::vector<std::string> theirs;
    std::regex entry("[|+-]\\s*\"([^\"]*)\"\\t#page=(\\d+)");
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), entry); it != std::sregex_iterator(); ++it)
        theirs.push_back((*it)[1].str() + "@" + (*it)[2].str());
    std::vector<std::string> ours;
    int lastPage = 0;
    for (const CPdfOutlineEntry& e : reader.GetOutlines()) {
        ours.push_back(ToUtf8(std::string(e.title.GetString())) + "@" + std::to_string(e.page));
        // Equal pages are allowed because several headings can share one. Only a step backwards
        // fails.
        EXPECT_GE(e.page, lastPage) << "entries follow the pages";
        lastPage = e.page;
    }
    EXPECT_EQ(ours, theirs) << outline;
    // front() on an empty vector is undefined, so this has to stop the test.
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front(), "Willkommen@2") << "the title page comes first";
}

// Each case lets qpdf rewrite the same sample. The last one changes neither streams nor object
// layout and must load, which shows that the others are not refused merely because qpdf wrote
// them.
TEST_F(PdfReaderOracles, RewrittenByQpdfOutsideTheSubsetLoadsAsFalse)
{
    ScratchDir dir;
    const CString pdf = WriteSample(dir, "muster.pdf");
    struct Case {
        const char* what;
        const char* options;
        bool loads;
    } cases[] = {
        {"object streams", "--object-streams=generate", false},
        {"compressed streams", "--compress-streams=y --decode-level=generalized", false},
        {"linearised", "--linearize", false},
        {"left as it is", "--object-streams=disable --compress-streams=n --decode-level=none", true},
    };
    for (const Case& c : cases) {
        const CString out = dir.Path("qpdf.pdf");
        int status = -1;
        RunTool("qpdf " + std::string(c.options) + " " + Q(pdf) + " " + Q(out), &status);
        // Without this check a failed qpdf run could pass as a refusal, since a missing output
        // file does not load either.
        ASSERT_EQ(status, 0) << c.what;
        CPdfReader reader;
        EXPECT_EQ(reader.LoadFile(out), c.loads) << c.what << ": " << reader.GetError();
        if (c.loads) {
            // The three pages and three entries of WriteSample must survive the rewriting.
            EXPECT_EQ(reader.GetPageCount(), 3);
            EXPECT_EQ(reader.GetOutlines().size(), 3u);
        }
    }
}

}  // namespace
