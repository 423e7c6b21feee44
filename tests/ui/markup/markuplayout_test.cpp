// Layout of the mark-up text view and the mark-up text control, measured
// with fixed widths: wrapping, fonts, line heights, tags, links, buttons,
// selection, heights and escaping of outside text.
#include <gtest/gtest.h>

#include <string>

#include "base/dpi.h"
#include "ui/markup/markuplayout.h"
#include "ui/markup/markuplinks.h"
#include "tests/ui/fake_uiservices.h"

namespace {

// Every character is as wide as its font says; heights per font.
class FixedMeasurer : public ITextMeasurer {
public:
    SIZE MeasureText(const MarkupFontStyle& f, const char*, int length) override
    {
        SIZE s = {length * Width(f), Metrics(f).height};
        return s;
    }
    MarkupFontMetrics GetFontMetrics(const MarkupFontStyle& f) override { return Metrics(f); }

    static int Width(const MarkupFontStyle& f) { return f.big ? 8 : f.bold ? 7
                                                                           : 6; }
    static MarkupFontMetrics Metrics(const MarkupFontStyle& f)
    {
        MarkupFontMetrics m;
        m.height = f.big ? 14 : f.bold ? 11
                                       : 10;
        m.ascent = f.big ? 11 : 8;
        m.externalLeading = f.big ? 1 : 0;
        return m;
    }
};

// The view over 106 x 200 with the default margins: text from x 3 to 103,
// first line at y 2; base line height 10 + 10 / 4 = 12.
struct ViewFixture {
    HtmlViewParams params;
    FixedMeasurer measurer;
    HtmlViewLayout layout;
    ViewFixture() { params.rect = {0, 0, 106, 200}; }
    const HtmlViewLayout& Run(const char* text)
    {
        LayoutHtmlView(text, params, measurer, layout);
        return layout;
    }
    std::vector<const HtmlViewStep*> Words() const
    {
        std::vector<const HtmlViewStep*> w;
        for (const auto& s : layout.steps)
            if (s.kind == HtmlViewStep::Word)
                w.push_back(&s);
        return w;
    }
};

std::string Texts(const std::vector<const HtmlViewStep*>& words)
{
    std::string s;
    for (auto* w : words)
        s += std::string("[") + w->text.GetString() + "]";
    return s;
}

TEST(HtmlViewLayout, WordsWrapAndCarryTheirBlanks)
{
    struct Case {
        const char* text;
        std::string tokens;
        std::vector<POINT> positions;  // top-left of each word
        int bottom;
    } cases[] = {
        // 30 pixels a word: the fourth passes 103 and wraps.
        {"aaaa bbbb cccc dddd", "[aaaa ][bbbb ][cccc ][dddd]", {{3, 2}, {33, 2}, {63, 2}, {3, 14}}, 26},
        // Blanks at the front form a token of their own; runs of blanks stay on the word.
        {"  ab   cd", "[  ][ab   ][cd]", {{3, 2}, {15, 2}, {45, 2}}, 14},
        // A word directly followed by <br> is one token, the tag the next.
        {"ab<br>cd", "[ab][cd]", {{3, 2}, {3, 14}}, 26},
        // Wider than the line: not broken, stays on its (first) line; the next word wraps.
        {"xxxxxxxxxxxxxxxxxxxxxxxxx yy", "[xxxxxxxxxxxxxxxxxxxxxxxxx ][yy]", {{3, 2}, {3, 14}}, 26},
        // A blank inside a tag: no tag, "<tab" and the rest are words.
        {"<tab 45>x", "[<tab][ ][45>x]", {{3, 2}, {27, 2}, {33, 2}}, 14},
        // Unknown tags and numbers below 1 are drawn as text.
        {"<foo><tab0><newline-3>", "[<foo>][<tab0>][<newline-3>]", {{3, 2}, {33, 2}, {3, 14}}, 26},
        // Tags are found without regard to case.
        {"a<BR>b", "[a][b]", {{3, 2}, {3, 14}}, 26},
        // <newline8>: down by 8 pixels only.
        {"a<newline8>b", "[a][b]", {{3, 2}, {3, 10}}, 22},
        // An empty text is one empty base line.
        {"", "", {}, 14},
    };
    for (const auto& c : cases) {
        ViewFixture f;
        f.Run(c.text);
        auto words = f.Words();
        EXPECT_EQ(Texts(words), c.tokens) << c.text;
        ASSERT_EQ(f.layout.wordRects.size(), c.positions.size()) << c.text;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(f.layout.wordRects[i].left, c.positions[i].x) << c.text << " word " << i;
            EXPECT_EQ(f.layout.wordRects[i].top, c.positions[i].y) << c.text << " word " << i;
        }
        EXPECT_EQ(f.layout.bottom, c.bottom) << c.text;
        EXPECT_EQ(f.layout.lineHeight, 12) << c.text;
    }
}

