#pragma once
// Column widths of the report lists: the natural width of each column from
// its texts, and the fit of those widths into the window's width.

#include <functional>
#include <vector>

#include "fw/cstring.h"
#include "ui/lists/listmodel.h"

// Width of a text in pixels in the list's font.
typedef std::function<int(const CString& text)> ListTextMeasure;
// Width of one cell's display text (the owner-drawn list measures its own).
typedef std::function<int(int item, int subItem)> ListCellMeasure;

// Natural widths: title + 20, each cell + 20, a sum line's text followed by
// "XX"; the first column 20 more with firstColumnExtra.
std::vector<int> ComputeNaturalColumnWidths(const CListModel& model, const ListTextMeasure& measure,
                                            const ListCellMeasure& cellWidth, const CListSumLine* sumLine,
                                            BOOL firstColumnExtra);
// From sample texts: each sample + 14, the first column 16 more, and 20 more
// with firstColumnExtra. A missing sample counts as empty.
std::vector<int> ComputeSampleColumnWidths(const std::vector<CString>& samples, int columns,
                                           const ListTextMeasure& measure, BOOL firstColumnExtra);

struct CListFitResult {
    bool m_bApplied = false;    // false: nothing to do (no widths, zero sum, no width)
    bool m_bStretched = false;  // the natural widths were below the available width
    std::vector<int> m_widths;
};

// Fits natural widths into clientWidth, keeping room for a vertical scroll
// bar of scrollBarWidth unless that would leave nothing. Wider than the room:
// natural widths. Narrower: stretchColumn -1 scales all by room / sum,
// otherwise only the stretch column takes the free room less 2 (at least 0).
CListFitResult FitListColumns(const std::vector<int>& natural, int clientWidth, int scrollBarWidth,
                              int stretchColumn);
