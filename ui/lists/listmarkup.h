#pragma once
// The row and cell mark-up of the owner-drawn report lists. Tags are
// prefixes, compared case-insensitively at the very start of the remaining
// text and taken off when recognised; later tags are only seen after the
// earlier ones. Each reader (drawing of the report list, drawing of the
// check list, display text, export, printing) knows its own set.

#include "fw/cstring.h"
#include "fw/platform.h"

enum ListRowKind {
    kListRowNormal = 0,
    kListRowGroup = 1,     // "<group>": a bold heading across the row
    kListRowSubgroup = 2,  // "<subgroup>": a heading of normal weight
    kListRowLine = 3,      // "<line>": a rule, no text
};

enum ListTextColor {
    kListColorNone = 0,
    kListColorGreen = 1,
    kListColorRed = 2,
    kListColorBlue = 3,
    kListColorGray = 4,
};

// Takes tag off the start of text (case-insensitive); true when it was there.
bool TakeListTag(CString& text, const char* tag);
bool HasListTag(const CString& text, const char* tag);

// The row kind by the raw first cell; rest receives the text behind the tag
// (the whole text for a normal row).
ListRowKind GetListRowKind(const CString& firstCell, CString* rest = nullptr);

// The text shown, sorted, sized, exported and printed: leading "<b>",
// "<strike>", "<tab>", "<icon>" and one colour tag taken off, then a
// leading "<group>" or "<subgroup>"; a rule or progress cell shows nothing.
CString GetListDisplayText(const CString& raw);

struct CListCellMarkup {
    bool m_bBold = false;
    bool m_bStrike = false;
    bool m_bIndent = false;
    int m_nColor = kListColorNone;
    bool m_bIcons = false;     // the cell's image drawn m_nValue times
    bool m_bProgress = false;  // a bar of m_nValue percent
    int m_nValue = 0;
    CString m_strText;  // what is left to draw
};

// A cell of plain text: no mark-up read, the whole text drawn.
CListCellMarkup PlainListCell(const CString& raw);
// The report list's drawing: "<b>", "<tab>", one of "<green>", "<red>",
// "<blue>", "<icon>", then "<proz>".
CListCellMarkup ParseReportCellMarkup(const CString& raw);
// The check list's drawing: "<tab>"; "<strike>" or else "<b>"; one of
// "<gray>", "<red>", "<green>", "<blue>"; "<proz>" starts a progress cell.
CListCellMarkup ParseCheckListCellMarkup(const CString& raw);
// The printout: "<b>", "<strike>", "<tab>", one of "<green>", "<red>",
// "<gray>", "<blue>", then "<proz>".
CListCellMarkup ParsePrintCellMarkup(const CString& raw);

// atoi of a progress or icon value, limited to +-1000000 so that its
// magnitude never overflows.
int ParseListValue(const CString& text);
// Bar length of the report list and the printout: |value| * width / 100,
// at least 5 and at most width - 2.
int GetProgressBarLength(int value, int width);
// Bar length of the check list: |value| limited to 1-100 percent of the
// width, at least 5.
int GetCheckListProgressBarLength(int value, int width);
