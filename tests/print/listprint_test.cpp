#include <gtest/gtest.h>

#include "base/textextent.h"
#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"
#include "tests/print/pdf_test_support.h"
#include "ui/lists/listprint.h"

namespace {

// The PDF writer's own back end (no library loads).
class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// The decoded content of the first page of the document's PDF.
std::string FirstPagePdf(CPrintDocument& doc)
{
    NoLibrary modules;
    CQuickPdf library{&modules};
    CPdfWriter writer{&library};
    if (!doc.WritePdf(writer, FALSE))
        return "<not written>";
    return pdftest::StreamOf(writer.GetOutput(), 5);
}

class ListPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_nListPrintFontSize = 6;
        m_model.m_bMarkup = TRUE;
        m_model.SetColumnCount(2);
        m_model.DefineColumn(0, "Name", kListFormatLeft, 0);
        m_model.DefineColumn(1, "Betrag", kListFormatRight, 0);
        m_options.m_strTitle = "Liste";
        m_options.m_crGroupBack = 0x123456;
        m_options.m_crGroupText = 0x654321;
        m_options.m_crBlue = 0x800000;
    }
    void TearDown() override { g_nListPrintFontSize = 6; }
    void Row(const char* a, const char* b)
    {
        int item = m_model.AddItem(a);
        m_model.SetCellText(item, 1, b);
    }
    std::vector<const CPrintItem*> Items(int kind) const
    {
        std::vector<const CPrintItem*> out;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            if (m_doc.GetItem(i).m_nKind == kind)
                out.push_back(&m_doc.GetItem(i));
        return out;
    }
    const CPrintItem* Text(const char* text) const
    {
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            if (m_doc.GetItem(i).m_nKind == kItemText && m_doc.GetItem(i).m_strText == text)
                return &m_doc.GetItem(i);
        return nullptr;
    }
    CListModel m_model;
    CListPrintOptions m_options;
    CPrintDocument m_doc;
};

TEST_F(ListPrintTest, EmptyListLeavesTheDocumentAlone)
{
    RECT before = m_doc.m_rcPage;
    EXPECT_EQ(PrintList(m_doc, m_model, m_options), 0);
    EXPECT_EQ(m_doc.GetItemCount(), 0);
    EXPECT_EQ(m_doc.m_rcPage.right, before.right);
}

TEST_F(ListPrintTest, PageHeadAndRows)
{
    Row("Meier", "<proz>-30");
    Row("<strike>Kurz", "<b><blue>12,00");
    m_options.m_nMarginLeft = 10;
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    EXPECT_EQ(m_doc.m_rcPage.right, 2100);
    EXPECT_EQ(m_doc.m_rcPage.bottom, 2970);
    EXPECT_TRUE(m_doc.m_bFitTexts);
    EXPECT_EQ(m_doc.m_strFace, "Arial");

    const CPrintItem* title = Text("Liste");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->m_nSize, 14);
    EXPECT_TRUE(title->m_bBold);
    EXPECT_EQ(title->m_rect.left, 100);  // 10 mm margin
    const CPrintItem* page = Text("Seite 1 von 1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_nFormat, kListDtRight | kListDtBottom | kListDtSingleLine);
    EXPECT_EQ(page->m_nSize, 12);
    EXPECT_EQ(page->m_color, 0u);
    ASSERT_TRUE(Text("Name") && Text("Betrag"));
    EXPECT_TRUE(Text("Betrag")->m_bBold);
    EXPECT_EQ(Text("Betrag")->m_nFormat & kListDtRight, kListDtRight);

    std::vector<const CPrintItem*> filled = Items(kItemFilledRect);
    ASSERT_EQ(filled.size(), 2u);  // the title band and the progress bar
    EXPECT_EQ(filled[0]->m_color, 0xE6E6E6u);
    EXPECT_EQ(filled[1]->m_color, 0x5050E0u);
    EXPECT_EQ(Text("-30"), nullptr);  // a bar prints without its number

    const CPrintItem* amount = Text("12,00");
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->m_bBold);
    EXPECT_EQ(amount->m_color, 0x800000u);
    ASSERT_TRUE(Text("Kurz"));
    EXPECT_FALSE(Text("Kurz")->m_bBold);

    // Lines: one separator per row plus the strike-out in the text colour.
    std::vector<const CPrintItem*> lines = Items(kItemLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_color, 0xE6E6E6u);
    EXPECT_EQ(lines[0]->m_nPenWidth, 4);
    EXPECT_EQ(lines[2]->m_color, 0u);
    EXPECT_EQ(lines[2]->m_rect.top, lines[2]->m_rect.bottom);
    EXPECT_GT(lines[2]->m_rect.right, lines[2]->m_rect.left);
    EXPECT_EQ(m_doc.m_clrLine, 0xE6E6E6u);
}

