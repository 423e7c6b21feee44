// The message box's rules without a window: style decoding, text
// preparation, captions, count-down line and the button row.
#include <gtest/gtest.h>

#include "base/basetexts.h"
#include "base/language.h"
#include "ui/dialogs/unibox_logic.h"

namespace {

// Compares the box's pure text and number functions with fixed tables: a style number or a piece
// of mark-up goes in, and button results, ids, strings or pixel positions come out. Most tests
// loop over rows and print the input on failure, so a broken row can be found without a debugger.
// The count-down tests depend on the global language table and index, and therefore run in a
// fixture that puts both back.
struct StyleCase {
    UINT style;
    // Result code per button slot from left to right; 0 marks a slot without a button.
    int results[3];
    // Text ids of the captions. Only the buttons with results 6 and 7 have one here, so a 0 can
    // also stand beside a button that exists, as with results 1 and 2.
    UINT captions[3];
    // Control id, not result code: 49159, 49160 and 3 are the first, second and third button.
    UINT defaultId;
    int image;
};

TEST(UniBoxStyle, ButtonsDefaultAndIconByStyle)
{
    // The style is a sum of independent parts. In 0x121 the 1 gives the results 1 and 2, 0x20 the
    // image 28 and 0x100 the second button, 49160. In 0x223 the 0x200 moves the default on to the
    // third button, id 3.
    const StyleCase cases[] = {
        {0x00, {1, 0, 0}, {0, 0, 0}, 49159, 30},   // OK, no icon: warning triangle
        {0x30, {1, 0, 0}, {0, 0, 0}, 49159, 30},   // warning
        {0x40, {1, 0, 0}, {0, 0, 0}, 49159, 2},    // information
        {0x10, {1, 0, 0}, {0, 0, 0}, 49159, 29},   // stop
        {0x80, {1, 0, 0}, {0, 0, 0}, 49159, 27},   // user icon
        {0x50, {1, 0, 0}, {0, 0, 0}, 49159, 30},   // two icon bits: no known icon
        {0x21, {1, 2, 0}, {0, 0, 0}, 49159, 28},   // OK/Cancel, question
        {0x121, {1, 2, 0}, {0, 0, 0}, 49160, 28},  // Cancel default
        {0x131, {1, 2, 0}, {0, 0, 0}, 49160, 30},
        {0x24, {6, 7, 0}, {29027, 29028, 0}, 49159, 28},   // Yes/No
        {0x123, {6, 7, 2}, {29027, 29028, 0}, 49160, 28},  // Yes/No/Cancel
        {0x223, {6, 7, 2}, {29027, 29028, 0}, 3, 28},
        {0x302, {1, 0, 0}, {0, 0, 0}, 49159, 30},  // abort/retry set and 0x300: OK alone, first
        {0x05, {1, 0, 0}, {0, 0, 0}, 49159, 30},
        {0x0F, {1, 0, 0}, {0, 0, 0}, 49159, 30},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        CUniBoxButtonSet set = DecodeBoxButtons(c.style);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(set.m_nResult[i], c.results[i]) << i;
            EXPECT_EQ(set.m_nCaptionId[i], c.captions[i]) << i;
        }
        EXPECT_EQ(GetBoxDefaultButtonId(c.style), c.defaultId);
        EXPECT_EQ(GetBoxIconImage(c.style), c.image);
    }
}

TEST(UniBoxStyle, TextPreparationMakesTheFirstLineTitleAHeading)
{
    // Only the text before the first "<br>" changes: "<strong>" becomes "<h1>", and "</strong>"
    // becomes "</h1>" plus an extra "<br>". In the fourth row B is thus followed by three breaks,
    // its own and the two from the input, while C stays strong.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<strong>Titel</strong><br>Text", "<h1>Titel</h1><br><br>Text"},
        {"<strong>Titel</strong>", "<strong>Titel</strong>"},                  // no "<br>": unchanged
        {"Zeile<br><strong>fett</strong>", "Zeile<br><strong>fett</strong>"},  // only the first piece
        {"<strong>A</strong> <strong>B</strong><br><br><strong>C</strong>",
         "<h1>A</h1><br> <h1>B</h1><br><br><br><strong>C</strong>"},
        {"<br><strong>x</strong>", "<br><strong>x</strong>"},  // empty first piece
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrepareBoxText(c.in), c.out) << c.in;
}

TEST(UniBoxStyle, ViewTextIndentsEveryLineBesideTheIcon)
{
    // The image tag comes once, "<tab45>" before each line, and a closing "<br>" is added even
    // when the text is empty.
    EXPECT_EQ(MakeBoxViewText(28, "Frage<br>zweite"), "<img28><tab45>Frage<br><tab45>zweite<br>");
    EXPECT_EQ(MakeBoxViewText(30, ""), "<img30><tab45><br>");
    // A percent sign in the text is text, not a conversion.
    EXPECT_EQ(MakeBoxViewText(2, "100 %s %d"), "<img2><tab45>100 %s %d<br>");
}

