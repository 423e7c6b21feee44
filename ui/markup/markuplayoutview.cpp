/*
 * Lays out the mark-up text view without drawing it: the text is cut into tokens, words are
 * measured, and the result is kept as paint steps, word rectangles and link slots. LayoutHtmlView
 * runs a ViewPass on an emptied layout; Run hands each token to Tag or WordToken, which share one
 * pen position, line height, font and colour. The functions after the pass read the finished
 * result: hit tests and button positions go by the slots, drag selection by the word rectangles.
 * MakeWebLinkTarget turns a stored link word into the address to open.
 */
#include "ui/markup/markuplayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/dpi.h"
#include "ui/markup/markuptokens.h"

using namespace markuptokens;

namespace {

// Scales a single length by passing it as both width and height and keeping the width.
int ScaleDpi(int n)
{
    return ScaleSizeForDpi(n, n).cx;
}

bool IsEmptyRect(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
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
    // Keeps references only, so the parameters, measurer and layout must outlive the pass.
    ViewPass(const HtmlViewParams& p, ITextMeasurer& m, HtmlViewLayout& o) : params(p), measurer(m), out(o) {}

    void Run(const char* text);

private:
    void Tag(ViewTag tag, int number);
    void WordToken(const char* token, int length);
    void LineBreak();
    int AbqHeight(HtmlFontKind font) { return measurer.MeasureText(HtmlFontStyle(font), "Abq", 3).cy; }
    // Slots fill from the front and none is given back during a pass, so the used ones form an
    // unbroken run. HitTestHtmlLinks relies on that when it stops at the first empty slot. A full
    // table gives kHtmlLinkSlots, which is not a valid index.
    int FreeSlot() const
    {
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
    // Indent from left at which wrapped words continue; set by the tab tag and cleared when a line
    // is ended by a tag.
    int hanging = 0;
    // Distance from left at which the next word must end; 0 means no right tab is pending.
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
    // A line is a quarter higher than the sample text: a measured height of 16 gives lines of 20.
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
            // NextViewToken returns at least 1 for text that is not empty, so the loop always
            // moves on.
            p += length;
        }
    }
    // Counts the line still open at the end, so even empty text takes up one line.
    out.bottom = y + lineHeight;
}

