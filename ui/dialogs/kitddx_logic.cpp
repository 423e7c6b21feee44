/*
 * Turns what a user typed into a number or a date, looking only at a limited number of leading
 * characters.
 */
#include "ui/dialogs/kitddx_logic.h"

#include "base/numparse.h"

namespace {

const int kUnitTextChars = 98;
const int kDateTextChars = 63;

}  // namespace

int ReadUnitNumber(const CString& text)
{
    return ParseIntPrefix(text.Left(kUnitTextChars));
}

CString FormatUnitNumber(long value, const char* unit)
{
    CString s;
    s.Format("%ld %s", value, unit ? unit : "");
    return s;
}

DateEntry ReadDateEntry(const CString& text, CDate& date)
{
    CString entry = text.Left(kDateTextChars);
    entry.Trim();
    if (entry.IsEmpty()) {
        date.Clear();
        return DATE_ENTRY_EMPTY;
    }
    // Parsed into a separate object, so that a failed parse cannot disturb the caller's date.
    CDate parsed;
    if (!parsed.Parse(entry))
        return DATE_ENTRY_INVALID;
    date = parsed;
    return DATE_ENTRY_VALID;
}
