#include <cstdio>

#include "base/basetexts.h"
#include "base/language.h"
#include "contacts/adress.h"

namespace {

const int kSalutationColumn = 3;
const int kNameColumn = 4;
const int kFirstPhoneColumn = 9;   // phone, office, mobile, fax: 9..12
const int kLastPhoneColumn = 12;
const int kKixColumn = 18;
const UINT kFirstPhoneCaptionId = 182;  // "Telefon", "Büro", "Handy", "Fax"

void AppendLine(CString& lines, const CString& line)
{
    if (line.IsEmpty())
        return;
    if (!lines.IsEmpty())
        lines += "\n";
    lines += line;
}

} // namespace

void CAdress::GetAddressLines(const int flags[ADRESS_COLUMN_COUNT], BOOL capitals, CString& lines,
                              CString& kix) const
{
    lines.Empty();
    kix.Empty();
    const bool joined = flags[kSalutationColumn] && flags[kNameColumn];
    const bool hasSalutation = GetAnrede() != ANREDE_NONE;
    for (int column = 0; column < ADRESS_COLUMN_COUNT; ++column) {
        if (!flags[column])
            continue;
        if (column == kSalutationColumn) {
            if (!joined && hasSalutation)
                AppendLine(lines, GetAnredeLetterForm(anrede));
        } else if (column == kNameColumn) {
            const CString name = GetPrintText(column, capitals);
            AppendLine(lines, joined && hasSalutation ? GetAnredeLetterForm(anrede) + " " + name : name);
        } else if (column >= kFirstPhoneColumn && column <= kLastPhoneColumn) {
            AppendLine(lines, GetTranslatedString(kFirstPhoneCaptionId + UINT(column - kFirstPhoneColumn)) + ": " +
                                  GetPrintText(column, capitals));
        } else if (column == kKixColumn) {
            kix = MakeKixCode();
        } else {
            AppendLine(lines, GetPrintText(column, capitals));
        }
    }
}

CString CAdress::GetAddressBlock(const int flags[ADRESS_COLUMN_COUNT], BOOL capitals) const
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
    feld[0] = GetTranslatedString(203);
    feld[1] = GetTranslatedString(204);
    feld[2] = GetTranslatedString(232);
    feld[3] = GetTranslatedString(205);
    feld[4] = GetTranslatedString(206);
    feld[5] = GetTranslatedString(207);
    feld[6] = GetLanguageIndex() == 0 ? CString("Deutschland") : GetTranslatedString(209);
    for (int i = 7; i <= 10; ++i)
        feld[i] = GetTranslatedString(208);
    feld[11] = GetTranslatedString(210);
    feld[12] = GetTranslatedString(211);
    gebdat.SetOrClear(1, 1, 1970);
    for (int i = 0; i < 3; ++i) {
        CString extra;
        FormatTranslatedString(extra, 137, i + 1);
        feld[14 + i] = extra;
    }
}
