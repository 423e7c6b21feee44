/*
 * Decides, from caption text and style bits alone, which kit control a template button becomes,
 * and takes tags and numbers out of captions. The engine's walk calls MatchMarkupButton and copies
 * the kind, tag and rest it returns into the item that the converter receives. The parsing
 * functions keep no state: they return the cleaned text plus flags or numbers. CMarkupLinkMemory
 * does keep state, pairing column windows with lists in the order they are reported, so one object
 * serves one walk.
 */
#include "ui/markup/dlgmarkup_logic.h"

#include <cstdlib>
#include <cstring>

namespace {

struct TagRow {
    const char* tag;
    MarkupKind kind;
};

// Rows 2-17 of the engine's table, in the order they are tried.
const TagRow kTagRows[] = {
    {"<group>", MK_GROUP},
    {"<optionctrl>", MK_OPTIONCTRL},
    {"<html>", MK_HTML},
    {"<text>", MK_TEXT},
    {"<colored>", MK_COLORED},
    {"<htext>", MK_HTMLTEXT},
    {"<btext>", MK_HTMLTEXT},
    {"<ctext>", MK_HTMLTEXT},
    {"<itext>", MK_HTMLTEXT},
    {"<stext>", MK_HTMLTEXT},
    {"<xtext>", MK_HTMLTEXT},
    {"<ptext>", MK_HTMLTEXT},
    {"<colwnd>", MK_COLWND},
    {"<colwnd2>", MK_COLWND},
    {"<head>", MK_HEAD},
    {"<tab>", MK_TAB},
    {"<textwnd>", MK_TEXTWND},
    {"<bluewnd>", MK_TEXTWND},
    {"<headwnd>", MK_HEADWND},
    {"<buttonbar>", MK_BUTTONBAR},
    {"<line>", MK_LINE},
    {"<grayline>", MK_GRAYLINE},
    {"<img>", MK_IMG},
    {"<imgbt>", MK_IMGBT},
};

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    const int n = (int)strlen(prefix);
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

// Removes every occurrence of tag; whether there was one.
bool RemoveAll(CString& text, const char* tag)
{
    return text.Replace(tag, "") > 0;
}

}  // namespace

MarkupButtonMatch MatchMarkupButton(const CString& caption, UINT buttonType, BOOL convertPushButtons)
{
    MarkupButtonMatch m;
    // Check box styles are tested before the tags, so a check box captioned "<group>A" stays a
    // check box and its rest keeps the whole caption.
    if (buttonType == 2 || buttonType == 3 || buttonType == 5 || buttonType == 6) {
        m.m_Kind = MK_CHECKBOX;
        m.m_Rest = caption;
        return m;
    }
    // Each tag ends in its sole ">", so no row can be the beginning of another: "<colwnd2>" is not
    // caught by "<colwnd>".
    for (const TagRow& row : kTagRows) {
        if (StartsWithNoCase(caption, row.tag)) {
            m.m_Kind = row.kind;
            m.m_Tag = row.tag;
            m.m_Rest = caption.Mid((int)strlen(row.tag));
            return m;
        }
    }
    // "<spin>": the first 7 characters are compared, so only the bare tag.
    if (caption.Left(7).CompareNoCase("<spin>") == 0) {
        m.m_Kind = MK_SPIN;
        m.m_Tag = "<spin>";
        return m;
    }
    if (buttonType == 7) {
        m.m_Kind = MK_GROUPBOX;
        m.m_Rest = caption;
        return m;
    }
    // Untagged buttons that have no caption or are owner-drawn (type 11) fall through with
    // MK_COUNT, which the walk takes as leave alone.
    if (convertPushButtons && !caption.IsEmpty() && buttonType != 11) {
        m.m_Kind = MK_PUSHBUTTON;
        m.m_Rest = caption;
    }
    return m;
}

bool IsMarkupStaticType(UINT staticType)
{
    // SS_OWNERDRAW (13) is not in the list, so a static that the walk has already switched is not
    // switched again.
    return staticType == 0 || staticType == 1 || staticType == 2 || staticType == 11 || staticType == 12;
}

CString ParseSymPrefix(const CString& rest, int& icon)
{
    if (rest.Left(4) != "sym:")
        return rest;
    int i = 4;
    while (i < rest.GetLength() && rest[i] >= '0' && rest[i] <= '9')
        i++;
    if (i > 4) {
        // At most 9 digits are taken as the number, so it cannot overflow.
        const CString digits = rest.Mid(4, i - 4);
        icon = atoi(digits.Left(9).GetString());
    }
    // Skips the whole digit run, also digits beyond the nine converted: "sym:12Hi" leaves i at 6
    // and returns "Hi".
    return rest.Mid(i);
}

int ParseLineWidth(const CString& caption, const CString& tag, const CString& rest, int defaultWidth)
{
    if (caption.GetLength() <= tag.GetLength())
        return defaultWidth;
    return atoi(rest.GetString());
}

CString MakeHeadText(const CString& rest)
{
    if (rest.Find('<') >= 0)
        return rest;
    return "<big>" + rest;
}

CString ParseHeadWndText(const CString& rest, BOOL& bold)
{
    if (rest.Left(3) == "<b>") {
        bold = TRUE;
        return rest.Mid(3);
    }
    return rest;
}

