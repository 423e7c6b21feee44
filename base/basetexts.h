#pragma once
// Process-wide regional settings and the texts of the base library's value
// types (month and weekday names, the clock suffix, the size unit).
//
// The date format code (0-5) and the language index are set by the language
// set-up and read by every date and time format. The texts are the string
// table's in the program language (base/language.h); where that gives an
// empty text, the German text built in here is used.
// Everything here may be read from worker threads.

#include "fw/cstring.h"
#include "fw/platform.h"

// Date format codes: 0 dd.mm.yyyy, 1 dd-mm-yyyy, 2 dd/mm/yyyy, 3 mm/dd/yyyy,
// 4 mm-dd-yyyy, 5 yyyy-mm-dd.
int GetDateFormatCode();
void SetDateFormatCode(int code);

// 0 German, 1 Dutch, 2 English, 3 French, 4 Spanish, 5 Italian, 6 Polish.
int GetLanguageIndex();
void SetLanguageIndex(int index);

// String ids of the texts used here.
enum : UINT {
    IDS_MONTH_FIRST = 29001,     // 29001-29012 "Januar" .. "Dezember"
    IDS_WEEKDAY_FIRST = 29013,   // 29013-29019 "Montag" .. "Sonntag"
    IDS_TIME_CLOCK = 29020,      // "%02d:%02d Uhr"
    IDS_UNIT_MEGABYTES = 29176,  // "MB"
};

// The translated text of id (GetTranslatedString); when it is empty, the
// built-in German text (empty for an id this library does not know).
CString LoadBaseText(UINT id);
// The built-in German text of id, or empty.
CString GetGermanBaseText(UINT id);
