#pragma once
// One contact on a label or an envelope: the contact's address lines (the
// contact record) drawn by the label code of the printing layer, and the
// application's print documents filled for one contact on a medium.

#include "fw/platform.h"
#include "store/adressfields.h"

class CAdress;
class CDruckMedium;
class CPrintDocument;

// The medium dialogs' previews show the sample contact in the current
// language (given at start and after a change of language).
void GiveLabelSample();

void DrawContactLabel(CPrintDocument* doc, const CAdress& contact, const AdressColumnFlags& flags,
                      const char* face, int fontSize, BOOL capitals, const char* sender, int senderFontSize,
                      bool inset, RECT rect);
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

// The most labels of one contact in one printout; a larger count is cut
// to it and the user told.
enum : int {
    kMaxContactLabels = 1000,
    IDS_LABEL_COUNT_CAPPED = 40500
};

// What printing one contact's label asks of the user and the printer.
class ILabelPrintUi {
public:
    virtual ~ILabelPrintUi() = default;
    // The single label dialog (count and start position); changed tells
    // that its settings link changed the medium. False: Cancel.
    virtual bool AskSheetLabels(CDruckMedium& medium, CLabelPrintChoice& choice, bool& changed) = 0;
    // The envelope print dialog in its single form: how it is fed.
    virtual bool AskEnvelopeFeed(CDruckMedium& medium, bool& normalFeed) = 0;
    virtual bool Print(CPrintDocument& doc, bool landscape) = 0;
    // A message from the string table, %d filled with value.
    virtual void Tell(unsigned stringId, int value) = 0;
};

// One contact on the medium: sheet labels after the single label dialog,
// an envelope after the feed dialog, a Dymo label at once. Unless preview
// only, the document is printed. False on Cancel and when nothing can be
// drawn; changed when the dialog changed the medium's settings.
bool PrintContactLabel(const CAdress& contact, CDruckMedium& medium, bool previewOnly, bool& changed,
                       ILabelPrintUi& ui);
