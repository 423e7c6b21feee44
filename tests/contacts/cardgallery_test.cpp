// The card gallery without its window: sort keys, card heights, the column
// layout, selection and scrolling, keys, hit tests, the letter jump and the
// tags of a card line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/cardgallery.h"

namespace {

CStringArray Lines(std::initializer_list<const char*> texts)
{
    CStringArray lines;
    for (const char* t : texts)
        lines.Add(t);
    return lines;
}

// The first line is the heading, from which the sort key is made. With n = 0 there are no lines at
// all, which the height test uses.
CStringArray LinesOfCount(int n, const char* heading = "Karte")
{
    CStringArray lines;
    for (int i = 0; i < n; ++i)
        lines.Add(i == 0 ? CString(heading) : CString("Zeile"));
    return lines;
}

// A flat gallery laid out with the given lines per column.
struct Gallery : CCardGallery {
    explicit Gallery(int linesPerColumn, int visible = 3)
    {
        m_bFlat = 1;
        m_nVisibleColumns = visible;
        m_nLinesPerColumn = linesPerColumn;
        m_nColumnWidth = 100;
        m_nLineHeight = 10;
        m_bNeedMetrics = 0;
        m_bNeedSort = 0;
    }
    // Takes the number of text lines, not the height: the flat style adds one line, so a card made
    // with 3 is 4 high. The -1 means no symbol.
    void AddOfHeight(int lines, DWORD id) { AddCard(LinesOfCount(lines), id, "", -1); }
    void OnViewChanged() override { ++changes; }
    int changes = 0;
};

std::vector<std::string> TextsOf(const CCardLines& lines)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        // Checks the stored length on the way, against the text that GetText gives, while the
        // texts returned come from operator[]. Being an EXPECT, a wrong length is reported without
        // cutting the list short.
        EXPECT_EQ((int)std::string(lines.GetText(i)).size(), lines.GetLength(i)) << i;
        texts.push_back(std::string(lines[i]));
    }
    return texts;
}

// One card's lines taking set after set in its storage: longer, shorter,
// none, empty lines, and longer again than any before.
TEST(CardLineBlock, EachCopyGivesExactlyTheLinesCopied)
{
    // The order of the sets matters, since each is copied over the one before: "A" must leave
    // nothing of the longer address, and the set with two empty lines must still count three
    // lines.
    const std::vector<std::vector<const char*>> sets = {
        {"M\xFC"
         "ller GmbH",
         "Hauptstra\xDF"
         "e 1",
         "Telefon:\t0221 1234567"},
        {"A"},
        {},
        {"", "zwischen leeren", ""},
        {"Erste", "Zweite", "Dritte", "Vierte", "F\xFCnfte", "Sechste", "Siebte mit einem l\xE4ngeren Text"},
        {"x"},
    };
    // Declared outside the loop on purpose: a new object for each set would have no earlier lines
    // to get rid of.
    CCardLines lines;
    for (const auto& set : sets) {
        CStringArray source;
        std::vector<std::string> expected;
        for (const char* t : set) {
            source.Add(t);
            expected.push_back(t);
        }
        ASSERT_TRUE(lines.Copy(source));
        EXPECT_EQ(expected, TextsOf(lines)) << set.size() << " lines";
    }
}

TEST(CardLineBlock, CopiesAreIndependentAndAMoveEmptiesItsSource)
{
    CCardLines a;
    ASSERT_TRUE(a.Copy(Lines({"eins", "zwei"})));
    CCardLines b(a);
    CCardLines c;
    // c first holds longer lines, so the assignment has to replace existing contents and not
    // merely fill an empty object.
    ASSERT_TRUE(c.Copy(Lines({"alt, l\xE4nger als die neuen Zeilen", "alt"})));
    c = a;
    // Changes the source only after both copies were made. If b or c shared storage with a, "neu"
    // would show up in them.
    ASSERT_TRUE(a.Copy(Lines({"neu"})));
    EXPECT_EQ((std::vector<std::string>{"eins", "zwei"}), TextsOf(b));
    EXPECT_EQ((std::vector<std::string>{"eins", "zwei"}), TextsOf(c));
    CCardLines d(std::move(b));
    // Reading b after the move is intended: the class has to leave the source with no lines, not
    // in some unspecified state.
    EXPECT_EQ(0, b.GetSize());
    EXPECT_EQ((std::vector<std::string>{"eins", "zwei"}), TextsOf(d));
    c = CCardLines();
    EXPECT_EQ(0, c.GetSize());
    EXPECT_EQ((std::vector<std::string>{"neu"}), TextsOf(a));
}

