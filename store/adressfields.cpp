/*
 * Answers lookups on the two constant tables by index and turns one address into printable text.
 * Indexing works because the header's static_assert ties the row order to the stored numbers.
 * ComposeAddressLines walks the columns in that same order, so the table also decides the order of
 * the printed lines.
 */
#include "store/adressfields.h"

#include "base/language.h"
#include "store/stammdaten.h"

int GetAdressFieldWidth(int field)
{
    return field >= 0 && field < ADRESS_TEXT_COUNT ? kAdressFields[field].onlineWidth : 0;
}

void GetAdressColumnDefaults(unsigned which, AdressColumnFlags flags)
{
    // A shared bit sets the flag, stored as 1 whatever the bit: the salutation's 4 & 4 gives 1,
    // the country's 6 & 1 gives 0.
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i)
        flags[i] = (kAdressColumns[i].defaults & which) ? 1 : 0;
}

CString GetAdressColumnTitle(int column)
{
    if (column < 0 || column >= ADRESS_COLUMN_COUNT)
        return CString();
    return GetTranslatedString(kAdressColumns[column].titleId);
}

int GetAdressExtraIndex(int column)
{
    if (column < 0 || column >= ADRESS_COLUMN_COUNT)
        return -1;
    const int field = kAdressColumns[column].field;
    // Needs the extra fields numbered consecutively: column 16 shows field 15, which gives 15 - 14
    // = 1. A row with field -1 fails the lower bound.
    return field >= FIELD_EXTRA1 && field <= FIELD_EXTRA3 ? field - FIELD_EXTRA1 : -1;
}

CString GetAdressColumnCaption(CStammDaten& settings, int column)
{
    const int extra = GetAdressExtraIndex(column);
    return extra >= 0 ? settings.GetZusatzCaption(extra) : GetAdressColumnTitle(column);
}

void AppendAddressLine(CString& lines, const CString& line)
{
    if (line.IsEmpty())
        return;
    if (!lines.IsEmpty())
        lines += "\n";
    lines += line;
}

void ComposeAddressLines(const CAddressTexts& texts, const AdressColumnFlags& flags, BOOL capitals, CString& lines,
                         CString& kix)
{
    lines.Empty();
    kix.Empty();
    // With both chosen, the salutation's own case adds nothing and the name's case puts it in
    // front.
    const bool joined = flags[COLUMN_SALUTATION] && flags[COLUMN_NAME];
    for (int column = 0; column < ADRESS_COLUMN_COUNT; ++column) {
        if (!flags[column])
            continue;
        const CAdressColumnRow& row = GetAdressColumn(column);
        const CString& text = texts.columns[column];
        switch (row.print) {
        case PRINT_SALUTATION:
            if (!joined && texts.hasSalutation)
                AppendAddressLine(lines, texts.salutation);
            break;
        case PRINT_NAME:
            AppendAddressLine(lines, joined && texts.hasSalutation ? texts.salutation + " " + text : text);
            break;
        case PRINT_CAPTIONED:
            AppendAddressLine(lines, GetTranslatedString(row.captionId) + ": " + text);
            break;
        case PRINT_BARCODE:
            kix = texts.kix;
            break;
        case PRINT_CAPITALS:
            if (capitals) {
                // Upper-cased in a copy, as the texts belong to the caller.
                CString upper = text;
                upper.MakeUpper();
                AppendAddressLine(lines, upper);
                break;
            }
            AppendAddressLine(lines, text);
            break;
        case PRINT_LINE:
            AppendAddressLine(lines, text);
            break;
        }
    }
}
