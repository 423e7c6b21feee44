#pragma once
// CDruckMedium: the settings of one print medium (sheet labels, envelope,
// Dymo label), as the settings store loads and saves them. The printing
// code owns this record; what is here is what the settings need.

#include "fw/cstring.h"
#include "fw/platform.h"

class CStammDaten;

class CDruckMedium {
public:
    enum { kSheetLabels = 0, kEnvelope = 1, kDymo = 2 };
    enum { kFieldCount = 19 };
    // The nine layout numbers, in their stored order. For sheet and Dymo
    // labels the first four are the margins in mm; for an envelope the
    // address box's left, top, width and height in mm. Then the label
    // columns and rows of a sheet, or the width and height in mm of a Dymo
    // label or an envelope; the font size; two numbers kept for the printer
    // code (defaults 1 and 0).
    enum {
        layoutLeft, layoutTop, layoutRight, layoutBottom,
        layoutColumns, layoutRows, layoutFontSize, layoutExtra1, layoutExtra2,
        kLayoutCount
    };

    CDruckMedium() { SetMedium(kSheetLabels); }

    // Sets the type and every field to that type's defaults.
    void SetMedium(int type);

    int m_nType = 0;
    int m_nSubType = 0;  // envelope format or Dymo type
    int m_nLayout[kLayoutCount] = {0};
    CString m_strFontFace;
    int m_nFields[kFieldCount] = {0};
    BOOL m_bPrintSender = FALSE;
    CString m_strSender;
    int m_nSenderFontSize = 7;
    BOOL m_bCapitals = TRUE;
};

// The medium's settings under "Etiketten" (type 0 and below) or
// "DruckMedium<type>", its field flags and the shared sender, font size and
// face. Loading starts from the type's defaults and returns TRUE.
BOOL LoadPrintMedium(CStammDaten& settings, int type, CDruckMedium& medium);
BOOL SavePrintMedium(CStammDaten& settings, int type, const CDruckMedium& medium);
