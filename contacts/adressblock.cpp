/*
 * Gathers the texts an address block needs from a contact and fills a contact with sample data for
 * previews. GetAddressBlock calls GetAddressLines, which lets GetAddressTexts collect the texts
 * and ComposeAddressLines arrange them. The KIX code travels apart from the lines until
 * GetAddressBlock joins the two.
 */
#include <cstdio>

#include "base/basetexts.h"
#include "base/language.h"
#include "contacts/adress.h"

void CAdress::GetAddressTexts(const AdressColumnFlags& flags, CAddressTexts& texts) const
{
    // The salutation is filled in whatever the flags say; the loop below leaves its column alone.
    texts.hasSalutation = GetAnrede() != ANREDE_NONE;
    texts.salutation = texts.hasSalutation ? GetAnredeLetterForm(anrede) : CString();
    for (int column = 0; column < ADRESS_COLUMN_COUNT; ++column) {
        if (!flags[column])
            continue;
        switch (GetAdressColumn(column).print) {
        case PRINT_SALUTATION:
            break;
        case PRINT_BARCODE:
            texts.kix = MakeKixCode();
            break;
        default:
            texts.columns[column] = GetColumnText(column, FALSE);
            break;
        }
    }
}

void CAdress::GetAddressLines(const AdressColumnFlags& flags, BOOL capitals, CString& lines, CString& kix) const
{
    CAddressTexts texts;
    GetAddressTexts(flags, texts);
    ComposeAddressLines(texts, flags, capitals, lines, kix);
}

CString CAdress::GetAddressBlock(const AdressColumnFlags& flags, BOOL capitals) const
{
    CString lines, kix;
    GetAddressLines(flags, capitals, lines, kix);
    // Without a code no line is added, so the block does not end in an empty KIXCODE mark.
    if (!kix.IsEmpty())
        AppendAddressLine(lines, "[KIXCODE:" + kix + "]");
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
        // The texts are numbered from 1, the fields from FIELD_EXTRA1: i = 0 gives number 1.
        FormatTranslatedString(extra, 137, i + 1);
        feld[FIELD_EXTRA1 + i] = extra;
    }
}
