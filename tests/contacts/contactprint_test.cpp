// The memo and card printouts as items: the printable rectangle, wrapping
// at blanks, the two columns of the card and the page breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contacts/contactprint.h"

namespace {

// Every character 10 wide, lines 50 high.
class FixedMetrics : public IContactPrintMetrics {
public:
    // The font size is ignored in both methods, so expected positions follow from counting
    // characters and lines alone.
    int GetLineHeight(int) override { return 50; }
    int GetTextWidth(const CString& text, int) override { return 10 * text.GetLength(); }
};

// A page break gets a marker text of its own, which makes its place among the lines as easy to
// compare as the lines themselves.
std::vector<std::string> Texts(const std::vector<ContactPrintItem>& items)
{
    std::vector<std::string> texts;
    for (const ContactPrintItem& item : items)
        texts.push_back(item.kind == ContactPrintItem::kPageBreak ? "<break>" : std::string(item.text));
    return texts;
}

TEST(ContactPrint, TheRectangleComesFromTheMarginsOrIsTheWholePage)
{
    const int none[4] = {0, 0, 0, 0};
    // Margins are millimetres in the order left, top, right, bottom, and the page counts tenths of
    // them. A right margin of 10 gives 2100 - 100 = 2000, a bottom margin of 25 gives 2970 - 250 =
    // 2720.
    const int some[4] = {20, 15, 10, 25};
    const RECT whole = GetPrintRectangle(none);
    const RECT inner = GetPrintRectangle(some);
    EXPECT_EQ((std::vector<LONG>{0, 0, 2100, 2970}), (std::vector<LONG>{whole.left, whole.top, whole.right, whole.bottom}));
    EXPECT_EQ((std::vector<LONG>{200, 150, 2000, 2720}), (std::vector<LONG>{inner.left, inner.top, inner.right, inner.bottom}));
}

TEST(ContactPrint, TextWrapsAtBlanksAndKeepsItsLineBreaks)
{
    FixedMetrics metrics;
    CStringArray lines;
    // A width of 100 holds ten characters: "eins zwei" takes 90, and with "drei" it would take
    // 140. The blank at the wrap disappears. The 26-letter word is wider than the line but is not
    // cut; it gets a line to itself.
    WrapPrintText("eins zwei drei\r\nvier\n\nsiebenundzwanzigbuchstaben x", 100, 12, metrics, lines);
    std::vector<std::string> got;
    for (int i = 0; i < lines.GetSize(); ++i)
        got.push_back(std::string(lines[i]));
    EXPECT_EQ((std::vector<std::string>{"eins zwei", "drei", "vier", "", "siebenundzwanzigbuchstaben", "x"}), got);
}

TEST(ContactPrint, TheMemoBreaksThePageBeforeTheBottom)
{
    FixedMetrics metrics;
    // 10 mm margins: 2770 high; after 55 lines the next would reach the bottom.
    const int margins[4] = {10, 10, 10, 10};
    CString memo;
    // Sixty lines are five more than a page takes, so exactly one break is needed.
    for (int i = 0; i < 60; ++i)
        memo.AppendFormat("Zeile %d\n", i);
    std::vector<ContactPrintItem> items;
    BuildMemoPrintout(memo, margins, metrics, items);
    const std::vector<std::string> texts = Texts(items);
    ASSERT_GE(texts.size(), 56u);
    const size_t brk = std::find(texts.begin(), texts.end(), "<break>") - texts.begin();
    EXPECT_EQ(55u, brk);
    EXPECT_EQ(100, items[0].rect.top);
    EXPECT_EQ(100 + 50, items[1].rect.top);
    EXPECT_EQ(100, items[brk + 1].rect.top);  // the next page starts at the top again
    EXPECT_EQ(CString("Zeile 55"), items[brk + 1].text);
    EXPECT_EQ(0x800u, items[0].format);
    EXPECT_EQ(12, items[0].size);
    EXPECT_FALSE(items[0].bold);
}

TEST(ContactPrint, CardValuesStartAfterTheWidestLabel)
{
    FixedMetrics metrics;
    const int margins[4] = {0, 0, 0, 0};
    CStringArray lines;
    lines.Add("Musterfirma");
    // A line holding only a line feed becomes an item with empty text. It still uses up one line
    // height, which is why "Telefon:" starts at 100.
    lines.Add("\n");
    // The tab splits one line into two items, label and value, so the item indices run ahead of
    // the line indices from here on.
    lines.Add("Telefon:\t0221 123");
    lines.Add("E-Mail:\ta@b.de");
    std::vector<ContactPrintItem> items;
    BuildCardPrintout(lines, margins, metrics, items);
    EXPECT_EQ((std::vector<std::string>{"Musterfirma", "", "Telefon:", "0221 123", "E-Mail:", "a@b.de"}), Texts(items));
    // Widest label "Telefon:" 80 plus three "A" of 10.
    EXPECT_EQ(110, items[3].rect.left);
    // "E-Mail:" is only 70 wide, yet its value starts at the same place as the one above: the
    // column is set once for the whole card.
    EXPECT_EQ(110, items[5].rect.left);
    EXPECT_EQ(0, items[2].rect.left);
    EXPECT_EQ(items[2].rect.top, items[3].rect.top);
    EXPECT_EQ(150, items[4].rect.top);
}

TEST(ContactPrint, WithoutAPrinterNothingPrints)
{
    EXPECT_FALSE(IsContactPrintingAvailable());
    // The memo is not empty, so the failure comes from the missing printer and not from having
    // nothing to print.
    EXPECT_FALSE(PrintContactMemo("Memo", nullptr));
}

}  // namespace
