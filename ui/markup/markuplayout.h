#pragma once
// Parsing and layout of the kit's two mark-up text controls, without GDI.
//
// The mark-up text view (CNewHtmlCtrl) and the mark-up text control
// (CHtmlTextCtrl) each run one pass over their text that places words,
// lines, fills and pictures; the pass only measures, through ITextMeasurer,
// and returns a list of drawing steps with the hit rectangles it found. The
// controls measure with GDI and replay the steps on their DC; the tests
// measure with fixed widths.

#include <vector>

#include "base/textconv.h"  // EscapeMarkupText
#include "fw/cstring.h"
#include "fw/platform.h"

// A font of a mark-up text: the control's base font with these changes.
struct MarkupFontStyle {
    bool bold = false;
    bool underline = false;
    bool big = false;  // the heading / "<big>" size of the same face
    bool operator==(const MarkupFontStyle& o) const { return bold == o.bold && underline == o.underline && big == o.big; }
};

struct MarkupFontMetrics {
    int height = 0;           // tmHeight
    int ascent = 0;           // tmAscent
    int externalLeading = 0;  // tmExternalLeading
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Extent of the text (trailing blanks included) in the font.
    virtual SIZE MeasureText(const MarkupFontStyle& font, const char* text, int length) = 0;
    virtual MarkupFontMetrics GetFontMetrics(const MarkupFontStyle& font) = 0;
};

// ---------------------------------------------------------------------------
// Mark-up text view

const int kHtmlLinkSlots = 20;
const int kHtmlAutoLinkSlots = 10;  // automatic links; also the slots hit-tested

enum HtmlLinkType {
    HTML_LINK_NONE = 0,
    HTML_LINK_WEB = 1,
    HTML_LINK_MAIL = 2,
    HTML_LINK_BUTTON = 3
};

enum HtmlFontKind {
    HTML_FONT_BASE,
    HTML_FONT_BOLD,
    HTML_FONT_LINK,
    HTML_FONT_HEADING
};
MarkupFontStyle HtmlFontStyle(HtmlFontKind kind);

struct HtmlViewColors {
    COLORREF text = 0x000000;
    COLORREF red = 0x000AC8;
    COLORREF blue = 0x993300;
    COLORREF heading = 0x993300;
    COLORREF line = 0xE0E0E0;
    COLORREF selBack = 0xAE7024;
    COLORREF selText = 0xFFFFFF;
};

struct HtmlViewParams {
    RECT rect = {0, 0, 0, 0};       // before the margins
    int margins[4] = {3, 2, 3, 2};  // left, top, right, bottom
    HtmlViewColors colors;
    int imageSize = 16;
    bool selectable = false;
    std::vector<int> selectedWords;  // indexes into the word rectangles
};

struct HtmlViewStep {
    enum Kind {
        Word,
        Fill,
        Line,
        Image,
        Bitmap
    } kind = Word;
    // Word: the box drawn into; Fill: the area; Line: from (left, top) to
    // (right, top); Image, Bitmap: the position in (left, top).
    RECT rect = {0, 0, 0, 0};
    CString text;
    HtmlFontKind font = HTML_FONT_BASE;
    COLORREF color = 0;
    bool rightAligned = false;
    int number = 0;  // image index or bitmap id
};

struct HtmlViewLayout {
    std::vector<HtmlViewStep> steps;
    RECT linkRects[kHtmlLinkSlots] = {};
    CString links[kHtmlLinkSlots];
    int linkTypes[kHtmlLinkSlots] = {};
    std::vector<RECT> wordRects;
    CString selection;
    int lineHeight = 10;  // base line height
    int bottom = 0;       // y + height of the last line
};

// The render pass of the view (see markuplayoutview.cpp for the tag table).
void LayoutHtmlView(const char* text, const HtmlViewParams& params, ITextMeasurer& measurer, HtmlViewLayout& out);

// Link slot under the point (buffer coordinates): slots in order, stopping
// at the first empty one and after the automatic-link slots; -1 for none.
int HitTestHtmlLinks(const HtmlViewLayout& layout, int x, int y);
// The position of a button slot among the text's buttons (0 for the first
// "<button>"), whatever links come before it; -1 when the slot holds no
// button.
int GetHtmlButtonPosition(const HtmlViewLayout& layout, int slot);

// Indexes of the words whose rectangles meet the rectangle spanned by the
// two points, in word order.
std::vector<int> SelectHtmlWords(const std::vector<RECT>& wordRects, POINT anchor, POINT pointer);

// What the shell may open for a web link of the view: "http://" and
// "https://" addresses as they are, a "www." word with "http://" in front;
// the word's trailing blanks are dropped. Empty for anything else.
CString MakeWebLinkTarget(const CString& word);

// ---------------------------------------------------------------------------
// Mark-up text control

struct HtmlTextColors {
    COLORREF text = 0x000000;
    COLORREF blue = 0x993300;  // already chosen for enabled / disabled
    COLORREF red = 0x000ACD;
    COLORREF green = 0x006400;
    COLORREF gray = 0xC0C0C0;
    COLORREF link = 0x993300;  // already chosen for enabled / disabled
    COLORREF line = 0xAE7024;
    COLORREF grayLine = 0xE0E0E0;
    COLORREF mark = 0x78DCFF;
};

struct HtmlTextParams {
    RECT rect = {0, 0, 0, 0};  // before the inner margin
    int innerMargin = 4;
    int tabPos = 0;
    bool underlineLinks = true;
    HtmlTextColors colors;
};

struct HtmlTextStep {
    enum Kind {
        Word,
        Square,
        Line,
        Icon
    } kind = Word;
    // Word: the box drawn into; Square: the frame (pen 0xA0A0A0, fill
    // color); Line: from (left, top) to (right, top); Icon: the image's
    // square.
    RECT rect = {0, 0, 0, 0};
    CString text;
    MarkupFontStyle font;
    COLORREF color = 0;
    bool rightAligned = false;
    bool marked = false;  // Word: filled with the mark colour first
    RECT markRect = {0, 0, 0, 0};
    int number = 0;  // Icon: image index
};

struct HtmlTextLayout {
    std::vector<HtmlTextStep> steps;
    std::vector<RECT> linkRects;
    int lineHeight = 10;  // standard line height
    int height = 0;       // bottom of the last line minus the top
    int width = 0;        // widest line
};

void LayoutHtmlText(const char* text, const HtmlTextParams& params, ITextMeasurer& measurer, HtmlTextLayout& out);

// True when the text holds "<link>" (ignoring case).
bool HtmlTextHasLinks(const char* text);