void ViewPass::LineBreak()
{
    x = left;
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
        // Raises the current line only; a wrap or break falls back to baseHeight, and later words
        // raise it again by their own measured height.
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
        // Text already on the line is closed off first, so the rule gets a row of its own; at the
        // left edge no blank row is added.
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
        step.kind = HtmlViewStep::Fill;
        // Covers the line at the height reached so far, one pixel beyond the text area on each
        // side. A word placed later that raises the line does not enlarge it.
        step.rect = MakeRect(left - 1, y - 1, right + 1, y + lineHeight + 1);
        step.color = 0xC0FFFF;
        out.steps.push_back(step);
        break;
    case VT_TAB:
        hanging = ScaleDpi(number);
        // Moves forward only: with left 10 and a scaled tab of 50, x 30 becomes 60 while x 80
        // stays, yet wrapped words continue at 60 in both cases.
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
        // Only the top left point is recorded, since the pass has no bitmap size, and x stays
        // where it is.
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
        step.rect = MakeRect(x, y + 2, right, y + 2);
        step.color = params.colors.line;
        out.steps.push_back(step);
        y += 5;
        break;
    case VT_NEWLINE:
        x = left;
        // The tag's number replaces the line height as the step down, and unlike the tab numbers
        // it is not scaled here.
        y += number;
        lineHeight = baseHeight;
        hanging = 0;
        rightTab = 0;
        break;
    case VT_HBMP:
        break;
    case VT_BUTTON:
        inButton = true;
        buttonX = x;
        buttonY = y;
        // WordToken pushes this edge out with each word up to the closing tag; without words the
        // button has no width.
        buttonRight = x;
        break;
    case VT_BUTTON_END: {
        if (!inButton)
            break;
        inButton = false;
        int slot = FreeSlot();
        // Buttons may use the whole table, automatic links only its first kHtmlAutoLinkSlots.
        // Without a free slot the words stay visible but no button is recorded.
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
    // Once the automatic range is used up, by links or by buttons, further addresses are laid out
    // as ordinary words.
    if (FreeSlot() < kHtmlAutoLinkSlots) {
        if ((bare >= 7 && StartsWithNoCase(token, length, "http://")) ||
            (bare >= 5 && StartsWithNoCase(token, length, "www.")))
            linkType = HTML_LINK_WEB;
        else if (bare >= 8 && StartsWithNoCase(token, length, "mailto:")) {
            linkType = HTML_LINK_MAIL;
            // Both the displayed text and the stored link lose "mailto:"; trailing blanks remain
            // and are trimmed in MakeMailLinkAddress.
            word = word.Mid(7);
        }
    }
    HtmlFontKind wordFont = linkType ? HTML_FONT_LINK : font;
    COLORREF wordColor = linkType ? params.colors.blue : color;

    SIZE size = measurer.MeasureText(HtmlFontStyle(wordFont), word.GetString(), word.GetLength());
    // A word at the left edge is never wrapped, however wide, because a new line would give it no
    // more room. The width includes the word's trailing blanks.
    if (x > left && x + size.cx > right) {
        y += lineHeight;
        lineHeight = baseHeight;
        x = left + hanging;
    }
    lineHeight = std::max(lineHeight, (int)size.cy);

    // The index the word is about to get in wordRects, which is also the numbering SelectHtmlWords
    // returns and selectedWords expects.
    int index = (int)out.wordRects.size();
    HtmlViewStep step;
    step.kind = HtmlViewStep::Word;
    step.text = word;
    step.font = wordFont;
    step.color = wordColor;
    if (rightTab) {
        step.rect = MakeRect(x, y, left + rightTab, y + lineHeight);
        step.rightAligned = true;
        // Moves x back to where the text really starts, so that wordRect fits it. With left 10, a
        // tab of 200 and a width of 30, the word spans 180 to 210 and the next one starts at 210.
        // The tab serves one word.
        x = left + rightTab - size.cx;
        rightTab = 0;
    } else {
        if (params.selectable && IsSelected(index)) {
            HtmlViewStep fill;
            fill.kind = HtmlViewStep::Fill;
            fill.rect = MakeRect(x, y, std::min(x + (int)size.cx, right), y + lineHeight);
            fill.color = params.colors.selBack;
            // Goes in ahead of the word's own step, so that drawing the steps in order leaves the
            // text on top.
            out.steps.push_back(fill);
            step.color = params.colors.selText;
            if (!out.selection.IsEmpty())
                out.selection += ' ';
            out.selection += word;
        }
        // The paint rectangle runs to the right margin; the word's exact extent is kept in
        // wordRect for hits and selection.
        step.rect = MakeRect(x, y, right, y + lineHeight);
    }
    out.steps.push_back(step);

    RECT wordRect = MakeRect(x, y, x + size.cx, y + size.cy);
    if (linkType) {
        // Cannot run out here: linkType is set only when a slot was free, and none has been taken
        // since.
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
    // Clears the slots and word rectangles of an earlier pass, which would otherwise shift the
    // word indexes and use up slots.
    out = HtmlViewLayout();
    ViewPass(params, measurer, out).Run(text);
}

// Returns the slot under the point or -1. Right and bottom edges lie outside, so words that touch
// never both match. Buttons that landed in the automatic range are found too.
int HitTestHtmlLinks(const HtmlViewLayout& layout, int x, int y)
{
    for (int i = 0; i < kHtmlAutoLinkSlots; ++i) {
        if (layout.linkTypes[i] == HTML_LINK_NONE)
            break;
        const RECT& r = layout.linkRects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

// Turns a slot into the button's place among the buttons, counted from 0: with the slots link,
// button, button, slot 2 gives 1.
int GetHtmlButtonPosition(const HtmlViewLayout& layout, int slot)
{
    if (slot < 0 || slot >= kHtmlLinkSlots || layout.linkTypes[slot] != HTML_LINK_BUTTON)
        return -1;
    int position = 0;
    for (int i = 0; i < slot; ++i)
        position += layout.linkTypes[i] == HTML_LINK_BUTTON ? 1 : 0;
    return position;
}

std::vector<int> SelectHtmlWords(const std::vector<RECT>& wordRects, POINT anchor, POINT pointer)
{
    // The spanned rectangle includes both points, so a drag along a line
    // of one pixel still meets the words it crosses.
    RECT span = MakeRect(std::min(anchor.x, pointer.x), std::min(anchor.y, pointer.y),
                         std::max(anchor.x, pointer.x) + 1, std::max(anchor.y, pointer.y) + 1);
    std::vector<int> selected;
    for (size_t i = 0; i < wordRects.size(); ++i) {
        const RECT& r = wordRects[i];
        // Needed because the overlap test below would accept a rectangle of no width that lies
        // inside the span.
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
    // Words are stored with the blanks that followed them in the text.
    target.TrimRight(' ');
    const char* s = target.GetString();
    int n = target.GetLength();
    for (int i = 0; i < n; ++i)
        if ((unsigned char)s[i] < 0x20 || s[i] == 0x7F)
            return CString();
    if (StartsWithNoCase(s, n, "http://") || StartsWithNoCase(s, n, "https://")) {
        int prefix = StartsWithNoCase(s, n, "http://") ? 7 : 8;
        return n > prefix ? target : CString();
    }
    if (StartsWithNoCase(s, n, "www.") && n > 4)
        return "http://" + target;
    // Any other scheme or plain word gives an empty target, which callers must take as a refusal.
    return CString();
}
