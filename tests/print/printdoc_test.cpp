/*
 * Checks the print document by building small ones in memory and reading back items, page starts,
 * measured text, wrapped lines, scale and target rectangle. Most tests own a local CPrintDocument
 * and are independent. The last one works on the global portrait and landscape documents, so it
 * first dirties some of their state and then expects one reset call to clear it. Image ids are
 * also shared, since their counter runs on from one document to the next.
 */
#include "print/printdoc.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A page break is itself an item, so a page starts at the index after its break. The items here
// are line, break, line, line, break at 0 to 4, giving page starts 0, 2 and 5.
TEST(PrintDocument, PagesAreSplitByBreaks)
{
    CPrintDocument doc;
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(doc.GetPageStart(0), 0);
    EXPECT_EQ(doc.GetPageStart(1), 0);

    doc.AddLine(0, 0, 10, 10);
    doc.NewItem()->m_nKind = kItemPageBreak;
    doc.AddLine(0, 0, 20, 20);
    doc.AddLine(0, 0, 30, 30);
    doc.NewItem()->m_nKind = kItemPageBreak;  // a break at the end leaves an empty last page

    EXPECT_EQ(doc.GetPageCount(), 3);
    // Page numbers out of range are clamped: a negative one gives the first item, one past the end
    // gives the item count. A loop from one page start to the next therefore ends properly on the
    // last page.
    EXPECT_EQ(doc.GetPageStart(-1), 0);
    EXPECT_EQ(doc.GetPageStart(1), 2);
    EXPECT_EQ(doc.GetPageStart(2), 5);
    EXPECT_EQ(doc.GetPageStart(7), doc.GetItemCount());
}

TEST(PrintDocument, NewItemsTakeTheDocumentsColoursPenAndFace)
{
    CPrintDocument doc;
    doc.m_clrLine = RGB(1, 2, 3);
    doc.m_clrText = RGB(4, 5, 6);
    doc.m_nPenWidth = 3;
    doc.SetFontFace("Courier New");
    doc.AddLine(1, 2, 3, 4);
    doc.AddFilledRect(RGB(9, 9, 9), 10, 20, 30, 40);
    RECT rc = {5, 6, 7, 8};
    doc.AddText("eins\r\nzwei", &rc, 0x10, 12, TRUE);
    // Empty text adds no item, which is why four Add calls leave three items.
    doc.AddText("", &rc, 0, 12, FALSE);

    ASSERT_EQ(doc.GetItemCount(), 3);
    const CPrintItem& line = doc.GetItem(0);
    EXPECT_EQ(line.m_nKind, kItemLine);
    EXPECT_EQ(line.m_rect.right, 3);
    EXPECT_EQ(line.m_color, RGB(1, 2, 3));
    EXPECT_EQ(line.m_nPenWidth, 3);
    const CPrintItem& fill = doc.GetItem(1);
    EXPECT_EQ(fill.m_nKind, kItemFilledRect);
    EXPECT_EQ(fill.m_color, RGB(9, 9, 9));
    // The fill brings its own colour but still takes the document's pen width.
    EXPECT_EQ(fill.m_nPenWidth, 3);
    const CPrintItem& text = doc.GetItem(2);
    EXPECT_EQ(text.m_nKind, kItemText);
    // The carriage return is dropped on adding, so stored text separates lines with a line feed
    // only.
    EXPECT_STREQ(text.m_strText, "eins\nzwei");
    EXPECT_STREQ(text.m_strFace, "Courier New");
    EXPECT_EQ(text.m_color, RGB(4, 5, 6));
    EXPECT_EQ(text.m_nSize, 12);
    EXPECT_TRUE(text.m_bBold);
    EXPECT_EQ(text.m_nFormat, 0x10u);
}

TEST(PrintDocument, ResetRestoresDefaults)
{
    CPrintDocument doc;
    doc.AddLine(0, 0, 1, 1);
    // Each field is moved off its default first, otherwise a Reset that skipped it would still
    // pass.
    doc.m_rcPage = RECT{0, 0, 10, 10};
    doc.m_clrBackground = 0;
    doc.m_bFitTexts = TRUE;
    doc.SetFontFace("Tahoma");
    doc.Reset();
    EXPECT_EQ(doc.GetItemCount(), 0);
    EXPECT_EQ(doc.m_rcPage.right, 2100);
    EXPECT_EQ(doc.m_rcPage.bottom, 2970);
    EXPECT_EQ(doc.m_clrBackground, 0xFFFFFFu);
    EXPECT_FALSE(doc.m_bFitTexts);
    EXPECT_STREQ(doc.m_strFace, "Arial");
    EXPECT_EQ(doc.GetScale(), 1.0);
}

TEST(PrintDocument, MeasureTextUsesHelveticaBoldWidths)
{
    // Widths are thousandths of the font size, turned from points into tenths of a millimetre and
    // cut off. "ABC" at 12 is 3 * 722 = 2166, so 25.992 points, or 91.69, giving 91. With several
    // lines the widest counts: "BB" at 10 gives 50. Empty text has no width but keeps the height
    // of one line.
    struct Case {
        const char* text;
        int size;
        int width;
        int height;
    } cases[] = {
        {"ABC", 12, 91, 49},
        {"A\nBB", 10, 50, 84},
        {"A\r\nBB", 10, 50, 84},
        {"", 10, 0, 42},
        {"\xE4", 10, 19, 42},  // WinAnsi: 556
        {"\x01", 10, 17, 42},  // a control byte: 500
    };
    for (const Case& c : cases) {
        // A left edge other than 0 shows that right is set to left plus width, not to the bare
        // width.
        RECT rc = {100, 0, 0, 0};
        EXPECT_EQ(CPrintDocument::MeasureText(c.text, &rc, c.size), c.height) << c.text;
        EXPECT_EQ(rc.right, 100 + c.width) << c.text;
    }
}

