#pragma once
// CSV and HTML export of a report list, in list order, from the display
// texts (CSV) or the raw cells with their mark-up (HTML). Files are written
// in ANSI in text mode: each "\n" below becomes CR LF on disk.
//
// CSV: one line of the column titles, then one line per item; every field
// in double quotes (a double quote inside doubled), separated by ";".
// HTML: a centred table of the titles, the rows (group, sub-heading, rule,
// empty and ordinary rows) and the sum line; texts have &, <, > and "
// written as entities.

#include "fw/cstring.h"
#include "fw/platform.h"
#include "ui/lists/listmodel.h"

CString BuildListCsv(const CListModel& model);
CString BuildListHtml(const CListModel& model, const CListSumLine* sumLine);
// & < > " as character entities, everything else unchanged.
CString EscapeListHtml(const CString& text);

// FALSE when the file cannot be created or written.
BOOL ExportListCsv(const CListModel& model, const char* fileName);
BOOL ExportListHtml(const CListModel& model, const CListSumLine* sumLine, const char* fileName);
