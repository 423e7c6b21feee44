#include "ui/markup/markuplayout.h"

#include <algorithm>
#include <cstring>

#include "ui/markup/markuptokens.h"

using namespace markuptokens;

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
    int lineStart = 0;  // x where the current line began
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
                    Word(p, i);  // shown without its closing ">"
                p += i + 1;
            } else {
                Word(p, i);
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
    lineHeight = half ? registerHeight / 2 : registerHeight;
    registerHeight = standard;
    x = left;
    lineStart = left;
    if (inLink)
        linkWrapped = true;
}

void TextPass::Band(COLORREF pen)
{
    if (x != lineStart)
        LineBreak();
    lineHeight = 4;
    HtmlTextStep step;
    step.kind = HtmlTextStep::Line;
    step.rect = MakeRect(left - 4, y + 2, right + 4, y + 2);
    step.color = pen;
    out.steps.push_back(step);
    x = left - 4;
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
        linkAtNextWord = true;
        font.underline = params.underlineLinks;
        color = params.colors.link;
        break;
    case TT_LINK_END:
        font.underline = false;
        if (inLink) {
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
        static const COLORREF fills[] = {0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xFFFFFF};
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
        int size = std::min(32, std::max(8, measurer.GetFontMetrics(font).height));
        int advance = size + std::max(2, size / 4);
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
    if (x + width > right && width < right - left && x > lineStart) {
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
    for (int i = 0; i + 6 <= length; ++i)
        if (text[i] == '<' && StartsWithNoCase(text + i, length - i, "<link>"))
            return true;
    return false;
}