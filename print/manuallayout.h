#pragma once
// The program's manual: a German text in the source tree laid out into a
// print document and written as a PDF with an outline.
//
// Text format, one paragraph per line (Windows-1252, or UTF-8 with its
// byte-order mark):
//   "= text"    the title page's title; "=+ text" its subtitle
//   "# text"    a chapter: a new page, a large heading, an outline entry
//   "## text"   a section heading, an outline entry
//   "- text"    a bulleted paragraph
//   other text  a paragraph, wrapped; an empty line only separates

#include "fw/array.h"
#include "fw/cstring.h"

class CPrintDocument;

// Lays the lines out on A4 portrait pages with page numbers; the number
// of pages.
int LayoutManual(const CStringArray& lines, CPrintDocument& doc);
// Reads the text and writes the PDF; on failure *error tells why.
bool BuildManualPdf(const char* textPath, const char* pdfPath, CString* error);