TEST(CardSortKey, LowerCasedWithUmlautsSpelledOutAndTrimmed)
{
    // The headings are Windows-1252 bytes. Both cases of an umlaut give the same two letters, \xC4
    // and \xE4 "ae", and \xDF gives "ss", so a key can be longer than its heading: three umlauts
    // make six letters.
    const struct {
        const char* heading;
        const char* key;
    } cases[] = {
        {"\xC4rztehaus am Markt", "aerztehaus am markt"},
        {"\xD6zt\xFCrk Bau", "oeztuerk bau"},
        {"  \xDC"
         "bersee  ",
         "uebersee"},
        {"Stra\xDF"
         "e",
         "strasse"},
        {"\xE4\xF6\xFC", "aeoeue"},
        {"1. FC K\xF6ln e.V.", "1. fc koeln e.v."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.key), std::string(MakeCardSortKey(c.heading))) << c.heading;
}

TEST(CardGallery, SortOrdersByKeyAndKeepsTheSelectedRecord)
{
    Gallery g(100);
    g.AddCard(Lines({"Zander"}), 1, "", -1);
    g.AddCard(Lines({"\xC4rztehaus am Markt"}), 2, "", -1);
    g.AddCard(Lines({"Adler"}), 3, "", -1);
    g.AddCard(Lines({"1. FC K\xF6ln e.V."}), 4, "", -1);
    // The selection is an index, not a record. Sorting moves Zander from 0 to 3, and m_nSelected
    // has to move along, or another contact would be selected.
    g.m_nSelected = 0;  // Zander
    g.SortCards();
    std::vector<DWORD> ids;
    for (int i = 0; i < g.GetCount(); ++i)
        ids.push_back(g.GetCard(i)->m_dwId);
    // The keys compared are "1. fc koeln e.v.", "adler", "aerztehaus am markt" and "zander":
    // digits come before letters, and \xC4 as "ae" falls behind "ad".
    EXPECT_EQ((std::vector<DWORD>{4, 3, 2, 1}), ids);
    EXPECT_EQ(3, g.m_nSelected);
    EXPECT_EQ(0, g.m_bNeedSort);
    // Sorting does not place the cards anew, it only marks that this is due.
    EXPECT_EQ(1, g.m_bNeedLayout);
}

TEST(CardGallery, SortOfOneCardLeavesTheMarkSet)
{
    Gallery g(100);
    g.m_bNeedSort = 1;
    g.AddOfHeight(2, 1);
    g.SortCards();
    // With a single card SortCards does not get as far as clearing the mark, so a mark still set
    // after the call does not mean that the cards are out of order.
    EXPECT_EQ(1, g.m_bNeedSort);
}

TEST(CardGallery, DrawsSymbolsOnlyForACardWithASymbolOrAnIconTag)
{
    const struct {
        // 0 is a symbol like any other, only -1 means none.
        int symbol;
        const char* line;
        bool draws;
    } cases[] = {
        {-1, "Telefon", false},
        {0, "Telefon", true},
        {-1, "<icon>3</icon>Telefon", true},
        {-1, "<ICON>3</ICON>Telefon", true},
        {-1, "Telefon <icon>3</icon>", false},  // a tag only counts at the start
        {-1, "<icon", false},
    };
    for (const auto& c : cases) {
        Gallery g(100);
        g.AddCard(Lines({"Karte"}), 1, "", -1);
        g.AddCard(Lines({"Karte", c.line}), 2, "", c.symbol);
        g.AddCard(Lines({"Karte"}), 3, "", -1);
        // The range is half open, from the first index up to but not including the second. Only
        // card 1 carries the symbol or tag, so 0 to 3 and 1 to 2 take it in, while 0 to 1 and 2 to
        // 3 pass it by.
        EXPECT_EQ(c.draws, g.DrawsSymbols(0, 3)) << c.line << " " << c.symbol;
        EXPECT_EQ(c.draws, g.DrawsSymbols(1, 2)) << c.line << " " << c.symbol;
        EXPECT_FALSE(g.DrawsSymbols(0, 1));
        EXPECT_FALSE(g.DrawsSymbols(2, 3));
    }
}

