#pragma once
// The contact as address text and back: the postal address for the
// clipboard, and the recognition of an address block pasted from a letter,
// a mail signature or a web imprint.

#include "contacts/adress.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum PasteResult : int {
    PASTE_EMPTY = 0,           // no text at all
    PASTE_NOT_RECOGNISED = 1,  // fewer than two lines
    PASTE_DONE = 2,
};

enum : UINT {
    IDS_PASTE_NOT_RECOGNISED = 154,
    IDS_PASTE_HINT_1 = 264,
    IDS_PASTE_HINT_2 = 265,
    IDS_FIRST_COUNTRY = 2296,
    IDS_LAST_COUNTRY = 2314,
};

// Company, second company line, salutation and name, street, city and
// country, each line ended by CR LF; empty lines left out.
CString MakeAddressText(const CAdress& record);
// Resets record and fills it from text.
PasteResult ParseAddressText(const CString& text, CAdress& record);

// The word around the first marker: after the nearest blank or colon before
// it up to the next blank at or after it; the whole text without marker.
CString ExtractWordAround(const CString& text, const CString& marker);
// The salutation that starts line (which loses its word and is trimmed), or
// ANREDE_NONE with line unchanged.
int DetectSalutation(CString& line);
