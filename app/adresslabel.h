#pragma once
// One contact on a label or an envelope: the contact's address lines (the
// contact record) drawn by the label code of the printing layer, and the
// application's print documents filled for one contact on a medium.

#include "fw/platform.h"

class CAdress;
class CDruckMedium;
class CPrintDocument;

void DrawContactLabel(CPrintDocument* doc, const CAdress& contact, const int flags[19], const char* face,
                      int fontSize, BOOL capitals, const char* sender, int senderFontSize, bool inset, RECT rect);
void DrawContactEnvelope(CPrintDocument* doc, const CAdress& contact, const CDruckMedium& medium, bool normalFeed);

// The answers of the medium's print dialog: the first label (row by row)
// and the count for sheet labels, the feed for an envelope.
struct CLabelPrintChoice {
    int start = 0;
    int count = 1;
    bool normalFeed = true;
};

// Resets the print state and draws the contact on the medium into the
// portrait document (sheet labels, envelope fed normally) or the landscape
// one (envelope fed standing, Dymo label), which *doc and *landscape name.
// False when nothing can be drawn (a sheet of no cells, no count).
bool PrepareContactLabel(const CAdress& contact, const CDruckMedium& medium, const CLabelPrintChoice& choice,
                         CPrintDocument** doc, bool* landscape);