TEST(HtmlViewLayout, FontsColoursAndLineHeights)
{
    ViewFixture f;
    f.params.colors.red = 0x0000FF;
    f.params.colors.heading = 0x123456;
    f.Run("<b>ab</b>cd <red>ef</red>gh <h1><b>ij</b></h1>kl");
    auto w = f.Words();
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0]->font, HTML_FONT_BOLD);
    EXPECT_EQ(f.layout.wordRects[0].right - f.layout.wordRects[0].left, 14);  // bold: 7 a character
    EXPECT_EQ(w[1]->font, HTML_FONT_BASE);
    EXPECT_EQ(w[2]->color, 0x0000FFu);
    EXPECT_EQ(w[3]->color, 0x000000u);
    // <h1><b>: the bold base-size font in the heading colour.
    EXPECT_EQ(w[4]->font, HTML_FONT_BOLD);
    EXPECT_EQ(w[4]->color, 0x123456u);
    EXPECT_EQ(w[5]->font, HTML_FONT_BASE);
    EXPECT_EQ(w[5]->color, 0x000000u);
    // Bold lifts the line to 11 * 5 / 4 = 13, the heading to 14 ("Abq" in 14).
    EXPECT_EQ(f.layout.bottom, 2 + 14);

    f.Run("<b>ab");
    EXPECT_EQ(f.layout.bottom, 2 + 13);
    EXPECT_EQ(f.Words()[0]->rect.bottom, 2 + 13);  // the word's box has the line's height
}

TEST(HtmlViewLayout, TabStopsHangWrappedLines)
{
    for (int dpi : {96, 144}) {
        ResetScreenDpiForTest(dpi);
        int tab = dpi == 96 ? 45 : 67;
        ViewFixture f;
        f.Run("a<tab45>bbbbbbb ccccccc<br>eeee");
        const auto& r = f.layout.wordRects;
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(r[1].left, 3 + tab) << dpi;
        EXPECT_GT(r[2].top, r[1].top) << dpi;  // wrapped line ...
        EXPECT_EQ(r[2].left, 3 + tab) << dpi;  // ... continues at the tab stop
        EXPECT_EQ(r[3].left, 3) << dpi;        // after <br>: the left margin again
        EXPECT_GT(r[3].top, r[2].top) << dpi;
        // A tab stop left of x does not move x back.
        f.Run("aaaaaaaaaa<tab20>b");
        EXPECT_EQ(f.layout.wordRects[1].left, 63) << dpi;
        // Right tab: the next word ends at left + N.
        f.params.rect.right = 306;
        f.Run("a<rtab90>bb c");
        EXPECT_TRUE(f.Words()[1]->rightAligned);
        EXPECT_EQ(f.Words()[1]->rect.right, 3 + ScaleSizeForDpi(90, 90).cx) << dpi;
        EXPECT_EQ(f.layout.wordRects[2].left, 3 + ScaleSizeForDpi(90, 90).cx) << dpi;
    }
    ResetScreenDpiForTest();
}