TEST_F(ListPrintTest, RuleRowTakesNoHeight)
{
    Row("a", "1");
    Row("<line>", "");
    Row("b", "2");
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    std::vector<const CPrintItem*> lines = Items(kItemLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[1]->m_rect.top, lines[0]->m_rect.top);
    EXPECT_EQ(lines[2]->m_rect.top, lines[1]->m_rect.top);  // the next row starts where the rule was
    EXPECT_TRUE(Text("a") && Text("b"));
    EXPECT_EQ(Text("<line>"), nullptr);
}

TEST_F(ListPrintTest, GroupRowsAndSumLine)
{
    Row("<group>Kunden", "");
    Row("<subgroup>Bonn", "");
    Row("<tab>Meier", "3");
    CListSumLine sum;
    sum.m_texts = {"Summe", "3"};
    m_options.m_pSumLine = &sum;
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    const CPrintItem* group = Text("Kunden");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->m_bBold);
    EXPECT_EQ(group->m_color, 0x654321u);
    const CPrintItem* sub = Text("Bonn");
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->m_bBold);
    EXPECT_EQ(sub->m_color, 0u);
    std::vector<const CPrintItem*> filled = Items(kItemFilledRect);
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[1]->m_color, 0x123456u);
    EXPECT_EQ(filled[2]->m_color, 0xFFFFFFu);
    EXPECT_EQ(filled[2]->m_rect.right, filled[1]->m_rect.right - 1);
    // Rows: group, sub-heading, Meier, then empty row, rule, sum row.
    EXPECT_EQ(Items(kItemLine).size(), 6u);
    ASSERT_TRUE(Text("Summe"));
    EXPECT_GT(Text("Summe")->m_rect.top, Text("Meier")->m_rect.top);
    EXPECT_GT(Text("Meier")->m_rect.left, Text("Summe")->m_rect.left);  // indented by "<tab>"
}

// A model of plain cells (the user's own data) prints each text as it is:
// no heading, rule, bold, colour or bar from what looks like mark-up, and
// every row takes the height of a row.
TEST_F(ListPrintTest, PlainCellsPrintAsTheyAre)
{
    m_model.m_bMarkup = FALSE;
    const char* const names[] = {"<group>Kunden", "<line>", "<b>fett", "<red><proz>50", "<tab>Meier"};
    for (const char* name : names)
        Row(name, "<b>1");
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    for (const char* name : names) {
        const CPrintItem* text = Text(name);
        ASSERT_TRUE(text) << name;
        EXPECT_FALSE(text->m_bBold) << name;
        EXPECT_EQ(text->m_color, 0u) << name;
    }
    EXPECT_FALSE(Text("Kunden"));
    EXPECT_FALSE(Text("fett"));
    // The grey band of the column titles only; one separator per row.
    EXPECT_EQ(Items(kItemFilledRect).size(), 1u);
    EXPECT_EQ(Items(kItemLine).size(), 5u);
    EXPECT_EQ(Text("<tab>Meier")->m_rect.left, Text("<group>Kunden")->m_rect.left) << "not indented";
}