bool ApplyColorWords(CString& text, int& rowColor)
{
    static const struct {
        const char* word;
        int row;
    } kWords[] = {{"<blue>", 1}, {"<green>", 2}, {"<red>", 4}, {"<yellow>", 3}, {"<orange>", 7}};
    bool found = false;
    // The table order decides, not the caption order: in "<yellow><red>A" red sets 4 first and
    // yellow then overwrites it with 3.
    for (const auto& w : kWords) {
        if (RemoveAll(text, w.word)) {
            rowColor = w.row;
            found = true;
        }
    }
    return found;
}

CString StripMeasureTags(const CString& text)
{
    static const char* const kTags[] = {"<htext>", "<text>", "<html>", "<line>", "<strong>",
                                        "</strong>", "</big>", "<link>", "</link>"};
    CString out = text;
    for (const char* tag : kTags)
        out.Replace(tag, "");
    return out;
}

int WidenedWidth(int current, bool checkBox, bool textEmpty, int textWidth, int zeroWidth, int tmHeight,
                 int aveCharWidth)
{
    // For a check box with text 50, zero 6, tmHeight 16 and average 6 the need is 50 + 6 + 16 + 12
    // = 84, so a width of 70 grows to 84 and 100 stays.
    int needed = textEmpty ? 0 : textWidth + zeroWidth;
    if (checkBox) {
        needed += tmHeight;
        if (!textEmpty)
            needed += 2 * aveCharWidth;
    }
    return needed > current ? needed : current;
}

bool IsWideningCandidate(int height, int tmHeight, bool checkBox, bool textEmpty, const CString& className)
{
    if (height >= tmHeight * 7 / 4)
        return false;
    if (!checkBox && textEmpty)
        return false;
    return className.CompareNoCase("ComboBox") != 0;
}

CheckCaption ParseCheckCaption(const CString& caption)
{
    CheckCaption c;
    c.m_Text = caption;
    c.m_bHeading = RemoveAll(c.m_Text, "<h1>");
    c.m_bBold = RemoveAll(c.m_Text, "<b>");
    c.m_bBlue = RemoveAll(c.m_Text, "<blue>");
    return c;
}

int NextCheckState(int state, BOOL threeState)
{
    if (threeState)
        return state >= 0 && state < 2 ? state + 1 : 0;
    return state == 0 ? 1 : 0;
}

GroupTitle ParseGroupTitle(const CString& caption)
{
    GroupTitle g;
    g.m_Text = caption;
    g.m_bBold = RemoveAll(g.m_Text, "<b>");
    g.m_bHeading = RemoveAll(g.m_Text, "<h1>");
    g.m_bFill = RemoveAll(g.m_Text, "<fill>");
    return g;
}

BOOL NextHelpToken(CString& token, CString& rest, int& kind)
{
    // Positions equal the HelpTokenKind values, because the index found becomes kind. Slot 0 is
    // HT_WORD, which has no tag, so the search starts at 1.
    static const char* const kTags[] = {nullptr, "<b>", "</b>", "<u>", "</u>", "<link>",
                                        "</link>", "<big>", "</big>", "<br>", "<line>", "<blue>",
                                        "</blue>", "<red>", "</red>", "<h1>", "</h1>"};
    token.Empty();
    kind = HT_WORD;
    if (rest.IsEmpty())
        return FALSE;
    const int length = rest.GetLength();
    if (rest[0] == '<') {
        int i = 1;
        while (i < length && rest[i] != '>' && rest[i] != ' ')
            i++;
        if (i < length && rest[i] == '>') {
            const CString tag = rest.Left(i + 1);
            rest = rest.Mid(i + 1);
            for (int k = 1; k <= HT_H1_END; k++) {
                if (tag.CompareNoCase(kTags[k]) == 0) {
                    kind = k;
                    token = tag;
                    return TRUE;
                }
            }
            // Unknown tag: kind is still HT_WORD and the ">" is cut, so "<foo>bar" gives "<foo"
            // and leaves "bar".
            token = tag.Left(i);
            return TRUE;
        }
        // Met a space (dropped) or the end first: a word.
        token = rest.Left(i);
        rest = rest.Mid(i < length ? i + 1 : i);
        return TRUE;
    }
    int i = 0;
    while (i < length && rest[i] != '<' && rest[i] != ' ')
        i++;
    // Taking the blank along also guarantees progress: text starting with a blank yields a
    // one-blank word rather than an empty token.
    if (i < length && rest[i] == ' ')
        i++;
    token = rest.Left(i);
    rest = rest.Mid(i);
    return TRUE;
}

bool CMarkupLinkMemory::AddColumnWindow(void* columnWindow, BOOL noMove, Link& link)
{
    // The flag stays set for the rest of the walk, so links made later do not move their column
    // window either.
    if (noMove)
        m_bNoMoveSeen = true;
    // The owner-data list wins when both kinds are waiting.
    void* list = m_pList6 ? m_pList6 : m_pList35;
    if (!list) {
        m_pPending = columnWindow;
        return false;
    }
    // Both memories are cleared, so a list that came earlier is not linked to a later column
    // window.
    m_pList6 = nullptr;
    m_pList35 = nullptr;
    link.m_pColumnWindow = columnWindow;
    link.m_pList = list;
    link.m_bMove = m_bNoMoveSeen ? FALSE : TRUE;
    return true;
}

bool CMarkupLinkMemory::AddList(void* list, int listClass, Link& link)
{
    // A waiting column window takes this list at once, and the list is then not remembered.
    if (m_pPending) {
        link.m_pColumnWindow = m_pPending;
        link.m_pList = list;
        link.m_bMove = m_bNoMoveSeen ? FALSE : TRUE;
        m_pPending = nullptr;
        return true;
    }
    if (listClass == 6)
        m_pList6 = list;
    else
        m_pList35 = list;
    return false;
}