TEST(PrintDocument, FitToRectKeepsTheAspectAndAligns)
{
    // The smaller ratio of target to page sets the scale. A 2100 x 2970 page in a 1000 square
    // becomes 707 wide and leaves 293 spare: alignment 5 puts 146 of it on the left, 2 puts it all
    // there, 0 none. For the wide page, 8 moves the spare space to the top. A page without extent
    // leaves the target as given, so nothing is divided by zero.
    struct Case {
        RECT page;
        UINT align;
        RECT target;
        RECT expected;
    } cases[] = {
        {{0, 0, 2100, 2970}, 5, {0, 0, 1000, 1000}, {146, 0, 853, 1000}},
        {{0, 0, 2100, 2970}, 2, {0, 0, 1000, 1000}, {293, 0, 1000, 1000}},
        {{0, 0, 2100, 2970}, 0, {0, 0, 1000, 1000}, {0, 0, 707, 1000}},
        {{0, 0, 2970, 2100}, 5, {0, 0, 1000, 1000}, {0, 146, 1000, 853}},
        {{0, 0, 2970, 2100}, 8, {0, 0, 1000, 1000}, {0, 293, 1000, 1000}},
        {{0, 0, 1000, 1000}, 5, {10, 20, 510, 520}, {10, 20, 510, 520}},
        {{0, 0, 0, 0}, 5, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        CPrintDocument doc;
        doc.m_rcPage = c.page;
        doc.FitToRect(c.align, c.target.left, c.target.top, c.target.right, c.target.bottom);
        const RECT& r = doc.GetTargetRect();
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // An untouched document has the default 2100 x 2970 page, whose height is the tighter side.
    CPrintDocument doc;
    doc.FitToRect(5, 0, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(doc.GetScale(), 1000.0 / 2970);
}

TEST(PrintDocument, WrapTextBreaksAtBlanksAndLineFeeds)
{
    CPrintDocument doc;
    CStringArray lines;
    SIZE a;
    doc.GetAverageCharSize(&a, 12);
    ASSERT_GT(a.cx, 0);

    EXPECT_EQ(doc.WrapText("", lines, 1000), 0);
    EXPECT_EQ(doc.WrapText("eins zwei drei", lines, 100000), 1);
    EXPECT_STREQ(lines[0], "eins zwei drei");

    EXPECT_EQ(doc.WrapText("eins\nzwei", lines, 100000), 2);
    // The array still held the previous result, so each call must overwrite it from index 0 rather
    // than append.
    EXPECT_STREQ(lines[0], "eins");
    EXPECT_STREQ(lines[1], "zwei");

    // Narrow: every word on its own line, none lost, and no empty line
    // before a word too long for the width.
    EXPECT_EQ(doc.WrapText("Donaudampfschiff eins\nLangesWortHier zwei", lines, 10), 4);
    EXPECT_STREQ(lines[0], "Donaudampfschiff");
    EXPECT_STREQ(lines[1], "eins");
    EXPECT_STREQ(lines[2], "LangesWortHier");
    EXPECT_STREQ(lines[3], "zwei");
}

TEST(PrintDocument, ImagesAreOnePerFileIgnoringCase)
{
    char path[] = "printdoc_image.bmp";
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fputs("BM", f);
    fclose(f);

    CPrintDocument doc;
    // An id of 0 means the file was not found. Valid ids are above 0.
    EXPECT_EQ(doc.AddImageFile("missing.bmp"), 0);
    int id = doc.AddImageFile(path);
    EXPECT_GT(id, 0);
    EXPECT_EQ(doc.AddImageFile(path), id);
#ifdef _WIN32
    // The same file under another case (the native file system tells them apart).
    EXPECT_EQ(doc.AddImageFile("PRINTDOC_IMAGE.BMP"), id);
#endif
    EXPECT_EQ(doc.GetImageCount(), 1);
    EXPECT_STREQ(doc.FindImage(id)->m_strFileName, path);
    // An unknown id still yields an entry that can be dereferenced, with an empty file name, so
    // callers test the name and not the pointer.
    EXPECT_TRUE(doc.FindImage(id + 1000)->m_strFileName.IsEmpty());

    // Ids keep counting across documents and resets.
    CPrintDocument other;
    int next = other.AddImageFile(path);
    EXPECT_GT(next, id);
    remove(path);
}

TEST(PrintDocument, ResetPrintDocumentsSetsBothLayouts)
{
    g_LandscapeAvailable = g_LandscapeShown = true;
    g_PreviewFrameColor = 0xFFFFFF;
    g_PrintTitle = "Liste";
    g_PrintDocPortrait.AddLine(0, 0, 1, 1);
    ResetPrintDocuments();
    EXPECT_EQ(g_PrintDocPortrait.GetItemCount(), 0);
    EXPECT_EQ(g_PrintDocPortrait.m_rcPage.right, 2100);
    EXPECT_EQ(g_PrintDocPortrait.m_rcPage.bottom, 2970);
    // The landscape document has the same page with its sides swapped.
    EXPECT_EQ(g_PrintDocLandscape.m_rcPage.right, 2970);
    EXPECT_EQ(g_PrintDocLandscape.m_rcPage.bottom, 2100);
    EXPECT_FALSE(g_LandscapeAvailable);
    EXPECT_FALSE(g_LandscapeShown);
    EXPECT_EQ(g_PreviewFrameColor, 0xA0A0A0u);
    EXPECT_TRUE(g_PrintTitle.IsEmpty());
}

}  // namespace