TEST(CardGallery, Heights)
{
    // The minimum for a symbol or photo applies to the sum, with the extra line already in it: 1
    // line with a symbol is 1 + 1 = 2, raised to 3; 3 lines with a photo are 4, raised to 5; 6
    // lines make 7 and need no raising. A photo counts only while the gallery shows photos.
    const struct {
        int lines;
        bool flat;
        bool photos;
        const char* photo;
        int symbol;
        int height;
    } cases[] = {
        {3, true, false, "", 4, 4},   // 3 lines + 1 in the flat style
        {1, true, false, "", 4, 3},   // raised to 3 by the symbol
        {1, true, false, "", -1, 2},  // no symbol, no minimum
        {2, false, false, "", 0, 3},
        {3, true, true, "a.jpg", -1, 5},   // photo: 5 lines
        {3, true, false, "a.jpg", -1, 4},  // photos not shown
        {6, true, true, "a.jpg", -1, 7},
        {0, true, false, "", -1, 1},
    };
    for (const auto& c : cases) {
        Gallery g(100);
        g.m_bFlat = c.flat;
        g.m_bShowPhotos = c.photos;
        // Not added to the gallery: GetCardHeight works from the card it is given and the
        // gallery's style settings.
        CAdressCard card;
        card.m_Lines.Copy(LinesOfCount(c.lines));
        card.m_strPhoto = c.photo;
        card.m_nSymbol = c.symbol;
        EXPECT_EQ(c.height, g.GetCardHeight(card)) << c.lines << " lines, photo " << c.photo;
    }
}

TEST(CardGallery, LayoutFillsColumnsTopToBottom)
{
    // One line stays free between cards. With 10 lines per column, heights of 4 take rows 0 to 3
    // and 5 to 8; the third card would start at row 10 and goes to the next column. A height of
    // exactly 10 still fits. Without cards one column still counts as in use.
    const struct {
        int linesPerColumn;
        std::vector<int> heights;
        std::vector<std::pair<int, int>> placed;  // column, row
        int columnsInUse;
    } cases[] = {
        {10, {4, 4, 4}, {{0, 0}, {0, 5}, {1, 0}}, 2},
        // A card taller than a column opens one of its own, even after an
        // empty column.
        {10, {12, 3}, {{1, 0}, {2, 0}}, 3},
        {10, {10, 1}, {{0, 0}, {1, 0}}, 2},
        {10, {}, {}, 1},
    };
    for (const auto& c : cases) {
        Gallery g(c.linesPerColumn);
        for (size_t i = 0; i < c.heights.size(); ++i) {
            g.AddOfHeight(1, (DWORD)i + 1);
            // Overwrites the height reckoned from the lines, so that the table can give any
            // height; the layout works from this stored value.
            g.GetCard((int)i)->m_nHeight = c.heights[i];
        }
        g.LayoutColumns();
        for (size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_EQ(c.placed[i].first, g.GetCard((int)i)->m_nColumn) << "card " << i;
            EXPECT_EQ(c.placed[i].second, g.GetCard((int)i)->m_nRow) << "card " << i;
        }
        EXPECT_EQ(c.columnsInUse, g.m_nColumnsInUse);
    }
}

TEST(CardGallery, MetricsFromTheClientSize)
{
    // Starts with 0 lines per column, so the 20 reckoned below are a change and must set the
    // layout mark.
    Gallery g(0);
    g.m_nLineHeight = 18;
    g.m_nVisibleColumns = 4;
    g.m_bNeedLayout = 0;
    // The margins take 10 pixels off the width and 30 off the height. 360 / 18 gives 20 lines, 800
    // / 4 gives columns 200 wide.
    g.UpdateMetrics(810, 390);  // area 800 x 360
    EXPECT_EQ(20, g.m_nLinesPerColumn);
    EXPECT_EQ(200, g.m_nColumnWidth);
    EXPECT_EQ(1, g.m_bNeedLayout);
    g.m_bNeedLayout = 0;
    g.UpdateMetrics(810, 390);
    EXPECT_EQ(0, g.m_bNeedLayout) << "same lines per column, same layout";
}

// 20 cards of 4 lines, two per column: 10 columns, 3 visible.
void FillTenColumns(Gallery& g)
{
    // 3 lines make a height of 4, so a column holds rows 0 and 5. Card i therefore stands in
    // column i / 2, even cards at row 0 and odd ones at row 5; the tests below derive their
    // numbers from this.
    for (int i = 0; i < 20; ++i)
        g.AddOfHeight(3, (DWORD)i + 1);
    g.LayoutColumns();
}