// Regular cells are measured in the regular face: four columns that fit
// in it (but would not with the bold widths) are not scaled, and the PDF
// shows each value whole. A column that cannot fit is cut visibly.
TEST_F(ListPrintTest, CellsAreMeasuredInTheirOwnFace)
{
    g_nListPrintFontSize = 12;  // no smaller font: the widths must fit as they are
    // A text and a column count that fit in the regular face but not with
    // the bold widths (by the measure in force, screen or tables).
    const char* const candidates[] = {"Geburtstag Musterstra\xDF"
                                      "e",
                                      "Erika Mustermann-Schulze",
                                      "Musterstra\xDF"
                                      "e 12, Geburtstag",
                                      "01.01.1990 Frankfurt am Main",
                                      "Mustermann Geburtstag", "Geburtstag", "Frankfurt am Main"};
    const int padding = MeasureListPrintWidth("Arial", 12, FALSE, "0");
    const int room = 2100 - padding;
    CString cell;
    int columns = 0;
    for (const char* text : candidates) {
        const int regular = MeasureListPrintWidth("Arial", 12, FALSE, text) + 2 * padding;
        const int bold = MeasureListPrintWidth("Arial", 12, TRUE, text) + 2 * padding;
        const int n = room / regular;
        if (n >= 2 && n * bold > room) {
            cell = text;
            columns = n;
            break;
        }
    }
    ASSERT_GT(columns, 0) << "no text fits only in the regular face";
    m_model.SetColumnCount(columns);
    for (int i = 0; i < columns; ++i)
        m_model.DefineColumn(i, "T", kListFormatLeft, 0);
    for (int r = 0; r < 3; ++r) {
        const int item = m_model.AddItem(cell);
        for (int i = 1; i < columns; ++i)
            m_model.SetCellText(item, i, cell);
    }
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    const std::string page = FirstPagePdf(m_doc);
    const std::string whole = "(" + std::string(cell) + ") Tj";
    int count = 0;
    pdftest::Count(page, whole, &count);
    EXPECT_EQ(count, 3 * columns) << page;
    EXPECT_EQ(page.find("...) Tj"), std::string::npos);

    // One cell far too wide: its column is scaled down and the value ends
    // in "..." in the PDF, and the document asks the outputs to fit texts.
    m_model.SetCellText(0, columns - 1, CString('W', 300));
    CPrintDocument cut;
    ASSERT_EQ(PrintList(cut, m_model, m_options), 1);
    EXPECT_TRUE(cut.m_bFitTexts);
    const std::string cutPage = FirstPagePdf(cut);
    EXPECT_NE(cutPage.find("WWW...) Tj"), std::string::npos) << cutPage;
}

TEST_F(ListPrintTest, WideColumnsLowerTheFontThenScale)
{
    CString wide('W', 60);
    Row(wide, wide);
    g_nListPrintFontSize = 8;
    CListPrintOptions options = m_options;
    CListPrintLayout layout;
    layout.m_rcPage = RECT{0, 0, 2100, 2970};
    ComputeListPrintWidths(m_model, options, "Arial", layout);
    EXPECT_EQ(layout.m_nFontSize, 8);
    EXPECT_LE(layout.m_widths[0] + layout.m_widths[1], 2100 - layout.m_nPadding);
    EXPECT_GT(layout.m_widths[0] + layout.m_widths[1], 2100 - layout.m_nPadding - 3);

    g_nListPrintFontSize = 0;  // a broken setting still leaves a font size
    m_model.SetCellText(0, 1, CString('W', 3000));
    ComputeListPrintWidths(m_model, options, "Arial", layout);
    EXPECT_EQ(layout.m_nFontSize, 1);
}

TEST_F(ListPrintTest, PagesBreakWithBlackHeadsAndOwnCounts)
{
    for (int i = 0; i < 150; ++i) {
        CString name;
        name.Format("Name %d", i);
        Row(i % 40 == 39 ? "<group>Gruppe" : (const char*)name, "1");
    }
    ASSERT_EQ(PrintList(m_doc, m_model, m_options), 1);
    const int pages = m_doc.GetPageCount();
    ASSERT_GT(pages, 1);
    CString last;
    last.Format("Seite %d von %d", pages, pages);
    ASSERT_TRUE(Text(last)) << last;
    for (int i = 0; i < m_doc.GetItemCount(); ++i) {
        const CPrintItem& item = m_doc.GetItem(i);
        if (item.m_nKind == kItemText && item.m_strText == "Liste") {
            EXPECT_EQ(item.m_color, 0u);
        }
    }

    CPrintDocument landscape;
    m_options.m_bLandscape = TRUE;
    ASSERT_EQ(PrintList(landscape, m_model, m_options), 1);
    EXPECT_EQ(landscape.m_rcPage.right, 2970);
    const int landscapePages = landscape.GetPageCount();
    EXPECT_GT(landscapePages, pages);  // a shorter page
    last.Format("Seite %d von %d", landscapePages, landscapePages);
    bool found = false;
    for (int i = 0; i < landscape.GetItemCount(); ++i)
        found = found || landscape.GetItem(i).m_strText == last;
    EXPECT_TRUE(found) << last;
    // Every row stays inside the content rectangle.
    for (int i = 0; i < landscape.GetItemCount(); ++i)
        EXPECT_LE(landscape.GetItem(i).m_rect.bottom, 2100);
}

