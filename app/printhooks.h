#pragma once
// The printing the contacts ask for (their services, filled at start in
// services_win.cpp): the memo and card printouts printed at once, the
// contacts page's card printouts and the list to the preview, the labels,
// and the settings page's print options tile. Their portable item lists
// become print documents here.

#include <vector>

#include "contacts/cardprint.h"
#include "contacts/contactprint.h"

class CAdress;
class CNewListCtrl3;
class CPrintDocument;
class CWnd;

// The items of a memo or card printout on the A4 page, in order.
void FillContactPrintout(const std::vector<ContactPrintItem>& items, CPrintDocument& doc);
// A card printout on its page layout; a picture that cannot be read is
// left out.
void FillCardPrintout(const CCardPrintout& printout, CPrintDocument& doc);

// Measures like the print document (its width table), without a device.
class CPrintDocumentMetrics : public IContactPrintMetrics {
public:
    int GetLineHeight(int size) override;
    int GetTextWidth(const CString& text, int size) override;
};

// What the card printouts measure: the height of "0"; the win build adds
// the photos (their file in the pictures folder and pixel size).
CCardPrintMeasure MakeCardPrintMeasure();

// One contact on the current print medium ("PrintMedium"), the contacts
// page's label command: sheet labels go to the preview page, an envelope
// or a Dymo label prints at once; changed settings are stored (win build).
BOOL PrintLabelOfContact(CAdress& record, CWnd* parent);
// The contact card's label command: every medium printed at once.
BOOL PrintLabelFromCard(CAdress& record, CWnd* parent);

// The list page's printout, upright and across, shown in the preview.
BOOL PrintContactList(CNewListCtrl3& list, const CString& title);
// The memo and card printouts, printed at once through the print dialog.
CContactPrinter& GetDirectContactPrinter();
// The contacts page's card printouts, shown in the preview.
const CCardPrintService& GetPreviewCardPrintService();
// The settings page's print options tile.
int RunPrintOptionsTile(CWnd* parent);