TEST(UniBoxStyle, CaptionsTakeTheFirstThreePieces)
{
    const struct {
        const char* in;
        const char* out[3];
    } cases[] = {
        {"", {"", "", ""}},
        {"Senden", {"Senden", "", ""}},
        {"Ja|Nein", {"Ja", "Nein", ""}},
        {"Eins|Zwei|Drei|Vier", {"Eins", "Zwei", "Drei"}},
        {"|Zweite", {"", "Zweite", ""}},
    };
    for (const auto& c : cases) {
        // Filled with "x" so that a slot the split leaves untouched fails; missing pieces must be
        // written as empty strings.
        CString out[3] = {"x", "x", "x"};
        SplitBoxCaptions(c.in, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], c.out[i]) << c.in << " " << i;
    }
}

class UniBoxCountdown : public ::testing::Test {
protected:
    // Language index and table outlive a test, so without this the English rows would leak into
    // later tests.
    void TearDown() override
    {
        SetLanguageIndex(0);
        CLanguageTable::GetInstance().Clear();
    }
};

TEST_F(UniBoxCountdown, LineSaysTheSecondsAsALink)
{
    // Only 1 takes the singular; 0 is a plural like 10.
    EXPECT_EQ(MakeCountdownText(1), "<link>Automatisch in 1 Sekunde</link>");
    EXPECT_EQ(MakeCountdownText(10), "<link>Automatisch in 10 Sekunden</link>");
    EXPECT_EQ(MakeCountdownText(0), "<link>Automatisch in 0 Sekunden</link>");
}

TEST_F(UniBoxCountdown, LineIsTranslatedAroundThePlaceholder)
{
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    // Sentence and seconds are separate entries: for 3, "%d seconds" gives "3 seconds", which then
    // replaces [SEKUNDEN] in the translated sentence.
    const char* rows[][2] = {{"Automatisch in [SEKUNDEN]", "Automatically in [SEKUNDEN]"},
                             {"%d Sekunden", "%d seconds"},
                             {"1 Sekunde", "1 second"}};
    for (const auto& row : rows) {
        // Each row goes into all columns, so an entry has the same position in each; only column
        // 2, chosen below by the language index, differs.
        for (int i = 0; i < LANGUAGE_COUNT; ++i)
            table.m_Columns[i].Add(i == 2 ? row[1] : row[0]);
    }
    table.m_bLoaded = 1;
    SetLanguageIndex(2);
    EXPECT_EQ(MakeCountdownText(3), "<link>Automatically in 3 seconds</link>");
    EXPECT_EQ(MakeCountdownText(1), "<link>Automatically in 1 second</link>");
}

TEST(UniBoxStyle, ButtonWidensToItsCaption)
{
    // The caption needs its own width plus a margin, 12 * 6 / 4 = 18 here. A caption of 40 needs
    // 58, so the button keeps its 75; it never shrinks.
    EXPECT_EQ(WidenBoxButton(75, 40, 6), 75);  // room enough
    EXPECT_EQ(WidenBoxButton(75, 70, 6), 88);  // 70 + 12 * 6 / 4
    EXPECT_EQ(WidenBoxButton(75, 70, 0), 82);  // no width recorded: 12 pixels
    EXPECT_EQ(WidenBoxButton(75, 57, 6), 75);  // exactly as wide
}

TEST(UniBoxStyle, ButtonRowEndsTenPixelsFromTheRight)
{
    int widths[3] = {75, 75, 75};
    int lefts[3] = {};
    // Places are counted from the right: 400 - 10 - 75 = 315, and each button before it lies 75 +
    // 10 further left, at 230 and 145.
    LayoutBoxButtons(0, 400, 1, widths, lefts);
    EXPECT_EQ(lefts[0], 315);
    LayoutBoxButtons(0, 400, 2, widths, lefts);
    EXPECT_EQ(lefts[0], 230);
    EXPECT_EQ(lefts[1], 315);
    LayoutBoxButtons(0, 400, 3, widths, lefts);
    EXPECT_EQ(lefts[0], 145);
    EXPECT_EQ(lefts[1], 230);
    EXPECT_EQ(lefts[2], 315);
    // A row wider than the box starts at the left edge.
    int wide[3] = {200, 200, 100};
    // The row needs 200 + 200 + 100 and two gaps of 10, 520 in all. It is held at 0 and laid out
    // from there, so the third button ends beyond 400.
    LayoutBoxButtons(0, 400, 3, wide, lefts);
    EXPECT_EQ(lefts[0], 0);
    EXPECT_EQ(lefts[1], 210);
    EXPECT_EQ(lefts[2], 420);
}

TEST(UniBoxStyle, GrowthToTheText)
{
    const struct {
        int text, line, view, growth;
    } cases[] = {
        {20, 16, 60, 0},      // one line, room for 40
        {20, 16, 30, 10},     // the minimum of 40 pixels
        {100, 16, 60, 48},    // 100 + 8 - 60
        {1000, 16, 60, 250},  // capped
        {52, 16, 60, 0},      // exactly enough
    };
    // The text height plus 8, but at least 40, less the view height, kept between 0 and 250. Row
    // two: 28 is raised to 40, less 30 gives 10.
    for (const auto& c : cases)
        EXPECT_EQ(GetBoxGrowth(c.text, c.line, c.view, 40, 250), c.growth) << c.text << " " << c.view;
}

}  // namespace
