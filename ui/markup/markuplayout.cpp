/*
 * Breaks tagged text into positioned drawing steps for two controls, without drawing anything
 * itself. Each of the two layout functions resets the result and runs a pass object over the text
 * once, cutting it into tag and word tokens. Tags change the pass's state (pen position, font,
 * colour, line height) or add a rule, picture or fill; words are measured through ITextMeasurer,
 * wrapped at the right edge and appended to the steps. Link and word rectangles are recorded on
 * the way, and the hit test and selection functions work on those.
 */
#include "ui/markup/markuplayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/dpi.h"

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(const char* a, int length, const char* b)
{
    int n = (int)strlen(b);
    if (n != length)
        return false;
    for (int i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(const char* a, int length, const char* prefix)
{
    int n = (int)strlen(prefix);
    if (length < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != LowerAscii(prefix[i]))
            return false;
    return true;
}

int ScaleDpi(int n)
{
    return ScaleSizeForDpi(n, n).cx;
}

RECT MakeRect(int l, int t, int r, int b)
{
    RECT rc = { l, t, r, b };
    return rc;
}

bool IsEmptyRect(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// ---- tokens of the view ----------------------------------------------------

// Length of the token at text: a "<" token runs to the first ">"
// (inclusive) or the first blank (exclusive); any other token runs to the
// first blank and over the blanks after it, or to the next "<".
int NextViewToken(const char* text)
{
    // The result is at least 1 for non-empty text, which ViewPass::Run needs to move on: "<b>x"
    // gives 3, "<a b" gives 2 and "ab  c" gives 4.
    int i = 0;
    if (text[0] == '<') {
        for (i = 1; text[i]; ++i) {
            if (text[i] == '>')
                return i + 1;
            if (text[i] == ' ')
                return i;
        }
        return i;
    }
    while (text[i] && text[i] != ' ' && text[i] != '<')
        ++i;
    if (text[i] == ' ')
        while (text[i] == ' ')
            ++i;
    return i;
}

// The order is that of kViewTags, as the index found there is cast to ViewTag.
enum ViewTag {
    VT_BR = 0, VT_STRONG, VT_STRONG_END, VT_RED, VT_RED_END, VT_HR, VT_YELLOWLINE, VT_TAB, VT_IMG, VT_BMP,
    VT_H1, VT_H1_END, VT_RTAB, VT_SMALLHR, VT_NEWLINE, VT_HBMP, VT_BUTTON, VT_BUTTON_END, VT_B, VT_B_END,
    VT_BLUE, VT_BLUE_END, VT_GREEN, VT_GREEN_END, VT_NONE
};

// Entries without ">" are prefixes of the numeric tags; a closed token cannot equal them, so they
// are left to the second search.
const char* const kViewTags[24] = {
    "<br>", "<strong>", "</strong>", "<red>", "</red>", "<hr>", "<yellowline>", "<tab", "<img", "<bmp",
    "<h1>", "</h1>", "<rtab", "<smallhr>", "<newline", "<hbmp>", "<button>", "</button>", "<b>", "</b>",
    "<blue>", "</blue>", "<green>", "</green>",
};

// The tag a closed token stands for, with its number for the numeric tags.
ViewTag LookUpViewTag(const char* token, int length, int& number)
{
    number = 0;
    if (length < 2 || token[length - 1] != '>')
        return VT_NONE;
    for (int i = 0; i < 24; ++i)
        if (EqualsNoCase(token, length, kViewTags[i]))
            return (ViewTag)i;
    static const ViewTag numeric[] = { VT_TAB, VT_IMG, VT_BMP, VT_RTAB, VT_NEWLINE };
    // The number follows the prefix and atoi stops at the ">": "<tab40>" gives 40. Pictures accept
    // 0 and negatives, so they look for a digit or minus sign; the others need at least 1, and
    // "<tab>" ends up as a word.
    for (ViewTag tag : numeric) {
        const char* prefix = kViewTags[tag];
        int n = (int)strlen(prefix);
        if (!StartsWithNoCase(token, length, prefix))
            continue;
        const char* after = token + n;
        number = atoi(after);
        if (tag == VT_IMG || tag == VT_BMP) {
            if ((*after >= '0' && *after <= '9') || *after == '-')
                return tag;
        } else if (number >= 1) {
            return tag;
        }
    }
    number = 0;
    return VT_NONE;
}

// ---- tokens of the text control ---------------------------------------------

enum TextTag {
    // The order is that of kTextTags. The five colour squares and the three icons have to stay
    // consecutive, because Tag subtracts TT_IBLUE and TT_IVIEW to get an index.
    TT_NONE = 0, TT_B, TT_B_END, TT_U, TT_U_END, TT_LINK, TT_LINK_END, TT_BIG, TT_BIG_END, TT_BR, TT_LINE,
    TT_BLUE, TT_BLUE_END, TT_RED, TT_RED_END, TT_H1, TT_H1_END, TT_GREEN, TT_GREEN_END,
    TT_IBLUE, TT_IGREEN, TT_IYELLOW, TT_IRED, TT_IWHITE, TT_RIGHT, TT_GRAYLINE, TT_IVIEW, TT_IGEAR, TT_ITABLET,
    TT_GRAY, TT_GRAY_END, TT_MARK, TT_MARK_END, TT_TAB, TT_BR_HALF
};

const char* const kTextTags[35] = {
    "", "<b>", "</b>", "<u>", "</u>", "<link>", "</link>", "<big>", "</big>", "<br>", "<line>",
    "<blue>", "</blue>", "<red>", "</red>", "<h1>", "</h1>", "<green>", "</green>",
    "<iblue>", "<igreen>", "<iyellow>", "<ired>", "<iwhite>", "<right>", "<grayline>", "<iview>", "<igear>", "<itablet>",
    "<gray>", "</gray>", "<mark>", "</mark>", "<tab>", "<br.5>",
};

TextTag LookUpTextTag(const char* token, int length)
{
    for (int i = 1; i < 35; ++i)
        if (EqualsNoCase(token, length, kTextTags[i]))
            return (TextTag)i;
    return TT_NONE;
}

}  // namespace

MarkupFontStyle HtmlFontStyle(HtmlFontKind kind)
{
    MarkupFontStyle s;
    s.bold = kind == HTML_FONT_BOLD;
    s.underline = kind == HTML_FONT_LINK;
    s.big = kind == HTML_FONT_HEADING;
    return s;
}

// ---------------------------------------------------------------------------
// Mark-up text view
//
// Tags (no nesting: a closing tag restores the base font or the text colour):
//   <br>  <b> </b> <strong> </strong>  <red> </red> <blue> </blue> <green> </green>
//   <hr> <smallhr> <yellowline>  <h1> </h1>  <tabN> <rtabN> <newlineN>
//   <imgN> <bmpN> <hbmp>  <button> </button>
// Automatic links: "http://", "www." (web) and "mailto:" (mail) words.

namespace {

class ViewPass {
public:
    ViewPass(const HtmlViewParams& p, ITextMeasurer& m, HtmlViewLayout& o) : params(p), measurer(m), out(o) {}

    void Run(const char* text);

private:
    void Tag(ViewTag tag, int number);
    void WordToken(const char* token, int length);
    void LineBreak();
    int AbqHeight(HtmlFontKind font) { return measurer.MeasureText(HtmlFontStyle(font), "Abq", 3).cy; }
    int FreeSlot() const
    {
        // Slots are filled from 0 and not released during a run, so the used ones have no gaps;
        // kHtmlLinkSlots means full.
        for (int i = 0; i < kHtmlLinkSlots; ++i)
            if (out.linkTypes[i] == HTML_LINK_NONE)
                return i;
        return kHtmlLinkSlots;
    }
    bool IsSelected(int index) const
    {
        return std::find(params.selectedWords.begin(), params.selectedWords.end(), index) != params.selectedWords.end();
    }

    const HtmlViewParams& params;
    ITextMeasurer& measurer;
    HtmlViewLayout& out;

    int left = 0, top = 0, right = 0;
    int x = 0, y = 0;
    int baseHeight = 0, lineHeight = 0;
    // Indent of automatically wrapped lines, set by "<tabN>" and cleared by the line break tags.
    int hanging = 0;
    // Distance from left where the next word has to end; 0 when no right tab is waiting.
    int rightTab = 0;
    HtmlFontKind font = HTML_FONT_BASE;
    COLORREF color = 0;
    bool inButton = false;
    int buttonX = 0, buttonY = 0, buttonRight = 0;
};

void ViewPass::Run(const char* text)
{
    left = params.rect.left + params.margins[0];
    top = params.rect.top + params.margins[1];
    right = params.rect.right - params.margins[2];
    color = params.colors.text;
    int abq = AbqHeight(HTML_FONT_BASE);
    baseHeight = abq + abq / 4;
    out.lineHeight = baseHeight;
    lineHeight = baseHeight;
    x = left;
    y = top;
    if (text) {
        const char* p = text;
        while (*p) {
            int length = NextViewToken(p);
            int number = 0;
            ViewTag tag = *p == '<' ? LookUpViewTag(p, length, number) : VT_NONE;
            if (tag != VT_NONE)
                Tag(tag, number);
            else
                WordToken(p, length);
            p += length;
        }
    }
    // The last line counts even when nothing stands on it, so null text gives one base line.
    out.bottom = y + lineHeight;
}

void ViewPass::LineBreak()
{
    x = left;
    // Moves by the height the finished line grew to; the new line starts again at the base height.
    // Wrapping in WordToken does the same but keeps the hanging indent.
    y += lineHeight;
    lineHeight = baseHeight;
    hanging = 0;
    rightTab = 0;
}

void ViewPass::Tag(ViewTag tag, int number)
{
    HtmlViewStep step;
    switch (tag) {
    case VT_BR:
        LineBreak();
        break;
    case VT_STRONG:
    case VT_B:
        font = HTML_FONT_BOLD;
        lineHeight = std::max(lineHeight, AbqHeight(HTML_FONT_BOLD) * 5 / 4);
        break;
    case VT_STRONG_END:
    case VT_B_END:
        font = HTML_FONT_BASE;
        break;
    case VT_RED:
        color = params.colors.red;
        break;
    case VT_RED_END:
    case VT_BLUE_END:
    case VT_GREEN_END:
        color = params.colors.text;
        break;
    case VT_BLUE:
        color = params.colors.blue;
        break;
    case VT_GREEN:
        color = 0x006400;
        break;
    case VT_HR:
        // Text already on the line is finished first. With a base height of 20 and y at 100 the
        // rule is placed at 110 and the pen goes to 120.
        if (x > left) {
            y += lineHeight;
            x = left;
            lineHeight = baseHeight;
            hanging = 0;
        }
        step.kind = HtmlViewStep::Line;
        step.rect = MakeRect(x, y + baseHeight / 2, right, y + baseHeight / 2);
        step.color = params.colors.line;
        out.steps.push_back(step);
        y += baseHeight;
        break;
    case VT_YELLOWLINE:
        // Uses the line height reached so far and is added before the words that follow, so that
        // they end up on top of it when steps are drawn in order.
        step.kind = HtmlViewStep::Fill;
        step.rect = MakeRect(left - 1, y - 1, right + 1, y + lineHeight + 1);
        step.color = 0xC0FFFF;
        out.steps.push_back(step);
        break;
    case VT_TAB:
        hanging = ScaleDpi(number);
        // The pen is not moved back: when it is already past the tab, just the hanging indent
        // changes.
        x = std::max(x, left + hanging);
        break;
    case VT_IMG:
        if (x + params.imageSize > right) {
            y += lineHeight;
            x = left;
        }
        step.kind = HtmlViewStep::Image;
        step.rect = MakeRect(x, y, x + params.imageSize, y + params.imageSize);
        step.number = number;
        out.steps.push_back(step);
        x += params.imageSize + 4;
        break;
    case VT_BMP:
        step.kind = HtmlViewStep::Bitmap;
        step.rect = MakeRect(x, y, x, y);
        step.number = number;
        out.steps.push_back(step);
        break;
    case VT_H1:
        font = HTML_FONT_HEADING;
        color = params.colors.heading;
        lineHeight = std::max(lineHeight, AbqHeight(HTML_FONT_HEADING));
        break;
    case VT_H1_END:
        color = params.colors.text;
        font = HTML_FONT_BASE;
        break;
    case VT_RTAB:
        rightTab = ScaleDpi(number);
        break;
    case VT_SMALLHR:
        step.kind = HtmlViewStep::Line;
        // The rule starts at the pen and y moves 5 on while x stays, so this is not a line break.
        step.rect = MakeRect(x, y + 2, right, y + 2);
        step.color = params.colors.line;
        out.steps.push_back(step);
        y += 5;
        break;
    case VT_NEWLINE:
        x = left;
        y += number;
        lineHeight = baseHeight;
        hanging = 0;
        rightTab = 0;
        break;
    case VT_HBMP:
        // Recognised without effect, so that the tag is not shown as a word.
        break;
    case VT_BUTTON:
        inButton = true;
        buttonX = x;
        buttonY = y;
        buttonRight = x;
        break;
    case VT_BUTTON_END: {
        if (!inButton)
            break;
        inButton = false;
        int slot = FreeSlot();
        // With all slots taken the button's text stays but gets no link rectangle.
        if (slot < kHtmlLinkSlots) {
            out.linkTypes[slot] = HTML_LINK_BUTTON;
            out.linkRects[slot] = MakeRect(buttonX, buttonY, buttonRight, y + lineHeight);
        }
        break;
    }
    case VT_NONE:
        break;
    }
}

void ViewPass::WordToken(const char* token, int length)
{
    CString word(token, length);
    int linkType = HTML_LINK_NONE;
    // The lengths count the word without its trailing blanks.
    int bare = length;
    while (bare > 0 && token[bare - 1] == ' ')
        --bare;
    // Once the slots for automatic links are taken, later addresses are laid out as plain words.
    if (FreeSlot() < kHtmlAutoLinkSlots) {
        if ((bare >= 7 && StartsWithNoCase(token, length, "http://")) ||
            (bare >= 5 && StartsWithNoCase(token, length, "www.")))
            linkType = HTML_LINK_WEB;
        else if (bare >= 8 && StartsWithNoCase(token, length, "mailto:")) {
            linkType = HTML_LINK_MAIL;
            // The prefix of 7 characters is dropped from both the shown word and the stored link.
            word = word.Mid(7);
        }
    }
    HtmlFontKind wordFont = linkType ? HTML_FONT_LINK : font;
    COLORREF wordColor = linkType ? params.colors.blue : color;

    SIZE size = measurer.MeasureText(HtmlFontStyle(wordFont), word.GetString(), word.GetLength());
    // A word at the left edge is not wrapped, or one wider than the view would just leave an empty
    // line. With left 0, right 100, hanging 20 and x 80, a 30 wide word moves to x 20 on the next
    // line.
    if (x > left && x + size.cx > right) {
        y += lineHeight;
        lineHeight = baseHeight;
        x = left + hanging;
    }
    lineHeight = std::max(lineHeight, (int)size.cy);

    // This is the position the word takes in wordRects below, the same numbering that
    // SelectHtmlWords returns.
    int index = (int)out.wordRects.size();
    HtmlViewStep step;
    step.kind = HtmlViewStep::Word;
    step.text = word;
    step.font = wordFont;
    step.color = wordColor;
    if (rightTab) {
        step.rect = MakeRect(x, y, left + rightTab, y + lineHeight);
        step.rightAligned = true;
        // Steps back by the word's width, so that the common x += size.cx ends exactly at the tab:
        // for left 0, tab 200 and width 30, x is 170 and then 200.
        x = left + rightTab - size.cx;
        rightTab = 0;
    } else {
        if (params.selectable && IsSelected(index)) {
            HtmlViewStep fill;
            fill.kind = HtmlViewStep::Fill;
            fill.rect = MakeRect(x, y, std::min(x + (int)size.cx, right), y + lineHeight);
            fill.color = params.colors.selBack;
            out.steps.push_back(fill);
            step.color = params.colors.selText;
            if (!out.selection.IsEmpty())
                out.selection += ' ';
            out.selection += word;
        }
        step.rect = MakeRect(x, y, right, y + lineHeight);
    }
    out.steps.push_back(step);

    // The measured size, not the step's rectangle that runs to the right edge, so that hits and
    // selection meet just the word.
    RECT wordRect = MakeRect(x, y, x + size.cx, y + size.cy);
    if (linkType) {
        // No slot has been taken since the check above, so this one is free and lies within the
        // automatic range.
        int slot = FreeSlot();
        out.linkTypes[slot] = linkType;
        out.links[slot] = word;
        out.linkRects[slot] = wordRect;
    }
    out.wordRects.push_back(wordRect);
    x += size.cx;
    if (inButton)
        buttonRight = std::max(buttonRight, (int)wordRect.right);
}

}  // namespace

void LayoutHtmlView(const char* text, const HtmlViewParams& params, ITextMeasurer& measurer, HtmlViewLayout& out)
{
    // A reused result must be emptied first, since FreeSlot reads the link types to find room.
    out = HtmlViewLayout();
    ViewPass(params, measurer, out).Run(text);
}

int HitTestHtmlLinks(const HtmlViewLayout& layout, int x, int y)
{
    for (int i = 0; i < kHtmlAutoLinkSlots; ++i) {
        // Slots are used in order, so the first empty one ends the search. Right and bottom edges
        // do not belong to a link.
        if (layout.linkTypes[i] == HTML_LINK_NONE)
            break;
        const RECT& r = layout.linkRects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

std::vector<int> SelectHtmlWords(const std::vector<RECT>& wordRects, POINT anchor, POINT pointer)
{
    // The spanned rectangle includes both points, so a drag along a line
    // of one pixel still meets the words it crosses.
    RECT span = MakeRect(std::min(anchor.x, pointer.x), std::min(anchor.y, pointer.y),
                         std::max(anchor.x, pointer.x) + 1, std::max(anchor.y, pointer.y) + 1);
    // Words are picked by touching the rectangle, not by reading order, and their indexes come out
    // ascending.
    std::vector<int> selected;
    for (size_t i = 0; i < wordRects.size(); ++i) {
        const RECT& r = wordRects[i];
        if (IsEmptyRect(r))
            continue;
        if (r.left < span.right && span.left < r.right && r.top < span.bottom && span.top < r.bottom)
            selected.push_back((int)i);
    }
    return selected;
}

CString MakeWebLinkTarget(const CString& word)
{
    CString target = word;
    target.TrimRight(' ');
    const char* s = target.GetString();
    int n = target.GetLength();
    // A control character anywhere rejects the word; the cast keeps bytes from 0x80 up from
    // looking negative.
    for (int i = 0; i < n; ++i)
        if ((unsigned char)s[i] < 0x20 || s[i] == 0x7F)
            return CString();
    if (StartsWithNoCase(s, n, "http://") || StartsWithNoCase(s, n, "https://")) {
        int prefix = StartsWithNoCase(s, n, "http://") ? 7 : 8;
        // A bare prefix gives an empty string, the same result as for a word that is no web link.
        return n > prefix ? target : CString();
    }
    if (StartsWithNoCase(s, n, "www.") && n > 4)
        return "http://" + target;
    return CString();
}

// ---------------------------------------------------------------------------
// Mark-up text control
//
// Tags: <b> </b> <u> </u> <link> </link> <big> </big> <h1> </h1> <br> <br.5>
//   <line> <grayline> <blue> </blue> <red> </red> <green> </green> <gray>
//   </gray> <mark> </mark> <tab> <right>, colour squares <iblue> <igreen>
//   <iyellow> <ired> <iwhite>, inline icons <iview> <igear> <itablet>.
// Every line is as high as a "<big>" line; base text sits on the big
// text's baseline.

namespace {

class TextPass {
public:
    TextPass(const HtmlTextParams& p, ITextMeasurer& m, HtmlTextLayout& o) : params(p), measurer(m), out(o) {}

    void Run(const char* text);

private:
    void Tag(TextTag tag);
    void Word(const char* text, int length);
    void LineBreak(bool half = false);
    void Band(COLORREF pen);
    void Track() { out.width = std::max(out.width, x - left); }

    const HtmlTextParams& params;
    ITextMeasurer& measurer;
    HtmlTextLayout& out;

    int left = 0, top = 0, right = 0;
    int x = 0, y = 0;
    int lineStart = 0;            // x where the current line began
    // registerHeight is the height the next line break gives to the new line; after one use it
    // returns to standard.
    int lineHeight = 0, registerHeight = 0, standard = 0;
    int baseOffset = 0;
    MarkupFontStyle font;
    COLORREF color = 0;
    bool marking = false;
    bool rightNext = false;
    bool inLink = false;
    int linkX = 0, linkY = 0;
    bool linkWrapped = false;
    bool linkAtNextWord = false;  // the link starts at the next word
};

void TextPass::Run(const char* text)
{
    left = params.rect.left + params.innerMargin;
    right = params.rect.right - params.innerMargin;
    top = params.rect.top;
    color = params.colors.text;

    MarkupFontStyle big;
    big.big = true;
    MarkupFontMetrics bm = measurer.GetFontMetrics(big);
    MarkupFontMetrics base = measurer.GetFontMetrics(MarkupFontStyle());
    standard = bm.height + bm.externalLeading;
    // Lowers base text onto the big baseline: a big ascent of 20 and a base ascent of 13 without
    // leading give 7, and 2 is the least.
    baseOffset = std::max(2, bm.ascent + bm.externalLeading - base.ascent - base.externalLeading);
    out.lineHeight = standard;
    lineHeight = standard;
    registerHeight = standard;
    x = left;
    lineStart = left;
    y = top;

    const char* p = text ? text : "";
    while (*p) {
        if (*p == '<') {
            int i = 1;
            while (p[i] && p[i] != '>' && p[i] != ' ')
                ++i;
            if (p[i] == '>') {
                TextTag tag = LookUpTextTag(p, i + 1);
                if (tag != TT_NONE)
                    Tag(tag);
                else
                    Word(p, i);   // shown without its closing ">"
                p += i + 1;
            } else {
                Word(p, i);
                // Skips the blank that ended the run but not the terminator: "< b" gives the word
                // "<" and continues at "b".
                p += p[i] ? i + 1 : i;
            }
            continue;
        }
        int i = 0;
        while (p[i] && p[i] != '<' && p[i] != ' ')
            ++i;
        if (p[i] == ' ')
            ++i;
        Word(p, i);
        p += i;
    }
    Track();
    out.height = y + lineHeight - top;
}

void TextPass::LineBreak(bool half)
{
    Track();
    y += lineHeight;
    // With a standard height of 20, "a<br.5><br>b" puts a at 0, opens a 10 high line at 20 and
    // puts b's line at 30.
    lineHeight = half ? registerHeight / 2 : registerHeight;
    registerHeight = standard;
    x = left;
    lineStart = left;
    if (inLink)
        linkWrapped = true;
}

void TextPass::Band(COLORREF pen)
{
    // The rule gets a line of its own, 4 high. y is not advanced here, so a break tag has to
    // follow to bring the next word below the rule.
    if (x != lineStart)
        LineBreak();
    lineHeight = 4;
    HtmlTextStep step;
    step.kind = HtmlTextStep::Line;
    step.rect = MakeRect(left - 4, y + 2, right + 4, y + 2);
    step.color = pen;
    out.steps.push_back(step);
    x = left - 4;
    // Marks the line as still empty, so that the wrap tests and a second rule do not treat the pen
    // as past text.
    lineStart = x;
}

void TextPass::Tag(TextTag tag)
{
    HtmlTextStep step;
    switch (tag) {
    case TT_B: font.bold = true; break;
    case TT_B_END: font.bold = false; break;
    case TT_U: font.underline = true; break;
    case TT_U_END: font.underline = false; break;
    case TT_LINK:
        inLink = true;
        linkX = x;
        linkY = y;
        linkWrapped = false;
        // Lets Word move the link's start when its first word does not fit and wraps.
        linkAtNextWord = true;
        font.underline = params.underlineLinks;
        color = params.colors.link;
        break;
    case TT_LINK_END:
        font.underline = false;
        if (inLink) {
            // One rectangle covers the link: opened at x 60, y 0 and closed on a second line of
            // height 20 starting at y 20, it runs from 60 to right and from 0 to 40.
            int r = linkWrapped ? right : x;
            out.linkRects.push_back(MakeRect(linkX, linkY, r, y + lineHeight));
        }
        inLink = false;
        linkAtNextWord = false;
        color = params.colors.text;
        break;
    case TT_BIG: font.big = true; break;
    case TT_BIG_END:
    case TT_H1_END:
        font.big = false;
        break;
    case TT_BR: LineBreak(); break;
    case TT_BR_HALF: LineBreak(true); break;
    case TT_LINE: Band(params.colors.line); break;
    case TT_GRAYLINE: Band(params.colors.grayLine); break;
    case TT_BLUE: color = params.colors.blue; break;
    case TT_BLUE_END:
    case TT_RED_END:
    case TT_GREEN_END:
    case TT_GRAY_END:
        color = params.colors.text;
        break;
    case TT_RED: color = params.colors.red; break;
    case TT_GREEN: color = params.colors.green; break;
    case TT_GRAY: color = params.colors.gray; break;
    case TT_H1: {
        font.big = true;
        // The heading goes to the top whatever came before it; registerHeight gives the following
        // line the same height.
        y = top;
        x = left;
        lineStart = left;
        MarkupFontStyle big = font;
        lineHeight = measurer.MeasureText(big, "Abq", 3).cy;
        registerHeight = lineHeight;
        break;
    }
    case TT_IBLUE:
    case TT_IGREEN:
    case TT_IYELLOW:
    case TT_IRED:
    case TT_IWHITE: {
        static const COLORREF fills[] = { 0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xFFFFFF };
        // No break in an area of 20 or less, where a new line would have no more room. The square
        // takes 20: at x 10 it spans 14 to 26 and the pen goes to 30.
        if (right - x < 20 && right - left > 20)
            LineBreak();
        step.kind = HtmlTextStep::Square;
        step.rect = MakeRect(x + 4, y + 1, x + 16, y + 14);
        step.color = fills[tag - TT_IBLUE];
        out.steps.push_back(step);
        x += 20;
        break;
    }
    case TT_RIGHT: rightNext = true; break;
    case TT_IVIEW:
    case TT_IGEAR:
    case TT_ITABLET: {
        // Follows the font height within 8 to 32: height 20 advances 20 + 5 = 25, height 6 becomes
        // 8 and advances 10.
        int size = std::min(32, std::max(8, measurer.GetFontMetrics(font).height));
        int advance = size + std::max(2, size / 4);
        // Wraps only where that helps: not at the start of a line and not when the icon is wider
        // than a full line.
        if (x > lineStart && x + advance > right && advance < right - left)
            LineBreak();
        step.kind = HtmlTextStep::Icon;
        int iconTop = y + (lineHeight - size) / 2;
        step.rect = MakeRect(x, iconTop, x + size, iconTop + size);
        step.number = tag - TT_IVIEW;
        out.steps.push_back(step);
        x += advance;
        break;
    }
    case TT_MARK: marking = true; break;
    case TT_MARK_END: marking = false; break;
    case TT_TAB: x = left + params.tabPos; break;
    case TT_NONE: break;
    }
}

void TextPass::Word(const char* text, int length)
{
    if (length <= 0)
        return;
    SIZE size = measurer.MeasureText(font, text, length);
    int width = size.cx;
    // A word wider than a full line stays where it is, because a new line would not hold it
    // either.
    if (x + width > right && width < right - left && x > lineStart) {
        // Read before LineBreak, which marks the link as wrapped. Moving the start keeps the
        // unused end of the previous line out of the link's rectangle.
        bool moveLink = inLink && linkAtNextWord;
        LineBreak();
        if (moveLink) {
            linkX = x;
            linkY = y;
            linkWrapped = false;
        }
    }
    linkAtNextWord = false;

    HtmlTextStep step;
    step.kind = HtmlTextStep::Word;
    step.text = CString(text, length);
    step.font = font;
    step.color = color;
    int wordTop = font.big ? y : y + baseOffset;
    step.rect = MakeRect(x, wordTop, right, y + lineHeight);
    step.rightAligned = rightNext;
    if (marking) {
        step.marked = true;
        step.markRect = MakeRect(x, y, std::min(x + width, right), y + lineHeight);
    }
    out.steps.push_back(step);
    if (rightNext) {
        rightNext = false;
        // Makes Track count the line as full width; the word ends its line, and what follows
        // starts on a new one.
        x = right;
        LineBreak();
    } else {
        x += width;
    }
}

}  // namespace

void LayoutHtmlText(const char* text, const HtmlTextParams& params, ITextMeasurer& measurer, HtmlTextLayout& out)
{
    out = HtmlTextLayout();
    TextPass(params, measurer, out).Run(text);
}

bool HtmlTextHasLinks(const char* text)
{
    if (!text)
        return false;
    int length = (int)strlen(text);
    // Searches the raw text without a layout; 6 is the length of "<link>", so shorter text has
    // none.
    for (int i = 0; i + 6 <= length; ++i)
        if (text[i] == '<' && StartsWithNoCase(text + i, length - i, "<link>"))
            return true;
    return false;
}