TEST(CardGallery, SelectCardScrollsItIntoView)
{
    Gallery g(10);
    FillTenColumns(g);
    ASSERT_EQ(10, g.m_nColumnsInUse);
    EXPECT_TRUE(g.SelectCard(19));
    // Card 19 is in column 9. With 3 columns visible, 7 is the smallest first column that shows
    // it.
    EXPECT_EQ(7, g.m_nFirstColumn);
    EXPECT_TRUE(g.SelectCard(4));
    // Card 4 is in column 2, left of the visible part, which moves back just far enough to make it
    // the first column.
    EXPECT_EQ(2, g.m_nFirstColumn);
    EXPECT_FALSE(g.SelectCard(20));
    EXPECT_FALSE(g.SelectCard(-1));
    // The refused indexes have left the earlier selection in place.
    EXPECT_EQ(4, g.m_nSelected);
    EXPECT_EQ(7, g.GetMaxScroll());
}

TEST(CardGallery, KeysMoveTheSelection)
{
    Gallery g(10);
    FillTenColumns(g);
    // With nothing selected, the first arrow key selects card 0, whichever way it points. At an
    // edge the answer is CARD_NO_CHANGE, not a jump round to the other end.
    const struct {
        int selected;
        UINT key;
        int select;
    } cases[] = {
        {-1, CARD_KEY_DOWN, 0},
        {-1, CARD_KEY_LEFT, 0},
        {5, CARD_KEY_DOWN, 6},
        {19, CARD_KEY_DOWN, CARD_NO_CHANGE},  // nothing after the last
        {0, CARD_KEY_UP, CARD_NO_CHANGE},
        {3, CARD_KEY_UP, 2},
        {0, CARD_KEY_LEFT, CARD_NO_CHANGE},    // first column
        {1, CARD_KEY_RIGHT, 3},                // same row in the next column
        {19, CARD_KEY_RIGHT, CARD_NO_CHANGE},  // last column
        {5, CARD_KEY_HOME, 0},
        {5, CARD_KEY_END, 19},
    };
    for (const auto& c : cases) {
        g.m_nSelected = c.selected;
        const CCardKeyAction a = g.KeyAction(c.key, false, false);
        EXPECT_TRUE(a.handled);
        EXPECT_EQ(c.select, a.select) << "key " << c.key << " from " << c.selected;
        EXPECT_EQ(0u, a.command);
    }
}

TEST(CardGallery, NeighbourColumnTakesTheNearestRowFirstOnATie)
{
    Gallery g(10);
    // Column 0: rows 0 and 5; column 1: rows 0, 2, 4 and 6.
    const int heights[] = {4, 4, 1, 1, 1, 1};
    // The real heights are replaced by those of the table. Cards 0 and 1 fill column 0, and the
    // four of height 1, with a free line after each, come to rows 0, 2, 4 and 6 of column 1.
    for (int i = 0; i < 6; ++i) {
        g.AddOfHeight(1, (DWORD)i + 1);
        g.GetCard(i)->m_nHeight = heights[i];
    }
    g.LayoutColumns();
    // The expected indexes below hold only for this arrangement, so the test stops here if the
    // layout gives another.
    ASSERT_EQ(1, g.GetCard(2)->m_nColumn);
    ASSERT_EQ(6, g.GetCard(5)->m_nRow);
    g.m_nSelected = 0;
    EXPECT_EQ(2, g.KeyAction(CARD_KEY_RIGHT, false, false).select);
    g.m_nSelected = 1;  // row 5: rows 4 and 6 are as near, the first wins
    EXPECT_EQ(4, g.KeyAction(CARD_KEY_RIGHT, false, false).select);
    g.m_nSelected = 3;  // row 2: row 0 is nearer than row 5
    EXPECT_EQ(0, g.KeyAction(CARD_KEY_LEFT, false, false).select);
}

