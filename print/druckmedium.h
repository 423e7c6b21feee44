#pragma once
// CDruckMedium: the settings of one print medium for addresses (a sheet of
// labels, an envelope, a Dymo label). Whoever prints addresses builds one on
// the stack, loads it for the current medium, lets the user change it in the
// medium's dialogs, draws its outline and stores it again.
//
// Stored form (global keys of the options store):
//   "Etiketten" (medium 0), "DruckMedium<n>" (1, 2)
//       11 integers "%d,...": box[0..3], columns or width, rows or height,
//       font size, reserved 1, reserved 2, subtype, capitals. A list of
//       fewer than 9 values keeps every default; values past the end count 0.
//   "EtikettField" (0), "PrintField<n>"    the column flags, 8 to a byte
//   "Absender"       sender text while the sender line is on, else empty
//   "AbsenderText"   the sender text, also while the line is off
//   "AbsFontsize", "Fontface"               shared by all media

#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/adressfields.h"

class CPrintDocument;
class CStammDaten;
class CWnd;

class CDruckMedium {
public:
    enum {
        kSheetLabels = 0,
        kEnvelope = 1,
        kDymo = 2
    };
    // Envelope formats and Dymo types in the subtype.
    enum {
        kEnvelopeUser = 0,
        kEnvelopeDinLang = 1,
        kEnvelopeC6 = 2
    };
    enum {
        kDymoManual = 0,
        kDymo99010 = 1,
        kDymo99012 = 2,
        kDymo99014 = 3
    };
    // The nine layout numbers, in their stored order. Sheet and Dymo labels:
    // margins left, top, right, bottom in mm; envelope: the address box's
    // x, y, width and height in mm from the envelope's top-left corner. Then
    // the label columns and rows of a sheet, or the width and height in mm
    // of an envelope or a Dymo label; the address font size; two reserved
    // numbers that are only stored (defaults 1 and 0).
    enum {
        layoutLeft,
        layoutTop,
        layoutRight,
        layoutBottom,
        layoutColumns,
        layoutRows,
        layoutFontSize,
        layoutExtra1,
        layoutExtra2,
        kLayoutCount
    };
    enum {
        kSheetWidth = 210,
        kSheetHeight = 297
    };  // A4, mm

    CDruckMedium() { SetDefaults(); }

    void SetDefaults();
    // The medium and its defaults: sheet 3 x 8 with margins 0, 5, 0, 5;
    // envelope "DIN lang"; Dymo 99012. Other values keep the layout.
    void SetMedium(int medium);
    // Margins 6, 5, 6, 5 and the label size of the type (99012 for any
    // unknown type); the subtype is the caller's.
    void SetDymoType(int type);
    // The envelope format's default address box (x, y, w, h in mm) for an
    // address on the right or the left; zeros for an unknown format.
    void GetDefaultBox(bool right, int box[4]) const;
    // Brings typed or stored numbers into sane ranges: counts and sizes at
    // least 1, margins that leave room for a cell, boxes on the medium.
    void Clamp();

    // The page size in mm: A4 for sheets, else width x height.
    int GetWidth() const;
    int GetHeight() const;

    // Outline of the medium into doc (tenths of a millimetre): the label
    // grid of a sheet, the envelope's address box, the Dymo's printable area.
    void DrawLayout(CPrintDocument* doc, bool rotated) const;

    // The medium's dialogs (labels page files): TRUE after OK.
    bool EditSettings(CWnd* parent);
    bool EditDesign(CWnd* parent, int width, int height);
    bool SelectStandardSheet(int makerId, CWnd* parent);

    int m_nType = 0;
    int m_nSubType = 0;  // sheet number, envelope format or Dymo type
    int m_nLayout[kLayoutCount] = {0};
    CString m_strFontFace;
    AdressColumnFlags m_nFields = {0};
    BOOL m_bPrintSender = FALSE;
    CString m_strSender;
    int m_nSenderFontSize = 7;
    BOOL m_bCapitals = TRUE;

private:
    void ResetTexts();
};

// Loads the medium's settings over SetMedium's defaults (then Clamp) and
// returns TRUE; the key of a medium of 0 or below is that of sheet labels.
BOOL LoadPrintMedium(CStammDaten& settings, int type, CDruckMedium& medium);
BOOL SavePrintMedium(CStammDaten& settings, int type, const CDruckMedium& medium);
