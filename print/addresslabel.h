#pragma once
// Address text on labels and envelopes, drawn into a print document in
// tenths of a millimetre: a sender line, the address lines and, for Dutch
// addresses, the KIX code in the barcode face below them. The callers
// (contacts, labels page, medium dialogs) hand in the lines a label shows;
// this file knows nothing of the contact record.

#include <functional>

#include "fw/cstring.h"
#include "fw/platform.h"

class CDruckMedium;
class CPrintDocument;

// The marker of a KIX block in a ready address text: "[KIXCODE:" code "]".
extern const char kKixMarker[];

struct CLabelAddress {
    CString text;  // drawn as one text; its "\n" count places the code
    CString kix;   // drawn below in the barcode face; empty: no barcode
};

// A ready address text: trailing CR and LF dropped; only a last line that
// starts with the KIX marker is the barcode (its code ends at the next "]";
// without one, or with an empty code, there is none). A marker anywhere
// else is text.
CLabelAddress ParseLabelText(const char* text);
// The value for lines joined with "\n" and a code of their own.
CLabelAddress MakeLabelAddress(const CString& lines, const CString& kix);

// Sender line (when senderSize > 0 and a sender is given), then the address
// into rect, 4 mm inside it with inset. The code is drawn at the face's
// design size of 10 pt. Returns 1.
int DrawLabelAddress(CPrintDocument* doc, const CLabelAddress& address, const char* face, int fontSize,
                     const char* sender, int senderFontSize, bool inset, RECT rect);
int DrawLabelText(CPrintDocument* doc, const char* address, const char* face, int fontSize, const char* sender,
                  int senderFontSize, bool inset, RECT rect);

// The envelope's outline (not printed) and the address in its box: normal
// feed on the portrait page, the envelope at the top and centred across;
// standing feed on the landscape page, at its right edge, centred.
void DrawEnvelopeAddress(CPrintDocument* doc, const CLabelAddress& address, const CDruckMedium& medium,
                         bool normalFeed);
void DrawEnvelopeText(CPrintDocument* doc, const char* address, const CDruckMedium& medium, bool normalFeed);

// Label cells of a sheet medium from start (counted row by row; outside the
// sheet it becomes 0) for count labels: the sheet outline first, a page
// break and a new outline whenever a sheet is full; drawLabel gets the
// label's number from 0 and its rectangle. False for a sheet of no cells.
bool DrawSheetLabels(CPrintDocument* doc, const CDruckMedium& medium, int start, int count,
                     const std::function<void(int, const RECT&)>& drawLabel);
// The printable area of a Dymo label medium.
RECT GetDymoLabelRect(const CDruckMedium& medium);