TEST(CardGallery, KeysPostTheirCommands)
{
    Gallery g(10);
    FillTenColumns(g);
    // Five different numbers, so that a mix-up shows: 32790 belongs to Delete, 32788 to Enter,
    // 32786 to Insert, 32794 to Ctrl+Insert and Ctrl+C, 32792 to Shift+Insert and Ctrl+V.
    g.m_Commands = {32790, 32788, 32786, 32794, 32792};
    const struct {
        UINT key;
        bool ctrl;
        bool shift;
        UINT command;
        // Kept apart from the command, since a key can be used up without one: Ctrl+X is handled
        // with command 0, F1 has command 0 too but is left to others.
        bool handled;
    } cases[] = {
        {CARD_KEY_ENTER, false, false, 32788, true},
        {CARD_KEY_INSERT, false, false, 32786, true},
        {CARD_KEY_INSERT, true, false, 32794, true},
        {CARD_KEY_INSERT, false, true, 32792, true},
        {CARD_KEY_DELETE, false, false, 32790, true},
        {'C', true, false, 32794, true},
        {'V', true, false, 32792, true},
        {'X', true, false, 0, true},     // swallowed
        {0x70, false, false, 0, false},  // F1 goes on
    };
    for (const auto& c : cases) {
        const CCardKeyAction a = g.KeyAction(c.key, c.ctrl, c.shift);
        EXPECT_EQ(c.command, a.command) << "key " << c.key;
        EXPECT_EQ(c.handled, a.handled) << "key " << c.key;
        EXPECT_EQ(CARD_NO_CHANGE, a.select);
    }
}

TEST(CardGallery, FindLetter)
{
    Gallery g(100);
    g.AddCard(Lines({"Adler"}), 1, "", -1);
    g.AddCard(Lines({"Kuhn"}), 2, "", -1);
    // Asked before Zander is added; with that card there, the same letter gives 2.
    EXPECT_EQ(1, g.FindLetter('m')) << "none at or after m: the last card";
    g.AddCard(Lines({"Zander"}), 3, "", -1);
    const struct {
        char letter;
        int card;
    } cases[] = {{'m', 2}, {'M', 2}, {'a', 0}, {'k', 1}, {'b', 1}, {'1', 0}};
    // The answer is the first card whose key is at or after the letter, in either case: 'b' goes
    // past Adler to Kuhn. The cards were added in key order, so no sort is needed first.
    for (const auto& c : cases)
        EXPECT_EQ(c.card, g.FindLetter(c.letter)) << c.letter;
    EXPECT_EQ(2, g.KeyAction('M', false, false).select);
    Gallery empty(100);
    EXPECT_EQ(-1, empty.FindLetter('a'));
    // '1' stands for the start of the list and gives 0 even without cards, whereas a letter gives
    // -1. An index of 0 is therefore no proof that there is a card.
    EXPECT_EQ(0, empty.FindLetter('1'));
}

TEST(CardGallery, UmlautHeadingsAreFiledUnderTheirSpelling)
{
    Gallery g(100);
    g.AddCard(Lines({"\xD6zt\xFCrk Bau"}), 1, "", -1);
    g.AddCard(Lines({"Nagel"}), 2, "", -1);
    g.AddCard(Lines({"Otto"}), 3, "", -1);
    g.AddCard(Lines({"Pohl"}), 4, "", -1);
    // The cards were added out of order, and the letter jump relies on sorted keys: nagel,
    // oeztuerk bau, otto, pohl.
    g.SortCards();
    EXPECT_EQ(1u, g.GetCard(g.FindLetter('o'))->m_dwId) << "\xD6 sorts as oe, before Otto";
}

TEST(CardGallery, HitTestFindsTheVisibleCardUnderThePoint)
{
    Gallery g(10);
    FillTenColumns(g);  // line height 10, column width 100
    g.m_nFirstColumn = 2;
    // The cards start 5 pixels from the left and 15 from the top. At x = 155 the point is 150
    // pixels in, so in the second visible column, which is column 3 with the first two scrolled
    // away; row 0 there is card 6. At 350 pixels in, column 5 does have cards, but it is not
    // visible.
    const struct {
        int x;
        int y;
        int card;
    } cases[] = {
        {5 + 50, 15 + 5, 4},   // column 2 row 0
        {5 + 50, 15 + 55, 5},  // column 2 row 5
        {5 + 150, 15 + 5, 6},
        {5 + 5, 15 + 5, -1},    // inside the 10-pixel inset
        {5 + 50, 15 + 45, -1},  // the empty line between cards
        {5 + 350, 15 + 5, -1},  // past the visible columns
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.card, g.HitTest(c.x, c.y)) << c.x << "," << c.y;
}

