#pragma once
// Layout of the report control: rows of tab-separated cells with mark-up,
// row heights, column widths fitted to the width, the scroll range and the
// row under a point. Lengths are characters; widths are pixels from the
// width of "0" in the cell font.

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

// A cell with its tags (found anywhere, case-sensitive) taken out.
struct CReportCell {
    CString m_strText;
    bool m_bHeading = false;  // "<h1>"
    bool m_bSmall = false;    // "<small>" (not with "<h1>")
    bool m_bBold = false;
    bool m_bSpan = false;    // "<2>"
    bool m_bLine = false;    // "<line>"
    bool m_bDotted = false;  // "<dotted>"
    bool m_bFill = false;
    bool m_bLink = false;
    bool m_bColor = false;
    COLORREF m_color = 0;
};

std::vector<CString> SplitReportRow(const CString& row);
CReportCell ParseReportCell(const CString& raw);

struct CReportMetrics {
    int m_nZeroWidth = 8;       // width of "0" in the cell font
    int m_nZeroHeight = 16;     // h0: height of "0" in the cell font
    int m_nCellHeight = 16;     // height of the cell font
    int m_nHeadingHeight = 20;  // height of the heading font
    int m_nLeading = 0;         // external leading of the cell font
};

struct CReportLayout {
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_nRowHeight = 0;  // a normal row
};

// kinds: per column 0 left, 1 centred, 2 right.
CReportLayout LayoutReport(const std::vector<CString>& rows, const std::vector<UINT>& kinds, int width,
                           int stretchColumn, int stretchPercent, const CReportMetrics& metrics);

// The largest top row that still shows the last row whole in a content
// area of the height; 0 when everything fits.
int ComputeReportMaxTopRow(const std::vector<int>& rowHeights, int contentHeight);

// The row whose band holds y (rows accumulated from contentTop, starting at
// topRow); -1 below the last row or above contentTop.
int FindReportRow(const std::vector<int>& rowHeights, int topRow, int contentTop, int y);
