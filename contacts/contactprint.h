#pragma once
// The single-contact printouts of the memo and of the contact card, built
// here as a list of items in tenths of a millimetre on an A4 page. The
// printing subsystem turns the items into a print document and prints it
// through the print dialog (the contact services' printer); without one the print commands of the editor and the card are off.

#include <vector>

#include "base/arrays.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

struct ContactPrintItem {
    enum Kind : int {
        kText = 0,
        kPageBreak = 7
    };
    int kind = kText;
    RECT rect = {0, 0, 0, 0};
    CString text;
    int size = 12;
    BOOL bold = FALSE;
    UINT format = 0;  // DT_NOPREFIX
};

// Measures texts as the print document will draw them.
class IContactPrintMetrics {
public:
    virtual ~IContactPrintMetrics() = default;
    // Line height of "ABC" at the size.
    virtual int GetLineHeight(int size) = 0;
    virtual int GetTextWidth(const CString& text, int size) = 0;
};

class CContactPrinter : public IContactPrintMetrics {
public:
    // Prints the items through the print dialog, owned by owner.
    virtual BOOL PrintItems(const std::vector<ContactPrintItem>& items, CWnd* owner) = 0;
};

BOOL IsContactPrintingAvailable();

// margins: left, top, right, bottom in millimetres; all 0 is the whole page.
RECT GetPrintRectangle(const int margins[4]);
// Lines of text no wider than width, broken at blanks (a word wider than
// the width stands alone); the memo's line breaks are kept.
void WrapPrintText(const CString& text, int width, int size, IContactPrintMetrics& metrics, CStringArray& lines);
// The memo: "\r" removed, wrapped, one text item a line, page breaks.
void BuildMemoPrintout(const CString& memo, const int margins[4], IContactPrintMetrics& metrics,
                       std::vector<ContactPrintItem>& items);
// The card's print lines in two columns: "label\tvalue" puts the value at
// the widest label plus three widths of "A".
void BuildCardPrintout(const CStringArray& lines, const int margins[4], IContactPrintMetrics& metrics,
                       std::vector<ContactPrintItem>& items);

// Build and print with the installed printer and the print margins of the
// settings; FALSE without a printer.
BOOL PrintContactMemo(const CString& memo, CWnd* owner);
BOOL PrintContactCard(const CStringArray& lines, CWnd* owner);
