#pragma once
// The message box's portable rules: what a style word shows (buttons,
// results, icon, default button), how a text is prepared for the view, how
// the callers' own captions are cut, the count-down line and the row
// arithmetic of the buttons. The window side is ui/dialogs/unibox_win.cpp.

#include "fw/cstring.h"
#include "fw/platform.h"

// Control and resource ids of the box's template.
enum : UINT {
    IDD_UNIBOX = 24590,
    IDC_UNIBOX_TEXT = 49158,       // "<html>": the mark-up view
    IDC_UNIBOX_BUTTON1 = 49159,    // first button, default
    IDC_UNIBOX_BUTTON2 = 49160,    // second button
    IDC_UNIBOX_BUTTON3 = 3,        // third button
    IDC_UNIBOX_COUNTDOWN = 49415,  // "<ctext>": the count-down link line
    IDT_UNIBOX_COUNTDOWN = 0,      // the count-down timer, 1000 ms
};

enum : UINT {
    IDS_UNIBOX_YES = 29027,         // "Ja"
    IDS_UNIBOX_NO = 29028,          // "Nein"
    IDS_UNIBOX_COUNTDOWN = 29240,   // "Automatisch in [SEKUNDEN]"
    IDS_UNIBOX_ONE_SECOND = 29241,  // "1 Sekunde"
    IDS_UNIBOX_SECONDS = 29242,     // "%d Sekunden"
};

// What the three buttons show for a style word: result 0 = hidden; caption
// id 0 = the template's (translated) caption.
struct CUniBoxButtonSet {
    int m_nResult[3] = {0, 0, 0};
    UINT m_nCaptionId[3] = {0, 0, 0};
};
CUniBoxButtonSet DecodeBoxButtons(UINT style);

// The control id that is the default button: 0x100 the second, 0x200 the
// third, anything else the first.
UINT GetBoxDefaultButtonId(UINT style);

// Image of the view's 32-pixel strip for the icon bits (style & 0xF0):
// 0x10 29 (red cross), 0x20 28 (question), 0x40 2 (information), 0x80 27
// (tick), anything else 30 (warning triangle).
int GetBoxIconImage(UINT style);

// The ready text of UniMessageBox: a title between "<strong>" and
// "</strong>" in front of the first "<br>" becomes an "<h1>" heading with a
// line break after it; the rest and a text without "<br>" stay as they are.
CString PrepareBoxText(const CString& text);

// The view's text: icon, then every line at the 45-pixel indent.
CString MakeBoxViewText(int image, const CString& text);

// The callers' captions "first|second|third"; further pieces are ignored,
// an empty string leaves all three empty.
void SplitBoxCaptions(const CString& captions, CString out[3]);

// The count-down line: "Automatisch in 3 Sekunden" as a link, translated.
CString MakeCountdownText(int seconds);

// Width of a button that shows a caption of textWidth pixels: the text plus
// three average character widths (12 pixels when that width is 0), never
// narrower than now.
int WidenBoxButton(int width, int textWidth, int aveCharWidth);

// Lefts of the shown buttons, laid out from the right edge of the client
// area with 10 pixels between and after them.
void LayoutBoxButtons(int clientLeft, int clientRight, int count, const int* widths, int* lefts);

// How much the box grows for a text that needs textHeight pixels in a view
// of viewHeight: the need is at least minHeight (40 scaled pixels), the
// growth at most maxGrowth (250 scaled pixels); 0 when the view has room.
int GetBoxGrowth(int textHeight, int lineHeight, int viewHeight, int minHeight, int maxGrowth);
