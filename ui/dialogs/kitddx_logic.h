#pragma once
// What the kit's data-exchange helpers read from a user's entry (portable).
//
// Numbers with a unit ("25 mm", "3 Etiketten"): the leading integer by the
// atoi rule (blanks, a sign, the digits; no digits give 0; the unit and
// anything after the number ignored). A number beyond 32 bits is clamped to
// -2147483648 .. 2147483647, never wrapped, so a long run of digits cannot
// turn into some other value. Only the first 98 characters count.
//
// Dates: only the first 63 characters count; an entry of blanks only is the
// empty date; anything else must be a date CDate::Parse accepts.

#include "base/date.h"
#include "fw/cstring.h"

int ReadUnitNumber(const CString& text);
// "%ld %s": the number, a blank, the unit.
CString FormatUnitNumber(long value, const char* unit);

enum DateEntry {
    DATE_ENTRY_EMPTY,    // blank: the date is cleared
    DATE_ENTRY_VALID,    // the date is set
    DATE_ENTRY_INVALID,  // not a date: the date is left as it was
};
DateEntry ReadDateEntry(const CString& text, CDate& date);
