#pragma once
// The portable half of the dialog mark-up engine and its controls: which
// row of the engine's table a template control matches, how a caption's
// tags and numbers are read, and the column-window linking memory. The
// window walk itself is in dlgmarkup_win.cpp.

#include "base/arrays.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// Kinds the engine dispatches, one per row of its table.
enum MarkupKind {
    MK_CHECKBOX,     // check box, three-state button -> CNewCheckBox
    MK_GROUP,        // "<group>"      -> CNewGroupList
    MK_OPTIONCTRL,   // "<optionctrl>" -> COptionCtrl
    MK_HTML,         // "<html>"       -> CNewHtmlCtrl
    MK_TEXT,         // "<text>"       -> CNewTextCtrl
    MK_COLORED,      // "<colored>"    -> CColoredButton
    MK_HTMLTEXT,     // "<htext>" "<btext>" "<ctext>" "<itext>" "<stext>" "<xtext>" "<ptext>" -> CHtmlTextCtrl
    MK_COLWND,       // "<colwnd>" "<colwnd2>" -> CColumnWnd
    MK_HEAD,         // "<head>"       -> CNewTextCtrl
    MK_TAB,          // "<tab>"        -> CMyTabCtrl
    MK_TEXTWND,      // "<textwnd>" "<bluewnd>" -> CTextWnd
    MK_HEADWND,      // "<headwnd>"    -> CTextWnd
    MK_BUTTONBAR,    // "<buttonbar>"  -> CButtonBar
    MK_LINE,         // "<line>"       -> CLineCtrl
    MK_GRAYLINE,     // "<grayline>"   -> CLineCtrl
    MK_IMG,          // "<img>"        -> CImagelistButton
    MK_IMGBT,        // "<imgbt>"      -> CImagelistButton
    MK_SPIN,         // "<spin>"       -> CNewSpinCtrl
    MK_GROUPBOX,     // group box      -> CGroupButtonCtrl
    MK_PUSHBUTTON,   // push button    -> CNewButtonCtrl2
    MK_BITMAPLIST,   // owner-drawn list box  -> CBitmapList
    MK_BITMAPCOMBO,  // owner-drawn combo box -> CBitmapCombo
    MK_LISTVIEW,     // list view -> CNewListCtrl3 / CNewListCtrl5 / CNewListCtrl6
    MK_COUNT
};

// A button's row: kind (MK_COUNT: left alone), the matched tag in lower
// case (empty for untagged rows) and the caption without the tag.
struct MarkupButtonMatch {
    MarkupKind m_Kind = MK_COUNT;
    CString m_Tag;
    CString m_Rest;
};
// buttonType = style & 0xF. Tags are matched on the caption's first
// characters ignoring case; "<spin>" only as the whole caption.
MarkupButtonMatch MatchMarkupButton(const CString& caption, UINT buttonType, BOOL convertPushButtons);

// Static types the engine makes owner-drawn: left, centre, right, simple,
// left without word wrap.
bool IsMarkupStaticType(UINT staticType);

// "sym:" followed by decimal digits: icon = those digits, the text after
// them is returned. Otherwise icon is left alone; a bare "sym:" prefix is
// dropped from the text.
CString ParseSymPrefix(const CString& rest, int& icon);

// Line width of "<line>" / "<grayline>": the atoi value of the rest when
// the caption is longer than the tag, else defaultWidth.
int ParseLineWidth(const CString& caption, const CString& tag, const CString& rest, int defaultWidth);

// "<head>" text: wrapped as "<big>%s" when it holds no "<".
CString MakeHeadText(const CString& rest);
// "<headwnd>" text: a leading "<b>" is removed and asks for bold.
CString ParseHeadWndText(const CString& rest, BOOL& bold);

// Colour words of a coloured button, searched in the order "<blue>",
// "<green>", "<red>", "<yellow>", "<orange>"; every occurrence of a found
// word is removed. rowColor = row colour index of the last found word (1, 2,
// 4, 3, 7), untouched when none was found; returns whether one was found.
bool ApplyColorWords(CString& text, int& rowColor);

// The caption as the dialog base measures it for widening: "<htext>",
// "<text>", "<html>", "<line>", "<strong>", "</strong>", "</big>", "<link>",
// "</link>" removed wherever they stand.
CString StripMeasureTags(const CString& text);

// The width a control is widened to (never narrower than current).
// textWidth and zeroWidth measured in the dialog font; a check box needs
// its box (tmHeight) and, with a text, a gap of two average characters.
int WidenedWidth(int current, bool checkBox, bool textEmpty, int textWidth, int zeroWidth, int tmHeight,
                 int aveCharWidth);
// Whether the child takes part in widening at all.
bool IsWideningCandidate(int height, int tmHeight, bool checkBox, bool textEmpty, const CString& className);

// Row height H of the engine.
inline int MarkupRowHeight(int cyEdge, int tmHeight) { return cyEdge + tmHeight * 4 / 3; }

// Check box caption tags "<h1>", "<b>", "<blue>", removed wherever they stand.
struct CheckCaption {
    CString m_Text;
    BOOL m_bHeading = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bBlue = FALSE;
};
CheckCaption ParseCheckCaption(const CString& caption);
// The state after a click: 0, 1, 2, 0 ... for three states; 0 -> 1, else 0.
int NextCheckState(int state, BOOL threeState);

// Group frame title tags "<b>", "<h1>", "<fill>", removed wherever they stand.
struct GroupTitle {
    CString m_Text;
    BOOL m_bBold = FALSE;
    BOOL m_bHeading = FALSE;
    BOOL m_bFill = FALSE;
};
GroupTitle ParseGroupTitle(const CString& caption);

// Help pane tokens.
enum HelpTokenKind {
    HT_WORD,
    HT_BOLD,
    HT_BOLD_END,
    HT_UNDERLINE,
    HT_UNDERLINE_END,
    HT_LINK,
    HT_LINK_END,
    HT_BIG,
    HT_BIG_END,
    HT_BREAK,
    HT_LINE,
    HT_BLUE,
    HT_BLUE_END,
    HT_RED,
    HT_RED_END,
    HT_H1,
    HT_H1_END
};
// Takes the next token off the front of rest; FALSE when rest is empty.
// A word runs to the next "<" or space, a space ending it belongs to it.
// "<...>" is one of the tags above (ignoring case) or else a word of its
// text without the ">"; a "<" run that meets a space first is a word.
BOOL NextHelpToken(CString& token, CString& rest, int& kind);

// The column-window / list-view linking of one walk. Objects are opaque.
class CMarkupLinkMemory {
public:
    struct Link {
        void* m_pColumnWindow = nullptr;
        void* m_pList = nullptr;
        BOOL m_bMove = FALSE;
    };
    // A converted column window; TRUE with link filled when it is linked now.
    bool AddColumnWindow(void* columnWindow, BOOL noMove, Link& link);
    // A converted list (listClass 6 for the owner-data list, else 3 or 5).
    bool AddList(void* list, int listClass, Link& link);

private:
    void* m_pList35 = nullptr;
    void* m_pList6 = nullptr;
    void* m_pPending = nullptr;
    bool m_bNoMoveSeen = false;
};
