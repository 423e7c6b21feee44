#pragma once
// The report text view's lines on paper: the same cells, tags and column
// layout as on screen (ui/lists/reportviewlayout.h), measured with the
// print document's fonts.

#include "fw/platform.h"
#include "ui/lists/reportviewlayout.h"

class CPrintDocument;

// A4 in tenths of a millimetre less the margins (millimetres); rows that
// pass the printable bottom start a new page. Returns 1.
int PrintReportView(const CReportViewContent& content, CPrintDocument& doc, BOOL landscape, int left, int top, int right,
                    int bottom);
