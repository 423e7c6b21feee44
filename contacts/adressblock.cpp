#include <cstdio>

#include "base/basetexts.h"
#include "base/language.h"
#include "contacts/adress.h"

namespace {

void AppendLine(CString& lines, const CString& line)
{
    if (line.IsEmpty())
        return;
    if (!lines.IsEmpty())
        lines += "\n";
    lines += line;
}

} // namespace

void CAdress::GetAddressLines(const AdressColumnFlags& flags, BOOL capitals, CString& lines, CString& kix) const
{
    lines.Empty();
    kix.Empty();
    const bool joined = flags[COLUMN_SALUTATION] && flags[COLUMN_NAME];
    const bool hasSalutation = GetAnrede() != ANREDE_NONE;
    for (int column = 0; column < ADRESS_COLUMN_COUNT; ++column) {
        if (!flags[column])
            continue;
        const CAdressColumnRow& row = GetAdressColumn(column);
        switch (row.print) {
        case PRINT_SALUTATION:
            if (!joined && hasSalutation)
                AppendLine(lines, GetAnredeLetterForm(anrede));
            break;
        case PRINT_NAME: {
            const CString name = GetPrintText(column, capitals);
            AppendLine(lines, joined && hasSalutation ? GetAnredeLetterForm(anrede) + " " + name : name);
            break;
        }
        case PRINT_CAPTIONED:
            AppendLine(lines, GetTranslatedString(row.captionId) + ": " + GetPrintText(column, capitals));
            break;
        case PRINT_BARCODE:
            kix = MakeKixCode();
            break;
        case PRINT_LINE:
        case PRINT_CAPITALS:
            AppendLine(lines, GetPrintText(column, capitals));
            break;
        }
    }
}

CString CAdress::GetAddressBlock(const AdressColumnFlags& flags, BOOL capitals) const
{
    CString lines, kix;
    GetAddressLines(flags, capitals, lines, kix);
    if (!kix.IsEmpty())
        AppendLine(lines, "[KIXCODE:" + kix + "]");
    return lines;
}

void CAdress::SetSampleData()
{
    Reset();
    anrede = 0;
    feld[FIELD_NUMBER] = GetTranslatedString(203);
    feld[FIELD_COMPANY] = GetTranslatedString(204);
    feld[FIELD_COMPANY2] = GetTranslatedString(232);
    feld[FIELD_NAME] = GetTranslatedString(205);
    feld[FIELD_STREET] = GetTranslatedString(206);
    feld[FIELD_CITY] = GetTranslatedString(207);
    feld[FIELD_COUNTRY] = GetLanguageIndex() == 0 ? CString("Deutschland") : GetTranslatedString(209);
    for (int field : {FIELD_PHONE, FIELD_OFFICE, FIELD_MOBILE, FIELD_FAX})
        feld[field] = GetTranslatedString(208);
    feld[FIELD_EMAIL] = GetTranslatedString(210);
    feld[FIELD_WEB] = GetTranslatedString(211);
    gebdat.SetOrClear(1, 1, 1970);
    for (int i = 0; i < 3; ++i) {
        CString extra;
        FormatTranslatedString(extra, 137, i + 1);
        feld[FIELD_EXTRA1 + i] = extra;
    }
}
