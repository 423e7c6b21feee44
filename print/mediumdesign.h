#pragma once
// The arithmetic and texts behind the medium dialogs (sheet options,
// catalogue, label design, Dymo and envelope dialogs), kept apart from the
// windows so that they are tested natively.

#include "fw/cstring.h"
#include "fw/platform.h"
#include "print/addresslabel.h"
#include "print/druckmedium.h"
#include "print/standardsheets.h"

class CPrintDocument;


// What the design dialog edits: the text of a label or an envelope's
// address field. Sizes of the preview in tenths of a millimetre.
struct CLabelDesign {
    int width = 0;
    int height = 0;
    int printSender = 0;
    CString sender;
    int senderFontSize = 7;
    int fontSize = 12;
    CString face = "Arial";
    int capitals = 0;
    AdressColumnFlags fields;

    CLabelDesign() { GetAdressColumnDefaults(DEFAULT_DESIGN, fields); }
    void CopyFrom(const CDruckMedium& medium);
    void CopyTo(CDruckMedium& medium) const;
};

// The sizes both size boxes of the design dialog offer, in order.
extern const int kLabelFontSizes[17];

// The sample contact's texts, every column filled, handed in by the
// application (again when the language changes); null: none.
void SetLabelSample(const CAddressTexts* sample);
// The sample's address for the given fields; without a sample each chosen
// field shows its column name (city and country in capitals when asked).
CLabelAddress GetSampleAddress(const AdressColumnFlags& flags, BOOL capitals);

// The sample address with the design into rect (tenths of a mm); the
// sender line only while it is on.
void DrawSampleLabel(CPrintDocument* doc, const CLabelDesign& design, bool inset, RECT rect);
void DrawSampleLabel(CPrintDocument* doc, const CDruckMedium& medium, bool inset, RECT rect);

// One label cell of a sheet medium in tenths of a millimetre; columns and
// rows count at least 1 and a cell is at least 1 mm each way.
SIZE GetSheetCellSize(const CDruckMedium& medium);

// "<link>Maker 3420  - 70.0 x 16.9 mm</link>" for a catalogue sheet, else
// "<link>Manuell einstellen...</link>".
CString FormatSheetTitle(int subtype);
// The catalogue's columns for one sheet: article, "3 x 17" and size.
CString FormatSheetArticle(const CStandardSheet& sheet);
CString FormatSheetCount(const CStandardSheet& sheet);
CString FormatSheetSize(const CStandardSheet& sheet);
// Sheet numbers of a maker, in table order.
int ListMakerSheets(int makerId, int numbers[kStandardSheetCount]);

// Dymo: the type link's text, and a type chosen from its menu (types 1..3
// also set the label's size and margins).
CString FormatDymoTypeLink(const CDruckMedium& medium);
void ApplyDymoType(CDruckMedium& medium, int type);

// Envelope address position: 0 left, 1 right, 2 set by hand.
enum {
    kAddressLeft = 0,
    kAddressRight = 1,
    kAddressManual = 2
};
int GetAddressPosition(const CDruckMedium& medium);
// Choices 0 and 1 put the address box at that default; 2 keeps it.
void ApplyAddressPosition(CDruckMedium& medium, int position);
// A new envelope: its format and size, and the default box of the format
// for the position (right-hand for 1 and 2, left-hand for 0).
void ApplyEnvelopeFormat(CDruckMedium& medium, int format, int width, int height, int position);
CString FormatEnvelopeLink(const CDruckMedium& medium);