TEST(HtmlViewLayout, RulesBandsAndPictures)
{
    ViewFixture f;
    f.params.colors.line = 0xABCDEF;
    f.Run("ab<hr>cd<smallhr>ef<yellowline><img2><img-1><bmp300>g");
    std::vector<HtmlViewStep> others;
    for (const auto& s : f.layout.steps)
        if (s.kind != HtmlViewStep::Word)
            others.push_back(s);
    ASSERT_EQ(others.size(), 6u);
    // <hr> after text: first a new line (y 14), the rule at 14 + 6, then y 26.
    EXPECT_EQ(others[0].kind, HtmlViewStep::Line);
    EXPECT_EQ(others[0].rect.left, 3);
    EXPECT_EQ(others[0].rect.top, 20);
    EXPECT_EQ(others[0].rect.right, 103);
    EXPECT_EQ(others[0].color, 0xABCDEFu);
    EXPECT_EQ(f.layout.wordRects[1].top, 26);
    // <smallhr>: from x at y + 2, then 5 down on the same x.
    EXPECT_EQ(others[1].rect.left, 15);
    EXPECT_EQ(others[1].rect.top, 28);
    EXPECT_EQ(f.layout.wordRects[2].top, 31);
    EXPECT_EQ(f.layout.wordRects[2].left, 15);
    // <yellowline>: the whole line grown by 1.
    EXPECT_EQ(others[2].kind, HtmlViewStep::Fill);
    EXPECT_EQ(others[2].color, 0xC0FFFFu);
    RECT band = {2, 30, 104, 44};
    EXPECT_EQ(others[2].rect.left, band.left);
    EXPECT_EQ(others[2].rect.top, band.top);
    EXPECT_EQ(others[2].rect.right, band.right);
    EXPECT_EQ(others[2].rect.bottom, band.bottom);
    // Images advance by size + 4 (also a negative one, which draws nothing);
    // a bitmap takes no room.
    EXPECT_EQ(others[3].kind, HtmlViewStep::Image);
    EXPECT_EQ(others[3].number, 2);
    EXPECT_EQ(others[3].rect.left, 27);
    EXPECT_EQ(others[4].number, -1);
    EXPECT_EQ(others[4].rect.left, 47);
    EXPECT_EQ(others[5].kind, HtmlViewStep::Bitmap);
    EXPECT_EQ(others[5].number, 300);
    EXPECT_EQ(f.layout.wordRects[3].left, 67);

    // An image that passes the right edge goes to the next line first.
    f.Run("aaaaaaaaaaaaaaa<img0>");
    EXPECT_EQ(f.layout.steps.back().rect.left, 3);
    EXPECT_EQ(f.layout.steps.back().rect.top, 14);
}

TEST(HtmlViewLayout, LinksAndButtonsTakeSlots)
{
    ViewFixture f;
    f.params.rect = {0, 0, 1006, 200};
    f.Run("http://a.de www.b.de WWW.C.DE www. http:// mailto:x@y.de <button>Ruf <b>an</b></button> https://d.de");
    struct {
        int type;
        const char* target;
    } expect[] = {
        {HTML_LINK_WEB, "http://a.de "},
        {HTML_LINK_WEB, "www.b.de "},
        {HTML_LINK_WEB, "WWW.C.DE "},
        {HTML_LINK_WEB, "http:// "},
        {HTML_LINK_MAIL, "x@y.de "},
        {HTML_LINK_BUTTON, ""},
        {HTML_LINK_NONE, ""},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.layout.linkTypes[i], expect[i].type) << i;
        EXPECT_STREQ(f.layout.links[i].GetString(), expect[i].target) << i;
    }
    auto w = f.Words();
    // "www." alone is no link; the mail link is drawn without its prefix.
    EXPECT_EQ(w[3]->font, HTML_FONT_BASE);
    EXPECT_EQ(w[5]->font, HTML_FONT_LINK);
    EXPECT_EQ(w[5]->color, f.params.colors.blue);
    EXPECT_STREQ(w[5]->text.GetString(), "x@y.de ");
    // The link rectangle is the drawn word's.
    EXPECT_EQ(f.layout.linkRects[4].left, f.layout.wordRects[5].left);
    EXPECT_EQ(f.layout.linkRects[4].right - f.layout.linkRects[4].left, 7 * 6);
    // The button reaches from its start to the right of its last word, down to the line's bottom.
    const RECT& b = f.layout.linkRects[5];
    EXPECT_EQ(b.left, f.layout.wordRects[6].left);
    EXPECT_EQ(b.right, f.layout.wordRects[7].right);
    EXPECT_EQ(b.bottom, 2 + 13);
    EXPECT_EQ(HitTestHtmlLinks(f.layout, b.left + 1, b.top + 1), 5);
    EXPECT_EQ(HitTestHtmlLinks(f.layout, b.right, b.top + 1), -1);

    // A closing tag without an opening one makes no region.
    f.Run("a</button>b<hbmp><green>c");
    EXPECT_EQ(f.layout.linkTypes[0], HTML_LINK_NONE);
    EXPECT_EQ(f.layout.steps.size(), 3u);  // <hbmp> draws nothing
    EXPECT_EQ(f.Words()[2]->color, 0x006400u);
}