TEST(CardGallery, WheelAndColumnScrolling)
{
    Gallery g(10);
    FillTenColumns(g);
    // The result tells whether the view moved. A positive turn goes left, a negative one right, by
    // one column for 120.
    EXPECT_FALSE(g.ScrollByWheel(120)) << "already at the left";
    EXPECT_TRUE(g.ScrollByWheel(-120));
    EXPECT_EQ(1, g.m_nFirstColumn);
    // A column beyond the end is limited to the greatest scroll position, 10 columns less 3
    // visible, which is 7.
    EXPECT_TRUE(g.ScrollToColumn(99));
    EXPECT_EQ(7, g.m_nFirstColumn);
    EXPECT_FALSE(g.ScrollByWheel(-120));
}

TEST(CardGallery, IndexArgumentsOutsideTheCardsAreRefused)
{
    // With one card, 1 is the first index past the end and -1 the first before the start.
    Gallery g(10);
    g.AddOfHeight(2, 1);
    EXPECT_FALSE(g.SetCardLines(1, Lines({"x"})));
    EXPECT_FALSE(g.SetCardPhoto(-1, "a.jpg"));
    EXPECT_FALSE(g.RemoveCard(1));
    EXPECT_TRUE(g.RemoveCard(0));
    EXPECT_EQ(0, g.GetCount());
}

TEST(CardGallery, ChangedLinesMakeANewKeyAndHeight)
{
    Gallery g(10);
    g.AddCard(Lines({"Beta", "x"}), 1, "", -1);
    // Adding a card may have set the mark, so it is cleared first: what is read below comes from
    // SetCardLines alone.
    g.m_bNeedLayout = 0;
    EXPECT_TRUE(g.SetCardLines(0, Lines({"  \xC4"
                                         "pfel",
                                         "x"})));
    EXPECT_EQ(std::string("aepfel"), std::string(g.GetCard(0)->m_strSortKey));
    EXPECT_EQ(0, g.m_bNeedLayout) << "same height";
    EXPECT_TRUE(g.SetCardLines(0, Lines({"a", "b", "c"})));
    // Three lines plus the one of the flat style. The height was 3 before, so the cards that
    // follow may have to move, and the layout is due.
    EXPECT_EQ(4, g.GetCard(0)->m_nHeight);
    EXPECT_EQ(1, g.m_bNeedLayout);
}

TEST(CardLine, TagsAndImageNumbersInRange)
{
    // A colour of 1 means that the line names none. The others are COLORREF values with red in the
    // lowest byte: 0x000ACD is red CD, green 0A, blue 00. Tags are taken off at the start of a
    // line, and a repeated colour tag at the end goes too; elsewhere they stay as text. An icon
    // tag that is not closed takes the whole rest as its list, so no text is left.
    const struct {
        const char* line;
        std::vector<int> icons;
        COLORREF colour;
        const char* text;
    } cases[] = {
        {"<icon>1,2</icon>Text", {1, 2}, 1, "Text"},
        {"<ICON>0,41,42,-1,x,99999999999</icon>T", {0, 41}, 1, "T"},
        {"<red>Achtung<red>", {}, 0x000ACD, "Achtung"},
        {"<green>gut", {}, 0x209000, "gut"},
        {"Text <red>", {}, 1, "Text <red>"},
        {"<icon>3", {3}, 1, ""},
    };
    for (const auto& c : cases) {
        // With 42 images the numbers 0 to 41 are valid. Of "0,41,42,-1,x,99999999999" only 0 and
        // 41 remain; the others are dropped without spoiling the list.
        const CCardLineParts parts = ParseCardLine(c.line, 42);
        EXPECT_EQ(c.icons, parts.icons) << c.line;
        EXPECT_EQ(c.colour, parts.colour) << c.line;
        EXPECT_EQ(std::string(c.text), std::string(parts.text)) << c.line;
    }
}

TEST(CardGallery, CardsOfVisibleColumnsByBinarySearch)
{
    Gallery g(10);
    FillTenColumns(g);
    int begin = 0;
    int end = 0;
    // The columns are meant inclusively, the cards half open: columns 3, 4 and 5 hold cards 6 to
    // 11, so end is 12.
    g.GetCardsInColumns(3, 5, begin, end);
    EXPECT_EQ(6, begin);
    EXPECT_EQ(12, end);
    g.GetCardsInColumns(11, 13, begin, end);
    // The last column is 9, so nothing lies in 11 to 13. The range has to be empty, wherever it
    // stands.
    EXPECT_EQ(begin, end);
}

}  // namespace
