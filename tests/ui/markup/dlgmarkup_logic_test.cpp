// The mark-up engine's matching rules and the caption parsing of the
// dialog controls.
#include <gtest/gtest.h>

#include <vector>

#include "ui/markup/dlgmarkup_logic.h"
#include "ui/markup/markuptext.h"

namespace {

// type is the button style number from the low bits: 0 and 1 are push buttons, 2, 3, 5 and 6 check
// boxes, 7 a group box and 11 owner-drawn. For MK_COUNT, which means no match, tag and rest are
// not compared.
struct ButtonCase {
    const char* caption;
    UINT type;
    BOOL convertPush;
    MarkupKind kind;
    const char* tag;
    const char* rest;
};

// The rows fix the order of the decisions: first the check box types, then the tags, then group
// boxes, and push buttons only if convertPush is set and the caption is not empty. "<group>Name"
// with type 2 therefore stays a check box and keeps its tag as text.
TEST(MarkupMatch, ButtonRows)
{
    const ButtonCase cases[] = {
        // Check boxes and three-state buttons whatever the caption says.
        {"<group>Name", 2, TRUE, MK_CHECKBOX, "", "<group>Name"},
        {"Ja", 3, TRUE, MK_CHECKBOX, "", "Ja"},
        {"", 5, FALSE, MK_CHECKBOX, "", ""},
        {"x", 6, TRUE, MK_CHECKBOX, "", "x"},
        // Tags, case ignored on the caption, tag handed over in lower case.
        {"<GROUP>Gruppen", 11, TRUE, MK_GROUP, "<group>", "Gruppen"},
        {"<optionctrl>", 11, TRUE, MK_OPTIONCTRL, "<optionctrl>", ""},
        {"<html>", 11, TRUE, MK_HTML, "<html>", ""},
        {"<Text>Hallo", 11, TRUE, MK_TEXT, "<text>", "Hallo"},
        {"<colored><red>Rot", 11, TRUE, MK_COLORED, "<colored>", "<red>Rot"},
        {"<htext>a", 11, TRUE, MK_HTMLTEXT, "<htext>", "a"},
        {"<btext>a", 11, TRUE, MK_HTMLTEXT, "<btext>", "a"},
        {"<ctext>a", 11, TRUE, MK_HTMLTEXT, "<ctext>", "a"},
        {"<itext>a", 11, TRUE, MK_HTMLTEXT, "<itext>", "a"},
        {"<stext>a", 11, TRUE, MK_HTMLTEXT, "<stext>", "a"},
        {"<xtext>a", 11, TRUE, MK_HTMLTEXT, "<xtext>", "a"},
        {"<ptext>a", 11, TRUE, MK_HTMLTEXT, "<ptext>", "a"},
        {"<colwnd>", 11, TRUE, MK_COLWND, "<colwnd>", ""},
        {"<colwnd2>", 11, TRUE, MK_COLWND, "<colwnd2>", ""},
        {"<head>Titel", 11, TRUE, MK_HEAD, "<head>", "Titel"},
        {"<headwnd>Kopf", 11, TRUE, MK_HEADWND, "<headwnd>", "Kopf"},
        {"<tab>A|B", 11, TRUE, MK_TAB, "<tab>", "A|B"},
        {"<textwnd>T", 11, TRUE, MK_TEXTWND, "<textwnd>", "T"},
        {"<bluewnd>T", 11, TRUE, MK_TEXTWND, "<bluewnd>", "T"},
        {"<buttonbar>", 11, TRUE, MK_BUTTONBAR, "<buttonbar>", ""},
        {"<line>3", 11, TRUE, MK_LINE, "<line>", "3"},
        {"<grayline>", 11, TRUE, MK_GRAYLINE, "<grayline>", ""},
        {"<img>", 11, TRUE, MK_IMG, "<img>", ""},
        {"<imgbt>", 11, TRUE, MK_IMGBT, "<imgbt>", ""},
        // "<spin>" only as the whole caption.
        {"<spin>", 11, TRUE, MK_SPIN, "<spin>", ""},
        {"<SPIN>", 11, TRUE, MK_SPIN, "<spin>", ""},
        {"<spin>x", 0, TRUE, MK_PUSHBUTTON, "", "<spin>x"},
        {"<spin>x", 11, FALSE, MK_COUNT, "", ""},
        // Tags win over the button type; group boxes and push buttons last.
        {"<text>t", 7, TRUE, MK_TEXT, "<text>", "t"},
        {"Rahmen", 7, FALSE, MK_GROUPBOX, "", "Rahmen"},
        {"", 7, TRUE, MK_GROUPBOX, "", ""},
        {"OK", 0, TRUE, MK_PUSHBUTTON, "", "OK"},
        {"OK", 1, TRUE, MK_PUSHBUTTON, "", "OK"},
        {"OK", 0, FALSE, MK_COUNT, "", ""},
        {"", 0, TRUE, MK_COUNT, "", ""},
        {"Owner", 11, TRUE, MK_COUNT, "", ""},
        // A tag that is not in the table is plain text.
        {"<strong>Fett", 0, TRUE, MK_PUSHBUTTON, "", "<strong>Fett"},
        {"<tex>t", 11, TRUE, MK_COUNT, "", ""},
    };
    for (const ButtonCase& c : cases) {
        // Adds caption and type to every failure message in this pass, since the line number alone
        // would not tell the rows apart.
        SCOPED_TRACE(testing::Message() << c.caption << " type " << c.type);
        const MarkupButtonMatch m = MatchMarkupButton(c.caption, c.type, c.convertPush);
        EXPECT_EQ(m.m_Kind, c.kind);
        if (c.kind != MK_COUNT) {
            EXPECT_STREQ(m.m_Tag.GetString(), c.tag);
            EXPECT_STREQ(m.m_Rest.GetString(), c.rest);
        }
    }
}

TEST(MarkupMatch, StaticTypesMadeOwnerDrawn)
{
    for (UINT type = 0; type < 16; type++) {
        // These are the static types that show text: left, centred, right, simple and left without
        // word wrap. Icons, frames and controls already owner-drawn must not be touched.
        const bool text = type == 0 || type == 1 || type == 2 || type == 11 || type == 12;
        EXPECT_EQ(IsMarkupStaticType(type), text) << type;
    }
}

TEST(MarkupMatch, SymPrefix)
{
    // The prefix counts only in lower case and at the very start. It is removed even when no
    // number follows, and then the icon keeps the caller's value. A number too large for an int is
    // held at 999999999, but all its digits are still consumed, so only "x" remains.
    const struct {
        const char* rest;
        int icon;
        const char* text;
    } cases[] = {
        {"sym:12Wort", 12, "Wort"},
        {"sym:7", 7, ""},
        {"sym:Wort", -5, "Wort"},
        {"Sym:12Wort", -5, "Sym:12Wort"},
        {"Wort sym:3", -5, "Wort sym:3"},
        {"", -5, ""},
        {"sym:99999999999999x", 999999999, "x"},
    };
    for (const auto& c : cases) {
        // -5 is a value no row produces by parsing, so it shows that the function left the icon
        // untouched.
        int icon = -5;
        const CString text = ParseSymPrefix(c.rest, icon);
        EXPECT_EQ(icon, c.icon) << c.rest;
        EXPECT_STREQ(text.GetString(), c.text) << c.rest;
    }
}

TEST(MarkupMatch, LineWidth)
{
    // The default applies only when the caption is nothing but the tag. Any other text is read as
    // a number from its leading digits: "4px" gives 4, and "dick" gives 0, not the default.
    const struct {
        const char* caption;
        const char* tag;
        int defaultWidth;
        int width;
    } cases[] = {
        {"<line>", "<line>", 1, 1},
        {"<line>3", "<line>", 1, 3},
        {"<line>dick", "<line>", 1, 0},
        {"<grayline>", "<grayline>", 1, 1},
        {"<grayline>3", "<grayline>", 1, 3},
        {"<LINE>4px", "<line>", 1, 4},
    };
    for (const auto& c : cases) {
        const CString caption = c.caption;
        const CString tag = c.tag;
        // The rest is cut off by the length of the tag, so "<LINE>" in capitals leaves "4px" just
        // as the lower-case tag would.
        EXPECT_EQ(ParseLineWidth(caption, tag, caption.Mid(tag.GetLength()), c.defaultWidth), c.width) << c.caption;
    }
}

TEST(MarkupMatch, HeadTexts)
{
    EXPECT_STREQ(MakeHeadText("Titel").GetString(), "<big>Titel");
    // A title that brings its own "<b>" is left as it is; only the untagged ones get "<big>" in
    // front, even an empty one.
    EXPECT_STREQ(MakeHeadText("<b>Titel").GetString(), "<b>Titel");
    EXPECT_STREQ(MakeHeadText("").GetString(), "<big>");

    BOOL bold = FALSE;
    EXPECT_STREQ(ParseHeadWndText("<b>Kopf", bold).GetString(), "Kopf");
    EXPECT_TRUE(bold);
    // Cleared again because the first parse left it TRUE; otherwise the check below could not show
    // that a "<b>" at the end is ignored.
    bold = FALSE;
    EXPECT_STREQ(ParseHeadWndText("Kopf <b>", bold).GetString(), "Kopf <b>");
    EXPECT_FALSE(bold);
}

TEST(MarkupMatch, ColorWords)
{
    // Every colour word found is removed, at each place it occurs, but only one row comes back.
    // "<orange><blue>x" loses both tags and yields 7, the row of orange, although blue stands
    // later in the text. The words are matched in lower case only.
    const struct {
        const char* text;
        bool found;
        int row;
        const char* rest;
    } cases[] = {
        {"<red>Rot", true, 4, "Rot"},
        {"Blau<blue> und <blue>", true, 1, "Blau und "},
        // The last word in search order decides.
        {"<orange><blue>x", true, 7, "x"},
        {"<yellow><green>x", true, 3, "x"},
        {"<Red>x", false, -1, "<Red>x"},
        {"schlicht", false, -1, "schlicht"},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        // Without a colour word the row must keep the caller's value, here -1.
        int row = -1;
        EXPECT_EQ(ApplyColorWords(text, row), c.found) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_STREQ(text.GetString(), c.rest) << c.text;
    }
}

TEST(MarkupMatch, MeasuredTextDropsOnlyListedTags)
{
    EXPECT_STREQ(StripMeasureTags("<htext><link>Gruppen \xE4ndern...</link>").GetString(), "Gruppen \xE4ndern...");
    // "<b>" is not on the list and stays, so its characters are measured with the text.
    EXPECT_STREQ(StripMeasureTags("<b>Fett</b>").GetString(), "<b>Fett</b>");
    // The tags are dropped one by one without regard to pairs: the "</big>" here has no opening
    // tag and still goes.
    EXPECT_STREQ(StripMeasureTags("a<line>b<strong>c</strong></big><text><html>").GetString(), "abc");
}

TEST(MarkupMatch, Widening)
{
    // The wanted width is the text plus one "0", and a check box adds the box and two gaps: 50 + 6
    // + 15 + 2 * 7 = 85. The larger of this and the current width is used.
    const struct {
        int current;
        bool checkBox;
        bool empty;
        int textWidth;
        int expected;
    } cases[] = {
        {10, false, false, 50, 56},    // text + "0"
        {100, false, false, 50, 100},  // never narrowed
        {5, true, true, 0, 15},        // empty check box: the box alone
        {20, true, true, 0, 20},
        {10, true, false, 50, 50 + 6 + 15 + 2 * 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidenedWidth(c.current, c.checkBox, c.empty, c.textWidth, 6, 15, 7), c.expected);

    // tmHeight 16: 7/4 of a line is 28.
    EXPECT_TRUE(IsWideningCandidate(27, 16, false, false, "Static"));
    // The limit itself is already too high: only controls lower than 7/4 of a line, and thus with
    // a single line of text, are widened.
    EXPECT_FALSE(IsWideningCandidate(28, 16, false, false, "Static"));
    EXPECT_FALSE(IsWideningCandidate(12, 16, false, true, "Static"));
    // An empty check box still has its box to show, so it is a candidate where an empty static
    // control is not.
    EXPECT_TRUE(IsWideningCandidate(12, 16, true, true, "Button"));
    EXPECT_FALSE(IsWideningCandidate(12, 16, false, false, "combobox"));
}

TEST(MarkupMatch, CheckCaptionAndStates)
{
    // The tags count wherever they stand, so the "<b>" after the text makes it bold too. They are
    // matched in lower case only, as the "<H1>" below shows.
    const CheckCaption c = ParseCheckCaption("<h1><blue>Titel<b>");
    EXPECT_STREQ(c.m_Text.GetString(), "Titel");
    EXPECT_TRUE(c.m_bHeading);
    EXPECT_TRUE(c.m_bBlue);
    EXPECT_TRUE(c.m_bBold);
    const CheckCaption plain = ParseCheckCaption("<H1>x");
    EXPECT_FALSE(plain.m_bHeading);
    EXPECT_STREQ(plain.m_Text.GetString(), "<H1>x");

    // Each pair is the state before and after a click. Every state other than 0 goes back to 0,
    // including values a two-state box should not have.
    const int twoState[][2] = {{0, 1}, {1, 0}, {2, 0}, {7, 0}};
    for (const auto& s : twoState)
        EXPECT_EQ(NextCheckState(s[0], FALSE), s[1]) << s[0];
    // The cycle is 0, 1, 2 and back to 0; values outside it, such as 9 or -1, start again at 0.
    const int threeState[][2] = {{0, 1}, {1, 2}, {2, 0}, {9, 0}, {-1, 0}};
    for (const auto& s : threeState)
        EXPECT_EQ(NextCheckState(s[0], TRUE), s[1]) << s[0];
}

TEST(MarkupMatch, GroupTitle)
{
    // Both "<b>" tags are removed, not just the first, and the text is not trimmed: the blank
    // before "<fill>" remains.
    const GroupTitle g = ParseGroupTitle("<b>Adresse<b> <fill>");
    EXPECT_STREQ(g.m_Text.GetString(), "Adresse ");
    EXPECT_TRUE(g.m_bBold);
    EXPECT_FALSE(g.m_bHeading);
    EXPECT_TRUE(g.m_bFill);
    const GroupTitle h = ParseGroupTitle("<h1>Kopf");
    EXPECT_TRUE(h.m_bHeading);
    EXPECT_FALSE(h.m_bBold);
}

TEST(MarkupMatch, HelpTokens)
{
    // Covers the awkward cases in one text: a closing tag directly before a word, two breaks in a
    // row, an unknown tag, a tag in capitals and a lone "<".
    CString rest = "<h1>Direkthilfe</h1>Ein Wort<br><br><strong>x <LINK>ziel</link>< a <red>";
    std::vector<std::pair<std::string, int>> got;
    CString token;
    int kind = -1;
    // Each call cuts one token off the front of rest, so the loop ends when rest is used up.
    while (NextHelpToken(token, rest, kind))
        got.emplace_back(token.GetString(), kind);
    // A word keeps the blank behind it, so "Ein " and "Wort" can be joined again without losing
    // the gap. An unknown tag comes back as a word without its ">", and the blank after the lone
    // "<" is dropped as well. "<LINK>" is recognised in any case but keeps its spelling.
    const std::vector<std::pair<std::string, int>> expected = {
        {"<h1>", HT_H1},
        {"Direkthilfe", HT_WORD},
        {"</h1>", HT_H1_END},
        {"Ein ", HT_WORD},
        {"Wort", HT_WORD},
        {"<br>", HT_BREAK},
        {"<br>", HT_BREAK},
        {"<strong", HT_WORD},
        {"x ", HT_WORD},
        {"<LINK>", HT_LINK},
        {"ziel", HT_WORD},
        {"</link>", HT_LINK_END},
        {"<", HT_WORD},
        {"a ", HT_WORD},
        {"<red>", HT_RED},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(rest.IsEmpty());
    // An empty rest gives false, however often it is asked.
    EXPECT_FALSE(NextHelpToken(token, rest, kind));

    // An unclosed "<" at the end is a word of its own text.
    rest = "<big";
    ASSERT_TRUE(NextHelpToken(token, rest, kind));
    EXPECT_STREQ(token.GetString(), "<big");
    EXPECT_EQ(kind, HT_WORD);
    EXPECT_TRUE(rest.IsEmpty());
}

TEST(MarkupMatch, ColumnWindowLinking)
{
    // The integers serve only as distinct addresses standing for windows; their values are never
    // read.
    int a, b, c, d, e;
    CMarkupLinkMemory::Link link;

    // Column window after its list: linked at once and moved.
    CMarkupLinkMemory m1;
    EXPECT_FALSE(m1.AddList(&a, 5, link));
    ASSERT_TRUE(m1.AddColumnWindow(&b, FALSE, link));
    EXPECT_EQ(link.m_pColumnWindow, &b);
    EXPECT_EQ(link.m_pList, &a);
    EXPECT_TRUE(link.m_bMove);
    // Both memories cleared: the next column window waits.
    EXPECT_FALSE(m1.AddColumnWindow(&c, FALSE, link));
    // The waiting column window c is linked as soon as a list arrives, so the order of the two in
    // the dialog does not matter.
    ASSERT_TRUE(m1.AddList(&d, 6, link));
    EXPECT_EQ(link.m_pColumnWindow, &c);
    EXPECT_EQ(link.m_pList, &d);

    // The owner-data list wins over the other kind.
    CMarkupLinkMemory m2;
    m2.AddList(&a, 6, link);
    m2.AddList(&b, 3, link);
    // The list of kind 6 was added first and is still preferred to the later one, so the choice
    // goes by kind and not by the latest entry.
    ASSERT_TRUE(m2.AddColumnWindow(&c, FALSE, link));
    EXPECT_EQ(link.m_pList, &a);

    // After a "<colwnd2>" no column window of the walk is moved.
    CMarkupLinkMemory m3;
    m3.AddList(&a, 5, link);
    ASSERT_TRUE(m3.AddColumnWindow(&b, TRUE, link));
    EXPECT_FALSE(link.m_bMove);
    m3.AddList(&c, 5, link);
    // This window's own flag is FALSE, yet it is not moved: the TRUE passed for b holds for the
    // whole life of the memory object.
    ASSERT_TRUE(m3.AddColumnWindow(&d, FALSE, link));
    EXPECT_FALSE(link.m_bMove);
    // The list c was used up by the link before, so this column window finds none and has to wait.
    EXPECT_FALSE(m3.AddColumnWindow(&e, FALSE, link));
}

TEST(MarkupText, Prefixes)
{
    // The prefixes are tried once each in a fixed order: big, bold, then one alignment, where 1 is
    // "<c>" and 2 is "<r>". In "<b><big>T" the turn of "<big>" has passed when "<b>" is removed,
    // so it stays in the text; in "<c><r>T" the second alignment stays for the same reason.
    const struct {
        const char* text;
        bool big, bold;
        int align;
        const char* rest;
    } cases[] = {
        {"<big><b><c>T", true, true, 1, "T"},
        {"<b><big>T", false, true, 0, "<big>T"},
        {"<C>T", false, false, 0, "<C>T"},
        {"<r>T", false, false, 2, "T"},
        {"<c><r>T", false, false, 1, "<r>T"},
        {"T<b>", false, false, 0, "T<b>"},
        {"", false, false, 0, ""},
    };
    for (const auto& c : cases) {
        const MarkupTextPrefixes p = ParseMarkupTextPrefixes(c.text);
        EXPECT_EQ(p.m_bBig != FALSE, c.big) << c.text;
        EXPECT_EQ(p.m_bBold != FALSE, c.bold) << c.text;
        EXPECT_EQ(p.m_nAlign, c.align) << c.text;
        EXPECT_STREQ(p.m_Text.GetString(), c.rest) << c.text;
    }
}

}  // namespace