TEST(HtmlViewLayout, ButtonPositionsCountOnlyButtons)
{
    ViewFixture f;
    f.params.rect = {0, 0, 2006, 400};
    f.Run("www.a.de <button>1</button> mailto:x@y.de <button>2</button> <button>3</button>");
    ASSERT_EQ(f.layout.linkTypes[0], HTML_LINK_WEB);
    const struct {
        int slot;
        int position;
    } cases[] = {
        {1, 0},
        {3, 1},
        {4, 2},
        {0, -1},
        {2, -1},
        {5, -1},
        {-1, -1},
        {kHtmlLinkSlots, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHtmlButtonPosition(f.layout, c.slot), c.position) << c.slot;
}

TEST(HtmlViewLayout, SlotLimits)
{
    ViewFixture f;
    f.params.rect = {0, 0, 2006, 400};
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += "www.a.de ";
    f.Run(text.c_str());
    // The eleventh automatic link is plain text.
    EXPECT_EQ(f.layout.linkTypes[9], HTML_LINK_WEB);
    EXPECT_EQ(f.layout.linkTypes[10], HTML_LINK_NONE);
    EXPECT_EQ(f.Words()[10]->font, HTML_FONT_BASE);
    EXPECT_EQ(f.Words()[10]->color, 0x000000u);

    // Buttons fill slots up to 19; a button in slot 10 or later is never hit.
    text.clear();
    for (int i = 0; i < 22; ++i)
        text += "<button>b</button>";
    f.Run(text.c_str());
    for (int i = 0; i < kHtmlLinkSlots; ++i)
        EXPECT_EQ(f.layout.linkTypes[i], HTML_LINK_BUTTON) << i;
    const RECT& tenth = f.layout.linkRects[10];
    EXPECT_EQ(HitTestHtmlLinks(f.layout, tenth.left, tenth.top), -1);
    const RECT& ninth = f.layout.linkRects[9];
    EXPECT_EQ(HitTestHtmlLinks(f.layout, ninth.left, ninth.top), 9);
    // After ten buttons no automatic link is made either.
    f.Run((text + " www.x.de").c_str());
    EXPECT_EQ(f.Words().back()->font, HTML_FONT_BASE);
}

TEST(HtmlViewLayout, SelectionHighlightsAndCollectsWords)
{
    ViewFixture f;
    f.params.selectable = true;
    f.params.colors.selBack = 0x111111;
    f.params.colors.selText = 0x222222;
    f.params.rect.right = 306;
    f.Run("one two three four");
    // Drag from inside "two" to inside "four" on the same line: words 1-3.
    POINT a = {f.layout.wordRects[1].left + 2, 5};
    POINT b = {f.layout.wordRects[3].left + 2, 6};
    f.params.selectedWords = SelectHtmlWords(f.layout.wordRects, b, a);
    EXPECT_EQ(f.params.selectedWords, (std::vector<int>{1, 2, 3}));
    f.Run("one two three four");
    // One blank between the words plus their own trailing blanks.
    EXPECT_STREQ(f.layout.selection.GetString(), "two  three  four");
    int fills = 0;
    for (const auto& s : f.layout.steps)
        if (s.kind == HtmlViewStep::Fill && s.color == 0x111111u)
            ++fills;
    EXPECT_EQ(fills, 3);
    EXPECT_EQ(f.Words()[0]->color, 0x000000u);
    EXPECT_EQ(f.Words()[2]->color, 0x222222u);

    // Without the selectable flag the indexes are ignored.
    f.params.selectable = false;
    f.Run("one two three four");
    EXPECT_TRUE(f.layout.selection.IsEmpty());

    // A drag down the left margin meets only the first word of each line.
    f.params.rect.right = 106;
    f.Run("aaaa bbbb cccc dddd");
    POINT top = {4, 0}, down = {4, 30};
    EXPECT_EQ(SelectHtmlWords(f.layout.wordRects, top, down), (std::vector<int>{0, 3}));
}

TEST(MarkupText, EscapedOutsideTextStaysText)
{
    struct {
        const char* outside;
        const char* escaped;
    } cases[] = {
        {"M\xFCller & Co", "M\xFCller & Co"},
        {"<button>x</button>", "\x8B"
                               "button\x9B"
                               "x\x8B/button\x9B"},
        {"a<b>c", "a\x8B"
                  "b\x9B"
                  "c"},
        {"<img0><bmp1>", "\x8Bimg0\x9B\x8B"
                         "bmp1\x9B"},
    };
    for (const auto& c : cases) {
        CString e = EscapeMarkupText(c.outside);
        EXPECT_STREQ(e.GetString(), c.escaped);
        ViewFixture f;
        f.Run(("<b>" + e + "</b>").GetString());
        EXPECT_EQ(f.layout.linkTypes[0], HTML_LINK_NONE) << c.outside;
        for (const auto& s : f.layout.steps)
            EXPECT_EQ(s.kind, HtmlViewStep::Word) << c.outside;
        for (auto* w : f.Words())
            EXPECT_EQ(w->font, HTML_FONT_BOLD) << c.outside;
        HtmlTextParams p;
        p.rect = {0, 0, 300, 40};
        FixedMeasurer m;
        HtmlTextLayout t;
        LayoutHtmlText(("<link>" + e + "</link>").GetString(), p, m, t);
        EXPECT_EQ(t.linkRects.size(), 1u) << c.outside;
    }
}

TEST(MarkupLinks, WebTargets)
{
    struct {
        const char* word;
        const char* target;
    } cases[] = {
        {"http://a.de ", "http://a.de"},
        {"HTTPS://a.de/x?y=1", "HTTPS://a.de/x?y=1"},
        {"www.a.de  ", "http://www.a.de"},
        {"WWW.A.DE", "http://WWW.A.DE"},
        {"http://", ""},
        {"www.", ""},
        {"file://c:/x", ""},
        {"javascript:alert(1)", ""},
        {"http://a.de\x01", ""},
        {"\\\\server\\share", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MakeWebLinkTarget(c.word).GetString(), c.target) << c.word;
}

// ---- mark-up text control ---------------------------------------------------

// 300 wide with the inner margin 4: text from 4 to 296. Standard line
// height 14 + 1 = 15; base text lowered by 11 + 1 - 8 - 0 = 4.
struct TextFixture {
    HtmlTextParams params;
    FixedMeasurer measurer;
    HtmlTextLayout layout;
    TextFixture() { params.rect = {0, 0, 300, 100}; }
    const HtmlTextLayout& Run(const char* text)
    {
        LayoutHtmlText(text, params, measurer, layout);
        return layout;
    }
    std::vector<const HtmlTextStep*> Words() const
    {
        std::vector<const HtmlTextStep*> w;
        for (const auto& s : layout.steps)
            if (s.kind == HtmlTextStep::Word)
                w.push_back(&s);
        return w;
    }
    std::string Tokens() const
    {
        std::string s;
        for (auto* w : Words())
            s += std::string("[") + w->text.GetString() + "]";
        return s;
    }
};

TEST(HtmlTextLayout, TokensLinesAndHeights)
{
    struct Case {
        const char* text;
        std::string tokens;
        int height, width;
    } cases[] = {
        {"ab cd", "[ab ][cd]", 15, 30},
        // Each blank at the front of the rest is a word of its own.
        {"a  b", "[a ][ ][b]", 15, 24},
        // An unrecognised tag shows without its ">"; a tag ended by a blank loses the blank.
        {"<foo>x", "[<foo][x]", 15, 30},
        {"<b x", "[<b][x]", 15, 18},
        {"<B>a</b><br>b", "[a][b]", 30, 7},
        {"a<br.5>b", "[a][b]", 22, 6},
        // A word wider than the line stays on it (clipped).
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx y",
         "[xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ][y]", 30, 348},
        {"", "", 15, 0},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.Run(c.text);
        EXPECT_EQ(f.Tokens(), c.tokens) << c.text;
        EXPECT_EQ(f.layout.height, c.height) << c.text;
        EXPECT_EQ(f.layout.width, c.width) << c.text;
        EXPECT_EQ(f.layout.lineHeight, 15) << c.text;
    }
}

// Bytes from 0x80 up (1252 umlauts, sharp s, the angle quotes of escaped
// text) are letters to both passes: a word starting or ending with one keeps
// its blank and the next word starts after it.
TEST(MarkupLayout, NonAsciiWordsKeepTheirBlanks)
{
    struct Case {
        const char* text;
        std::string tokens;
        std::vector<int> lefts;  // of each word, in the text control (6 per character, from 4)
    } cases[] = {
        {"Programmsprache f\xFCr diesen", "[Programmsprache ][f\xFCr ][diesen]", {4, 100, 124}},
        {"W\xE4hlen \xDC"
         "bersicht \xC4nderung",
         "[W\xE4hlen ][\xDC"
         "bersicht ][\xC4nderung]",
         {4, 46, 106}},
        {"gro\xDF <b>\xF6l</b> \xE9t\xE9", "[gro\xDF ][\xF6l][ ][\xE9t\xE9]", {4, 34, 48, 54}},
        {"\x8B"
         "a\x9B \xA0 \xFF",
         "[\x8B"
         "a\x9B ][\xA0 ][\xFF]",
         {4, 28, 40}},
    };
    for (const auto& c : cases) {
        TextFixture text;
        text.Run(c.text);
        EXPECT_EQ(text.Tokens(), c.tokens) << c.text;
        std::vector<int> lefts;
        for (auto* w : text.Words())
            lefts.push_back(w->rect.left);
        EXPECT_EQ(lefts, c.lefts) << c.text;

        // In the view each word starts where the one before ends.
        ViewFixture view;
        view.params.rect.right = 300;
        view.Run(c.text);
        EXPECT_EQ(Texts(view.Words()), c.tokens) << c.text;
        ASSERT_EQ(view.layout.wordRects.size(), c.lefts.size()) << c.text;
        for (size_t i = 1; i < c.lefts.size(); ++i)
            EXPECT_EQ(view.layout.wordRects[i].left, view.layout.wordRects[i - 1].right) << c.text << " " << i;
    }
}

TEST(HtmlTextLayout, BaselineHeadingAndWrapping)
{
    TextFixture f;
    f.Run("a<big>B</big>c");
    auto w = f.Words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0]->rect.top, 4);  // base text on the big text's baseline
    EXPECT_EQ(w[1]->rect.top, 0);  // big text at the line top
    EXPECT_TRUE(w[1]->font.big);
    EXPECT_FALSE(w[2]->font.big);

    // The line after a heading is as high as the heading (Abq: 14); the next one standard.
    f.Run("x<h1>Head</h1><br>one<br>two<br>three");
    w = f.Words();
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[1]->rect.left, 4);  // the heading restarts at the top left
    EXPECT_EQ(w[2]->rect.top, 14 + 4);
    EXPECT_EQ(w[3]->rect.top, 28 + 4);
    EXPECT_EQ(w[4]->rect.top, 43 + 4);
    EXPECT_EQ(f.layout.height, 58);

    // Wrapping: 48 pixels a word, five fit in 292.
    f.Run("aaaaaaa aaaaaaa aaaaaaa aaaaaaa aaaaaaa aaaaaaa aaaaaaa");
    w = f.Words();
    EXPECT_EQ(w[5]->rect.left, 244);
    EXPECT_EQ(w[6]->rect.left, 4);
    EXPECT_EQ(w[6]->rect.top, 15 + 4);
    EXPECT_EQ(f.layout.width, 288);

    // <right>: right-aligned at the right edge, then a new line.
    f.Run("<right>9 a");
    w = f.Words();
    EXPECT_TRUE(w[0]->rightAligned);
    EXPECT_EQ(w[0]->rect.right, 296);
    EXPECT_EQ(w[1]->rect.top, 15 + 4);
}