TEST_F(ListPrintTest, CompactRowsWhenTheySaveAPage)
{
    // U 40: row 60, compact row 50, rule 5, title 60. A page of 2000 units
    // has a head of 60 + 3 rows; a row goes on while its bottom stays above
    // 2000: 29 normal rows (head 240) or 35 compact ones (head 210).
    const struct {
        int rows;
        int rowHeight;
        int pages;
    } cases[] = {
        {29, 60, 1},  // fits one normal page
        {30, 58, 1},  // compact fits one page; 58 is the tallest row that keeps it (59: 29 rows)
        {40, 60, 2},  // both need two pages: normal rows stay
        {70, 51, 2},  // two compact pages, also at 51 (35 rows a page); 52 gives 34
    };
    for (const auto& c : cases) {
        m_model.DeleteAllItems();
        for (int i = 0; i < c.rows; ++i)
            Row("x", "1");
        CListPrintLayout layout;
        layout.m_rcContent = RECT{0, 0, 2100, 2000};
        ComputeListPrintHeights(m_model, m_options, 40, 60, layout);
        EXPECT_EQ(layout.m_nRowHeight, c.rowHeight) << c.rows;
        EXPECT_EQ(layout.m_nPageCount, c.pages) << c.rows;
    }
    // A page too small for its head takes one row each, as it is drawn; a
    // zero line height divides nothing.
    CListPrintLayout layout;
    layout.m_rcContent = RECT{0, 0, 2100, 100};
    ComputeListPrintHeights(m_model, m_options, 40, 60, layout);
    EXPECT_EQ(layout.m_nPageCount, 70);
    ComputeListPrintHeights(m_model, m_options, 0, 0, layout);
    EXPECT_EQ(layout.m_nRowHeight, 0);
    EXPECT_EQ(layout.m_nPageCount, 1);
}

// The page head's total is the number of pages printed, for short and long
// lists, with rule rows and a sum line, upright and across: every page says
// "Seite p von N" with its own p and the real N, and no row reaches below
// the content.
TEST_F(ListPrintTest, PageTotalIsThePagesPrinted)
{
    const int counts[] = {1, 35, 36, 37, 120, 500, 2000, 10500};
    for (int rows : counts) {
        for (BOOL landscape : {FALSE, TRUE}) {
            for (bool sumAndRules : {false, true}) {
                SCOPED_TRACE(testing::Message() << rows << " rows, landscape " << landscape << ", rules "
                                                << sumAndRules);
                m_model.DeleteAllItems();
                for (int i = 0; i < rows; ++i) {
                    CString name;
                    name.Format("Name %d", i);
                    Row(sumAndRules && i % 25 == 24 ? "<line>" : (const char*)name, "12,50");
                }
                CListSumLine sum;
                sum.m_texts = {"Summe", "99"};
                m_options.m_pSumLine = sumAndRules ? &sum : nullptr;
                m_options.m_bLandscape = landscape;
                m_options.m_nMarginTop = sumAndRules ? 15 : 0;
                CPrintDocument doc;
                ASSERT_EQ(PrintList(doc, m_model, m_options), 1);
                const int pages = doc.GetPageCount();
                std::vector<CString> heads;
                const int bottom = (landscape ? 2100 : 2970);
                for (int i = 0; i < doc.GetItemCount(); ++i) {
                    const CPrintItem& item = doc.GetItem(i);
                    if (item.m_nKind == kItemText && item.m_strText.Left(6) == "Seite ")
                        heads.push_back(item.m_strText);
                    EXPECT_LE(item.m_rect.bottom, bottom);
                }
                ASSERT_EQ(static_cast<int>(heads.size()), pages);
                for (int p = 0; p < pages; ++p) {
                    CString expected;
                    expected.Format("Seite %d von %d", p + 1, pages);
                    EXPECT_EQ(heads[static_cast<size_t>(p)], expected);
                }
                // The last page holds a row, not only its head.
                const int last = doc.GetPageStart(pages - 1);
                int texts = 0;
                for (int i = last; i < doc.GetItemCount(); ++i)
                    texts += doc.GetItem(i).m_nKind == kItemText;
                EXPECT_GT(texts, 4);
            }
        }
    }
    m_options.m_pSumLine = nullptr;
}

}  // namespace
