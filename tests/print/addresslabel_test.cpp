/*
 * Draws labels, envelopes and label sheets into a CPrintDocument and reads its item list back, so
 * the layout is checked without a printer. The drawing functions append items in printing order.
 * The tests compare either the text dump made by Items or single fields of an item. Coordinates
 * are tenths of a millimetre, with an A4 page of 2100 x 2970, while font sizes are points. Cases
 * start with a fresh document, because drawing adds to what is already there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/addresslabel.h"
#include "print/druckmedium.h"
#include "print/kix.h"
#include "print/printdoc.h"

namespace {

// Items as "T face size l t r b |text|", "L ...", "F ...", "P" per line.
std::string Items(const CPrintDocument& doc, int from = 0)
{
    // The result is compared as one string, so a wrong order or a surplus item fails a test just
    // as a wrong coordinate does.
    std::string out;
    for (int i = from; i < doc.GetItemCount(); ++i) {
        const CPrintItem& item = doc.GetItem(i);
        const RECT& r = item.m_rect;
        const std::string box = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                                std::to_string(r.right) + " " + std::to_string(r.bottom);
        switch (item.m_nKind) {
        case kItemText:
            out += "T " + std::string(item.m_strFace) + " " + std::to_string(item.m_nSize) + " " + box + " |" +
                   std::string(item.m_strText) + "|\n";
            break;
        case kItemLine: out += "L " + box + "\n"; break;
        case kItemFrame: out += "F " + box + "\n"; break;
        case kItemPageBreak: out += "P\n"; break;
        // Kinds without a letter of their own, filled rectangles among them, show up as "?"
        // instead of being skipped, so an unexpected item can't go unnoticed.
        default: out += "?\n";
        }
    }
    return out;
}

// One label of a 3 x 8 sheet with 5 mm margins at top and bottom: 2100 / 3 = 700 wide, and (2970 -
// 100) / 8 = 358.75, cut to 358 high.
const RECT kCell = {0, 0, 700, 358};

// A marker counts only as the last line, where trailing line ends don't matter. It is then cut
// from the address even if its bracket is missing or its code is empty; in those two cases no code
// is drawn. The line end before the marker stays in the text item, but without a marker trailing
// line ends are dropped.
TEST(LabelText, AddressAndKixBlock)
{
    // The code's top is the inner margin of 40, plus 20, plus one step for each address line. At
    // 10 pt the step is 49, so two lines give 40 + 20 + 98 = 158 and no line gives 60. At 14 pt
    // the step is 68, which gives 196.
    struct Case {
        const char* text;
        int size;
        const char* items;
    } cases[] = {
        {"Firma\nKerkstraat 12a\n", 10, "T Arial 10 40 40 660 318 |Firma\nKerkstraat 12a|\n"},
        {"A\nB\n[KIXCODE:1234AB12XA]", 10,
         "T Arial 10 40 40 660 318 |A\nB\n|\nT KIX Barcode 10 40 158 502 210 |1234AB12XA|\n"},
        // Any address size: the code keeps 10 pt; lines still step by size.
        {"A\nB\n[KIXCODE:1234AB]\r\n", 14,
         "T Arial 14 40 40 660 318 |A\nB\n|\nT KIX Barcode 10 40 196 317 248 |1234AB|\n"},
        {"A\n[KIXCODE:1234AB", 10, "T Arial 10 40 40 660 318 |A\n|\n"},
        {"A\n[KIXCODE:]", 10, "T Arial 10 40 40 660 318 |A\n|\n"},
        {"[KIXCODE:1234AB]", 10, "T KIX Barcode 10 40 60 317 112 |1234AB|\n"},
        // A marker that is not the last line is text and cuts nothing.
        {"[KIXCODE:9999ZZ] Firma\nKerkstraat", 10, "T Arial 10 40 40 660 318 |[KIXCODE:9999ZZ] Firma\nKerkstraat|\n"},
        {"A\n[KIXCODE:X] B\nC", 10, "T Arial 10 40 40 660 318 |A\n[KIXCODE:X] B\nC|\n"},
        {"", 10, ""},
        {"\r\n", 10, ""},
    };
    for (const Case& c : cases) {
        CPrintDocument doc;
        // The flag before the cell insets the text by 40 on each side, so 700 x 358 becomes 40 40
        // 660 318. The result is 1 even for an empty text that adds no item.
        EXPECT_EQ(1, DrawLabelText(&doc, c.text, "Arial", c.size, "", 7, true, kCell));
        EXPECT_EQ(c.items, Items(doc)) << c.text;
    }
}

// The code gets its own rectangle, drawn unclipped, inside the label's
// inner margins: one that would run past them moves up, or left.
TEST(LabelText, TheKixCodeStaysInsideTheInnerMargins)
{
    // Four lines put the code at 60 + 4 * 49 = 256, which still fits. Five would give 305 to 357,
    // past the inner bottom of 318, so the top becomes 318 - 52 = 266. In the narrow label the
    // inner right edge is 500, and 40 + 462 = 502 is too far, so the left becomes 500 - 462 = 38.
    const struct {
        const char* what;
        const char* text;
        const char* sender;
        RECT cell;
        RECT code;
    } cases[] = {
        {"room below", "A\nB\nC\nD\n[KIXCODE:1234AB12XA]", "", kCell, {40, 256, 502, 308}},
        {"five lines", "A\nB\nC\nD\nE\n[KIXCODE:1234AB12XA]", "", kCell, {40, 266, 502, 318}},
        {"five lines and a sender", "A\nB\nC\nD\nE\n[KIXCODE:1234AB12XA]", "Absender", kCell, {40, 266, 502, 318}},
        {"narrow label", "A\n[KIXCODE:1234AB12XA]", "", {0, 0, 540, 358}, {38, 109, 500, 161}},
    };
    for (const auto& c : cases) {
        CPrintDocument doc;
        DrawLabelText(&doc, c.text, "Arial", 10, c.sender, 7, true, c.cell);
        // The code is appended after the sender and the address, so it is the last item whether or
        // not a sender was drawn.
        const CPrintItem& code = doc.GetItem(doc.GetItemCount() - 1);
        // Stops here if the last item is not a code, since the positions below would then belong
        // to the address.
        ASSERT_TRUE(IsKixFace(code.m_strFace)) << c.what;
        EXPECT_EQ(c.code.left, code.m_rect.left) << c.what;
        EXPECT_EQ(c.code.top, code.m_rect.top) << c.what;
        EXPECT_EQ(c.code.right, code.m_rect.right) << c.what;
        EXPECT_EQ(c.code.bottom, code.m_rect.bottom) << c.what;
        // 0x900 is DT_NOPREFIX (0x800) with DT_NOCLIP (0x100).
        EXPECT_EQ(0x900u, code.m_nFormat) << c.what << ": no prefix, no clipping";
    }
    // Each character takes four bars: 10 * 4 * 1.154 mm = 46.16 mm, rounded to 462. Six characters
    // give 277, which is why "1234AB" reaches from 40 to 317 in the other tests.
    const SIZE extent = GetKixCodeExtent("1234AB12XA", 10);
    EXPECT_EQ(462, extent.cx) << "40 bars of 1.154 mm";
    EXPECT_EQ(52, extent.cy) << "the face's ascent, 5.1 mm";
    EXPECT_EQ(0, GetKixCodeExtent("", 10).cx);
}

TEST(LabelText, SenderLineAboveTheAddress)
{
    CPrintDocument doc;
    SIZE line;
    // The height of the sender line comes from the font's metrics, so it is measured here and the
    // expected positions are built from it.
    doc.GetAverageCharSize(&line, 7);
    DrawLabelText(&doc, "Firma", "Verdana", 10, "M. Muster, Weg 1, 12345 Stadt", 7, false, kCell);
    // The rule lies 5 below the sender's line and ends 50 before the right edge of the cell. The
    // address starts 20 below the rule.
    const int y = line.cy + 5;
    EXPECT_EQ("T Verdana 7 0 0 700 358 |M. Muster, Weg 1, 12345 Stadt|\nL 0 " + std::to_string(y) + " 650 " +
                  std::to_string(y) + "\nT Verdana 10 0 " + std::to_string(y + 20) + " 700 358 |Firma|\n",
              Items(doc));
    // 0x820 is DT_NOPREFIX (0x800) with DT_SINGLELINE (0x20), so an "&" in a sender prints as it
    // is and the sender stays on one line.
    EXPECT_EQ(0x820u, doc.GetItem(0).m_nFormat);
    EXPECT_EQ(0x505050u, doc.GetItem(1).m_color);

    // A sender size of 0 drops the sender together with its rule, and the address moves back to
    // the top of the cell.
    CPrintDocument none;
    DrawLabelText(&none, "Firma", "Arial", 10, "M. Muster", 0, false, kCell);
    EXPECT_EQ("T Arial 10 0 0 700 358 |Firma|\n", Items(none));
}

// Here the code arrives as a separate argument, so a marker in the text prints as text even on the
// last line. With a code given, the address gets the closing line end and the code the same place,
// 158, as in the marker form.
TEST(LabelText, StructuredAddressNeverReadsMarkers)
{
    CPrintDocument doc;
    DrawLabelAddress(&doc, MakeLabelAddress("Firma\n[KIXCODE:9999ZZ]", ""), "Arial", 10, "", 7, true, kCell);
    EXPECT_EQ("T Arial 10 40 40 660 318 |Firma\n[KIXCODE:9999ZZ]|\n", Items(doc));
    CPrintDocument kix;
    DrawLabelAddress(&kix, MakeLabelAddress("A\nB", "1234AB"), "Arial", 10, "", 7, true, kCell);
    EXPECT_EQ("T Arial 10 40 40 660 318 |A\nB\n|\nT KIX Barcode 10 40 158 317 210 |1234AB|\n", Items(kix));
}

TEST(Envelope, BothFeeds)
{
    // The sender text stays set while its flag is off, which shows that the flag alone decides
    // whether it prints.
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kEnvelope);
    medium.m_bPrintSender = FALSE;
    medium.m_strSender = "kept, not printed";
    // Both feeds keep the envelope at 2200 x 1100 and the address box at 800 x 450; only their
    // place on the page differs. The frame may begin left of the page, at -50.
    struct Case {
        bool normal;
        const char* items;
    } cases[] = {
        // DIN lang 220 x 110, box 120, 50, 80, 45.
        {true, "F -50 10 2150 1110\nT Arial 10 1150 500 1950 950 |Herrn\nJan|\n"},
        {false, "F 760 500 2960 1600\nT Arial 10 1970 1000 2770 1450 |Herrn\nJan|\n"},
    };
    for (const Case& c : cases) {
        CPrintDocument doc;
        DrawEnvelopeText(&doc, "Herrn\nJan", medium, c.normal);
        EXPECT_EQ(c.items, Items(doc)) << c.normal;
        EXPECT_EQ(kNoColor, doc.GetItem(0).m_color);
    }
    medium.m_bPrintSender = TRUE;
    CPrintDocument doc;
    DrawEnvelopeText(&doc, "Jan", medium, true);
    // With the sender switched on, it follows the frame as item 1, ahead of the address.
    EXPECT_EQ("kept, not printed", std::string(doc.GetItem(1).m_strText));
}

TEST(SheetLabels, StartPositionCountsAndPages)
{
    CDruckMedium medium;  // 3 x 8, margins 0, 5, 0, 5
    // Positions count from 0 along the rows: 22 is row 7, column 1, as 7 * 3 + 1 = 22. After 23
    // the next label opens a new page at 0,0. A start outside 0 to 23 counts as 0.
    struct Case {
        int start, count;
        const char* cells;  // "page:row,column" of each label
    } cases[] = {
        {22, 4, "0:7,1 0:7,2 1:0,0 1:0,1 "},
        {0, 2, "0:0,0 0:0,1 "},
        {24, 1, "0:0,0 "},  // outside the sheet: from the first label
        {-3, 1, "0:0,0 "},
        {23, 26, nullptr},
    };
    for (const Case& c : cases) {
        CPrintDocument doc;
        std::vector<RECT> cells;
        // The callback gets a running index that does not restart on a new page, and a cell in
        // page coordinates. It adds its rectangle to the same document, so page breaks and
        // outlines must already be in place when it is called.
        ASSERT_TRUE(DrawSheetLabels(&doc, medium, c.start, c.count, [&](int index, const RECT& cell) {
            EXPECT_EQ(static_cast<int>(cells.size()), index);
            cells.push_back(cell);
            doc.AddFilledRect(0, cell.left, cell.top, cell.right, cell.bottom);
        }));
        ASSERT_EQ(static_cast<size_t>(c.count), cells.size());
        // Each label: its cell of 700 x 358 from (0, 50); each page starts
        // with the sheet's outline of 11 lines.
        std::string where;
        // Rebuilds page, row and column from the items alone: a page break raises the page, and
        // the division by the cell size gives row and column.
        int page = 0, lines = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPrintItem& item = doc.GetItem(i);
            if (item.m_nKind == kItemPageBreak) {
                EXPECT_EQ(11, lines);
                ++page;
                lines = 0;
            } else if (item.m_nKind == kItemLine) {
                ++lines;
            } else if (item.m_nKind == kItemFilledRect) {
                const RECT& r = item.m_rect;
                EXPECT_EQ(0, r.left % 700);
                EXPECT_EQ(700, r.right - r.left);
                EXPECT_EQ(358, r.bottom - r.top);
                EXPECT_EQ(0, (r.top - 50) % 358);
                where += std::to_string(page) + ":" + std::to_string((r.top - 50) / 358) + "," +
                         std::to_string(r.left / 700) + " ";
            }
        }
        if (c.cells) EXPECT_EQ(c.cells, where) << c.start;
        else EXPECT_EQ(3, doc.GetPageCount());  // 1 + 24 + 1 labels
    }
    // A layout without columns has no cell width, so the call must fail before it adds anything,
    // even an outline.
    medium.m_nLayout[CDruckMedium::layoutColumns] = 0;
    CPrintDocument doc;
    EXPECT_FALSE(DrawSheetLabels(&doc, medium, 0, 1, [](int, const RECT&) {}));
    EXPECT_EQ(0, doc.GetItemCount());
}

TEST(SheetLabels, CellsOfEveryStandardSheetAreTheLabelsOnThePage)
{
    // Margins of a chosen sheet, then each label cell as printing lays it out.
    for (const auto& c : {std::vector<int>{2, 4, 26, 8}, std::vector<int>{3, 17, 0, 4}}) {
        CDruckMedium medium;
        medium.m_nLayout[CDruckMedium::layoutColumns] = c[0];
        medium.m_nLayout[CDruckMedium::layoutRows] = c[1];
        medium.m_nLayout[CDruckMedium::layoutLeft] = medium.m_nLayout[CDruckMedium::layoutRight] = c[2];
        medium.m_nLayout[CDruckMedium::layoutTop] = medium.m_nLayout[CDruckMedium::layoutBottom] = c[3];
        CPrintDocument doc;
        RECT last = {};
        DrawSheetLabels(&doc, medium, 0, c[0] * c[1], [&](int, const RECT& cell) { last = cell; });
        // Integer division leaves the remainder at the far edge. For 2 x 4 with margins 26 and 8,
        // the height is (2970 - 160) / 4 = 702, so the last label ends at 80 + 4 * 702 = 2888,
        // just short of the limit of 2890.
        const int cw = (2100 - 20 * c[2]) / c[0], ch = (2970 - 20 * c[3]) / c[1];
        EXPECT_EQ(c[2] * 10 + c[0] * cw, last.right);
        EXPECT_EQ(c[3] * 10 + c[1] * ch, last.bottom);
        EXPECT_LE(last.right, 2100 - c[2] * 10);
        EXPECT_LE(last.bottom, 2970 - c[3] * 10);
        EXPECT_EQ(1, doc.GetPageCount());
    }
}

TEST(DymoLabel, PrintableArea)
{
    // The three types share the left and top edge; types 1 and 2 differ only in height.
    struct Case {
        int type;
        RECT rect;
    } cases[] = {{1, {60, 50, 830, 230}}, {2, {60, 50, 830, 310}}, {3, {60, 50, 950, 490}}};
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(CDruckMedium::kDymo);
        medium.SetDymoType(c.type);
        const RECT r = GetDymoLabelRect(medium);
        EXPECT_EQ(c.rect.left, r.left);
        EXPECT_EQ(c.rect.top, r.top);
        EXPECT_EQ(c.rect.right, r.right) << c.type;
        EXPECT_EQ(c.rect.bottom, r.bottom) << c.type;
    }
}

}  // namespace