TEST(HtmlTextLayout, LinkRectangles)
{
    TextFixture f;
    f.params.colors.link = 0x0000AA;
    f.Run("Siehe <link>Kontakt</link> oder <link>Mail</link>");
    ASSERT_EQ(f.layout.linkRects.size(), 2u);
    const RECT& a = f.layout.linkRects[0];
    EXPECT_EQ(a.left, 4 + 36);
    EXPECT_EQ(a.right, 4 + 36 + 42);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.bottom, 15);
    auto w = f.Words();
    EXPECT_TRUE(w[1]->font.underline);
    EXPECT_EQ(w[1]->color, 0x0000AAu);
    EXPECT_FALSE(w[2]->font.underline);
    EXPECT_EQ(w[2]->color, 0x000000u);

    // Not underlined when switched off.
    f.params.underlineLinks = false;
    f.Run("<link>x</link>");
    EXPECT_FALSE(f.Words()[0]->font.underline);

    // A link whose first word wraps starts on the new line; one that wraps
    // later reaches the right edge.
    f.params.rect = {0, 0, 108, 100};  // 100 wide
    f.Run("aaaaaaaaaaaaa <link>bbbbb</link> <link>cc ddddddddddd</link>");
    ASSERT_EQ(f.layout.linkRects.size(), 2u);
    EXPECT_EQ(f.layout.linkRects[0].left, 4);
    EXPECT_EQ(f.layout.linkRects[0].top, 15);
    EXPECT_EQ(f.layout.linkRects[0].right, 4 + 30);
    EXPECT_EQ(f.layout.linkRects[1].top, 15);
    EXPECT_EQ(f.layout.linkRects[1].right, 104);
    EXPECT_EQ(f.layout.linkRects[1].bottom, 45);

    EXPECT_TRUE(HtmlTextHasLinks("a <LINK>b</link>"));
    EXPECT_FALSE(HtmlTextHasLinks("a <lin>b"));
}

