// The report text view's printout: cells become texts and rules, rows that
// pass the printable bottom start a new page.
#include "print/reportviewprint.h"

#include <gtest/gtest.h>

#include "print/printdoc.h"

namespace {

// Sends 202 tab-separated lines through PrintReportView into an upright and a lying document and
// reads back their items, colours and page counts.
TEST(ReportPrint, CellsBecomeTextsRulesAndPages)
{
    CStringArray lines;
    lines.Add("<h1><blue>Tabulon\t<b>3");
    lines.Add("<dotted>");
    for (int i = 0; i < 200; ++i)
        lines.Add("Zeile\t\t1");
    CReportViewContent content;
    content.lines = &lines;
    content.alignments = {0, 0, 2};
    CPrintDocument doc;
    EXPECT_EQ(PrintReportView(content, doc, FALSE, 20, 15, 20, 15), 1);
    EXPECT_EQ(doc.m_rcPage.right, 2100);
    EXPECT_GT(doc.GetPageCount(), 1);
    int texts = 0, lines_ = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPrintItem& item = doc.GetItem(i);
        if (item.m_nKind == kItemText) {
            ++texts;
            // Coordinates are tenths of a millimetre: side margins of 20 on a width of 2100 leave
            // 200 to 1900, and 15 at top and bottom leaves 150 to 2820.
            EXPECT_GE(item.m_rect.left, 200);
            EXPECT_LE(item.m_rect.right, 1900);
            EXPECT_GE(item.m_rect.top, 150);
            EXPECT_LE(item.m_rect.bottom, 2970 - 150);
        } else if (item.m_nKind == kItemLine) {
            ++lines_;
            EXPECT_EQ(item.m_color, RGB(70, 70, 70));
        }
    }
    // The heading gives two texts, "Tabulon" and "3"; each of the 200 rows gives two, as its empty
    // middle cell yields none. The one line comes from <dotted>.
    EXPECT_EQ(texts, 2 + 400);
    EXPECT_EQ(lines_, 1);
    const CPrintItem& title = doc.GetItem(0);
    EXPECT_EQ(title.m_strText, CString("Tabulon"));
    EXPECT_EQ(title.m_nSize, 12);
    EXPECT_EQ(title.m_color, RGB(0, 51, 153));
    EXPECT_TRUE(doc.GetItem(1).m_bBold);
    EXPECT_EQ(doc.GetItem(1).m_color, RGB(30, 30, 30));

    CPrintDocument landscape;
    PrintReportView(content, landscape, TRUE, 10, 10, 10, 10);
    EXPECT_EQ(landscape.m_rcPage.right, 2970);
    // The lying page is lower, 2100 - 200 = 1900 against 2970 - 300 = 2670, so the same rows need
    // more pages despite the smaller margins.
    EXPECT_GT(landscape.GetPageCount(), doc.GetPageCount());
}

}  // namespace
