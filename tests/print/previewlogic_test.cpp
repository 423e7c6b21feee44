/*
 * Checks the decisions behind the print preview as plain functions, without a window: where the
 * page lies in the control, how far it scrolls, which commands are enabled, and what page captions
 * and PDF files are called. Position results feed one another: the page rectangle gives the
 * height, the height gives the scroll maximum, and that maximum limits scroll bar and wheel
 * positions.
 */
#include "print/previewlogic.h"

#include <gtest/gtest.h>

#include "print/printdoc.h"

namespace {

TEST(PreviewLogic, ZoomShowsThePageAsWideAsTheControl)
{
    const RECT client = {0, 0, 200, 150};
    CPrintDocument portrait;
    RECT page = PreviewPageRect(client, true, 30, &portrait);
    EXPECT_EQ(page.top, -30);
    // The page fills the width of 200, and its height follows from the layout's ratio: 282.86, cut
    // to 282. With 150 visible, 132 remain to scroll.
    EXPECT_EQ(page.bottom - page.top, static_cast<int>(200 * 2970.0 / 2100.0));
    EXPECT_EQ(PreviewScrollMax(page.bottom - page.top, 150), 282 - 150);
    // Without zoom the page is fitted: the scroll position is ignored.
    page = PreviewPageRect(client, false, 30, &portrait);
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.bottom, 150);
    // No document, or an empty layout: A4.
    page = PreviewPageRect(client, true, 0, nullptr);
    EXPECT_EQ(page.bottom, static_cast<int>(200 * 1.4142857142857144));
    // An empty layout has no usable ratio, as its width of 0 cannot be a divisor.
    portrait.m_rcPage = RECT{0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(PreviewPageRatio(&portrait), 297.0 / 210.0);
    EXPECT_EQ(PreviewScrollMax(100, 150), 0);
}

TEST(PreviewLogic, ScrollStepsStopAtBothEnds)
{
    // With a maximum of 40, codes 0 and 1 move by 1, code 3 by 10, codes 4 and 5 take the thumb's
    // position, and code 8 changes nothing.
    struct Case {
        int code, position, thumb, expected;
    } cases[] = {
        {0, 0, 0, 0},
        {0, 5, 0, 4},
        {1, 40, 0, 40},
        {1, 39, 0, 40},
        {2, 4, 0, 0},
        {2, 0, 0, 0},
        {3, 35, 0, 40},
        {3, 20, 0, 30},
        {5, 3, 17, 17},
        {4, 3, 22, 22},
        {8, 3, 9, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewScrollPosition(c.code, c.position, 40, c.thumb), c.expected) << c.code << " " << c.position;
    EXPECT_EQ(PreviewWheelPosition(30, 120, 40), 6);  // away from the user: up 24
    EXPECT_EQ(PreviewWheelPosition(30, -120, 40), 40);
    EXPECT_EQ(PreviewWheelPosition(10, 120, 40), 0);
}

TEST(PreviewLogic, CommandsOfThePreviewPage)
{
    EXPECT_TRUE(PreviewCommandEnabled(kCmdPdfFile, false, false, false));
    EXPECT_FALSE(PreviewCommandEnabled(kCmdPdfFile, true, true, true));
    EXPECT_FALSE(PreviewCommandEnabled(kCmdZoom, true, true, true));
    EXPECT_FALSE(PreviewCommandEnabled(kCmdPdfMail, true, true, false));
    EXPECT_TRUE(PreviewCommandEnabled(kCmdPdfMail, true, true, true));
    EXPECT_FALSE(PreviewCommandEnabled(kCmdLandscape, false, false, true));
    EXPECT_TRUE(PreviewCommandEnabled(kCmdPrint, true, false, false));

    EXPECT_EQ(PreviewStepPage(0, 1, 0), 0);
    EXPECT_EQ(PreviewStepPage(0, 1, 1), 0);
    EXPECT_EQ(PreviewStepPage(2, 3, 1), 2);
    // The last argument 0 steps back and 1 steps forward, each stopping at the ends; other values
    // leave the page as it is.
    EXPECT_EQ(PreviewStepPage(1, 3, 0), 0);
    EXPECT_EQ(PreviewStepPage(1, 3, -1), 1);
    EXPECT_EQ(PreviewPageText("Seite %d von %d", 0, 1), "<h1>Seite 1 von 1");

    EXPECT_EQ(PreviewPdfFileProposal("Kontakte.PDF"), "kontakte");
    EXPECT_EQ(PreviewPdfMailName("Etiketten", "Tabulon3"), "Etiketten.pdf");
    EXPECT_EQ(PreviewPdfMailName("LISTE.PDF", "Tabulon3"), "LISTE.PDF");
    EXPECT_EQ(PreviewPdfMailName("", "Tabulon3"), "Tabulon3.pdf");
    // The ending counts as present only with its dot, in either case of letters.
    EXPECT_EQ(PreviewPdfMailName("pdf", "Tabulon3"), "pdf.pdf");
}

}  // namespace

// The mailed file lies in the program's "tmp" folder whatever the print
// title holds: a title is never a path.
TEST(PreviewLogic, MailNameIsAPlainFileNameOfTheTitle)
{
    // Each forbidden or control character becomes one underscore, so a line end gives two. Dots
    // may stay, since without separators they lead to no other folder. Titles of nothing but dots
    // and blanks, and device names such as CON, fall back to the program name.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Liste 01/2026", "Liste 01_2026.pdf"},
        {"..\\..\\autoexec", ".._.._autoexec.pdf"},
        {"C:\\Windows\\x", "C__Windows_x.pdf"},
        {"M\xFCller: \"Kunden\" <neu>?*|", "M\xFCller_ _Kunden_ _neu____.pdf"},
        {"Zeile\r\nzwei\t", "Zeile__zwei_.pdf"},
        {"..", "Tabulon3.pdf"},
        {" . ", "Tabulon3.pdf"},
        {"CON", "Tabulon3.pdf"},
        {"", "Tabulon3.pdf"},
        {"Kontakte.PDF", "Kontakte.PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewPlainMailName(c.title, "Tabulon3"), c.name) << c.title;
}