TEST(HtmlTextLayout, SquaresIconsBandsAndMarks)
{
    TextFixture f;
    f.params.tabPos = 100;
    f.Run("<iblue>a<tab>b<mark>c</mark>d<line>e<br>f<itablet>");
    std::vector<const HtmlTextStep*> squares, lines, icons;
    for (const auto& s : f.layout.steps) {
        if (s.kind == HtmlTextStep::Square) squares.push_back(&s);
        if (s.kind == HtmlTextStep::Line) lines.push_back(&s);
        if (s.kind == HtmlTextStep::Icon) icons.push_back(&s);
    }
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0]->rect.left, 8);
    EXPECT_EQ(squares[0]->rect.top, 1);
    EXPECT_EQ(squares[0]->rect.right, 20);
    EXPECT_EQ(squares[0]->rect.bottom, 14);
    EXPECT_EQ(squares[0]->color, 0xFFCCAAu);
    auto w = f.Words();
    EXPECT_EQ(w[0]->rect.left, 24);
    EXPECT_EQ(w[1]->rect.left, 104);  // <tab>
    EXPECT_TRUE(w[2]->marked);
    EXPECT_EQ(w[2]->markRect.left, 110);
    EXPECT_EQ(w[2]->markRect.right, 116);
    EXPECT_FALSE(w[3]->marked);
    // <line>: a 4-pixel band from 4 left of the text area, its line 2 below its top.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->rect.left, 0);
    EXPECT_EQ(lines[0]->rect.right, 300);
    EXPECT_EQ(lines[0]->rect.top, 15 + 2);
    EXPECT_EQ(w[4]->rect.left, 0);
    EXPECT_EQ(w[5]->rect.top, 19 + 4);
    // Inline icon: the base font's height, advance size + max(2, size / 4).
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->number, 2);
    EXPECT_EQ(icons[0]->rect.right - icons[0]->rect.left, 10);
    EXPECT_EQ(f.layout.width, 118);  // the first line is the widest

    // A square with less than 20 pixels left goes to the next line first.
    f.Run("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa<ired>");
    EXPECT_EQ(f.layout.steps.back().rect.left, 8);
    EXPECT_EQ(f.layout.steps.back().rect.top, 16);
}

}  // namespace

namespace {

std::vector<std::string> g_mailed;
bool RecordMail(const CString& address)
{
    g_mailed.push_back(address.GetString());
    return true;
}

TEST(MarkupLinks, MailGoesOnlyThroughTheHook)
{
    FakeUiServices services;
    EXPECT_FALSE(OpenMailLink("a@b.de"));
    services.mail = RecordMail;
    struct {
        const char* word;
        bool ok;
    } cases[] = {
        {"a@b.de ", true},
        {"  ", false},
        {"a@b.de\r\nBcc:x@y", false},
        {"a b@c.de", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenMailLink(c.word), c.ok) << c.word;
    EXPECT_EQ(g_mailed, (std::vector<std::string>{"a@b.de"}));
}

}  // namespace
