#pragma once
// The report text view's arithmetic, without a window: cell tags, the
// layout of rows and columns, scrolling and key moves. The control
// (ui/lists/reportviewctrl.h) measures its fonts and hands the figures in;
// the printout (print/reportviewprint.h) lays the same lines out on paper.
//
// A line is split at tabs into cells. Tags anywhere in a cell are removed
// before drawing: "<h1>" 2 pt larger, "<small>" 2 pt smaller (not with
// "<h1>"), "<b>" bold, "<red>" "<blue>" "<green>" "<gray>" (the first in
// that order wins), "<2>" spans the next column too, "<line>" and
// "<dotted>" rules, "<fill>" filled with the background first.

#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum ReportViewRule {
    kReportViewNoRule = 0,
    kReportViewSolid = 1,
    kReportViewDotted = 2
};

struct CReportViewCell {
    CString text;  // tags removed
    bool heading = false;
    bool small = false;
    bool bold = false;
    bool hasColor = false;
    COLORREF color = 0;
    bool span = false;
    int rule = kReportViewNoRule;
    bool fill = false;
};

// Whether a column's DrawText flags align it right.
bool ReportViewRightAligned(const std::vector<UINT>& alignments, size_t column);

void ParseReportViewCell(const CString& raw, CReportViewCell& cell);
void SplitReportViewLine(const CString& line, std::vector<CString>& cells);

struct CReportViewMetrics {
    int charWidth = 0;      // of "0" (print: the average character)
    int plainHeight = 0;    // row of plain text, also the scrolling step
    int headingHeight = 0;  // row with a "<h1>" cell
    bool print = false;
};

struct CReportViewLayout {
    std::vector<int> rowHeights;
    std::vector<int> columnWidths;
    std::vector<int> columnChars;
    int contentHeight = 0;
};

// Lays the lines out over width pixels (or tenths of a millimetre).
// alignments holds DrawText flags per column (2 right-aligned).
void LayoutReportView(const CStringArray& lines, const std::vector<UINT>& alignments, const CReportViewMetrics& metrics,
                      int width, int stretchColumn, int fillShare, CReportViewLayout& layout);
// Takes up to excess away from the columns in the four passes from the
// left; no column goes below its floor or below zero. The excess not used.
int FitReportViewColumns(std::vector<int>& widths, const std::vector<int>& chars, int excess, int charWidth,
                         int stretchColumn);

// Left and right edge of a line's cell from the table's left edge: its
// column, the next with "<2>", the empty cells after a left-aligned text,
// the empty cell before a right-aligned one.
void ReportViewCellSpan(const CReportViewLayout& layout, const std::vector<CString>& cells, size_t index,
                        const std::vector<UINT>& alignments, int& left, int& right);

// Scrolling by lines: the maximum for the content in a client from top to
// bottom, and the position after a scroll step, kept within 0..maximum-1.
enum ReportViewScrollCode {
    kReportViewLineUp,
    kReportViewLineDown,
    kReportViewPageUp,
    kReportViewPageDown,
    kReportViewThumb,
    kReportViewOther
};
int ReportViewScrollMax(int lineHeight, int lineCount, int clientTop, int clientBottom);
int ReportViewScrollPosition(int position, int code, int thumb, int maximum);

// Arrow keys: the new selection and first visible line. viewHeight is
// the height rows may take; a line is fully visible when the rows from the
// first visible line through it fit.
struct CReportViewKeyMove {
    int selected;
    int firstVisible;
};
CReportViewKeyMove ReportViewKeyDown(bool down, int selected, const std::vector<int>& selectable, int firstVisible,
                                     int maximum, const std::vector<int>& rowHeights, int viewHeight);

// The lines of a text file without their line ends; false when it cannot
// be opened (lines then empty).
bool LoadReportViewLines(const char* fileName, CStringArray& lines);

// What a printout needs of the view (print/reportviewprint.h).
struct CReportViewContent {
    const CStringArray* lines = nullptr;
    std::vector<UINT> alignments;
    int fontSize = 100;  // tenths of a point
    int stretchColumn = -1;
    int fillShare = 75;
    COLORREF textColor = RGB(30, 30, 30);
};
