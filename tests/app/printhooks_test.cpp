// The contacts' portable printouts as print documents: every item lands
// with its kind, place and look, page breaks split the pages, and a photo
// that cannot be read leaves no image behind.
#include <gtest/gtest.h>

#include "app/printhooks.h"
#include "print/printdoc.h"

namespace {

TEST(PrintHooks, MemoItemsBecomeTextsOnA4PagesSplitByBreaks)
{
    // The second item sets only its kind; its rectangle and text keep their defaults, because a
    // page break needs neither.
    std::vector<ContactPrintItem> items(3);
    items[0].rect = RECT{100, 100, 2000, 160};
    // Parentheses and backslash have a special meaning in PDF strings, and \xFC is a single byte
    // above ASCII. All must reach the document unescaped, since the item holds plain text and not
    // output syntax.
    items[0].text = "Erste (Zeile) \\ mit \xFC";
    items[0].bold = TRUE;
    items[0].format = 0x800;
    items[1].kind = ContactPrintItem::kPageBreak;
    items[2].rect = RECT{100, 100, 2000, 160};
    items[2].text = "Zweite";
    items[2].size = 9;
    CPrintDocument doc;
    FillContactPrintout(items, doc);
    // Page coordinates are tenths of a millimetre: A4 upright is 210 by 297 mm, hence 2100 by
    // 2970. The memo items bring no page size of their own, so the filling step sets it.
    EXPECT_EQ(doc.m_rcPage.right, 2100);
    EXPECT_EQ(doc.m_rcPage.bottom, 2970);
    // The break is stored as an item of its own, so three items come out as three items on two
    // pages.
    ASSERT_EQ(doc.GetItemCount(), 3);
    EXPECT_EQ(doc.GetPageCount(), 2);
    const CPrintItem& first = doc.GetItem(0);
    EXPECT_EQ(first.m_nKind, kItemText);
    EXPECT_STREQ(first.m_strText.GetString(), items[0].text.GetString());
    EXPECT_EQ(first.m_rect.top, 100);
    EXPECT_TRUE(first.m_bBold);
    EXPECT_EQ(first.m_nFormat, 0x800u);
    EXPECT_EQ(doc.GetItem(1).m_nKind, kItemPageBreak);
    EXPECT_EQ(doc.GetItem(2).m_nSize, 9);
}

TEST(PrintHooks, CardPrintoutKeepsKindsColoursAndLayout)
{
    CCardPrintout out;
    // Unlike the memo, a card printout brings its page size along; here it is A4 across, and the
    // document must take it over.
    out.pageLayout = RECT{0, 0, 2970, 2100};
    // Every item gets 11 points and bold, but only the frame a pen width, so the later checks can
    // tell that each value came from its own item.
    auto add = [&](int kind, RECT r, const char* text, COLORREF colour) {
        CCardPrintItem item;
        item.kind = kind;
        item.rect = r;
        item.text = text;
        item.points = 11;
        item.bold = 1;
        item.colour = colour;
        item.penWidth = kind == CARD_PRINT_FRAME ? 3 : 0;
        out.items.push_back(item);
    };
    add(CARD_PRINT_TEXT, RECT{10, 20, 500, 80}, "M\xFCller", RGB(200, 0, 0));
    add(CARD_PRINT_LINE, RECT{10, 90, 500, 90}, "", RGB(0, 0, 200));
    add(CARD_PRINT_FRAME, RECT{5, 5, 505, 400}, "", RGB(0, 120, 0));
    // No file exists at this path, so the image can't be loaded. Of the six items added five
    // remain, and those behind the photo move up by one: the page break lands at index 3.
    add(CARD_PRINT_IMAGE, RECT{300, 100, 480, 300}, "/nowhere/foto.jpg", 0);
    add(CARD_PRINT_PAGE_BREAK, RECT{}, "", 0);
    add(CARD_PRINT_TEXT, RECT{10, 20, 500, 80}, "Zweite Seite", 0);
    CPrintDocument doc;
    FillCardPrintout(out, doc);
    EXPECT_EQ(doc.m_rcPage.right, 2970);
    ASSERT_EQ(doc.GetItemCount(), 5) << "the unreadable photo is left out";
    EXPECT_EQ(doc.GetImageCount(), 0);
    EXPECT_EQ(doc.GetPageCount(), 2);
    const int kinds[] = {kItemText, kItemLine, kItemFrame, kItemPageBreak, kItemText};
    // Only the first three items carry a colour worth comparing; the text behind the page break
    // has colour 0 and is checked on its own below.
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 120, 0)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(doc.GetItem(i).m_nKind, kinds[i]) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc.GetItem(i).m_color, colours[i]) << i;
    EXPECT_EQ(doc.GetItem(0).m_nSize, 11);
    EXPECT_TRUE(doc.GetItem(0).m_bBold);
    EXPECT_EQ(doc.GetItem(2).m_nPenWidth, 3);
    EXPECT_EQ(doc.GetItem(4).m_color, 0u) << "a later text is not coloured by an earlier one";
    // The document's current text colour must be back at 0 after filling, so that text added later
    // doesn't inherit a card's colour.
    EXPECT_EQ(doc.m_clrText, 0u);
}

TEST(PrintHooks, MetricsGrowWithSizeAndText)
{
    // Only relations are checked, not exact sizes, so the test doesn't depend on particular font
    // measurements.
    CPrintDocumentMetrics metrics;
    EXPECT_GT(metrics.GetLineHeight(12), metrics.GetLineHeight(8));
    EXPECT_GT(metrics.GetTextWidth("Kerkstraat", 12), metrics.GetTextWidth("Kerk", 12));
    EXPECT_EQ(metrics.GetTextWidth("", 12), 0);
    const CCardPrintMeasure measure = MakeCardPrintMeasure();
    // The measuring hooks are callables that may be empty, so this one is checked before it is
    // called.
    ASSERT_TRUE(measure.lineHeight);
    EXPECT_GT(measure.lineHeight(10), 0);
}

}  // namespace
