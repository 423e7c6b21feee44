/*
 * Holds one contact record: its texts, dates, groups and list symbol, their storage, and the texts
 * shown and printed from them. Exchange is one routine for loading, saving and describing the
 * record, with the CVarExchange deciding which; g_bVersion2Layout switches it to the older layout.
 * Display goes through GetColumnText, which returns a stored text or builds one, and GetPrintText
 * adds capitals or a barcode mark on top. Reset gives the defaults and also runs from the
 * constructor.
 */
#include "contacts/adress.h"

#include "base/language.h"
#include "base/personname.h"
#include "contacts/contactservices.h"
#include "contacts/photoname.h"

const char kAdressTable[] = "t3_adressen";
int g_bVersion2Layout = 0;

namespace {

const UINT kAnredeWordId = 1072;
const UINT kAnredeLetterId = 1166;

// The photo name: exchanged as a text; a name that is no plain file name
// is dropped when loaded and never collected as a distinct photo.
void ExchangePhotoName(CVarExchange& ex, const char* key, CString& text, int width)
{
    ex.ExchangeString(key, text, width);
    // A schema pass describes the field and carries no contact's photo, so neither the name check
    // nor the distinct list applies.
    if (ex.m_pSchema)
        return;
    if (ex.IsLoading() && !IsPlainPhotoName(text))
        text.Empty();
    if (!ex.m_pDistinct || !IsPlainPhotoName(text))
        return;
    for (INT_PTR i = 0; i < ex.m_pDistinct->GetSize(); ++i) {
        if (ex.m_pDistinct->GetAt(i) == text)
            return;
    }
    ex.m_pDistinct->Add(text);
}

}  // namespace

int ClampAnrede(int anrede)
{
    return anrede < 0 ? 0 : (anrede > 5 ? 5 : anrede);
}

CString GetAnredeWord(int anrede)
{
    const int index = ClampAnrede(anrede);
    return index == ANREDE_NONE ? CString() : GetTranslatedString(kAnredeWordId + index);
}

CString GetAnredeLetterForm(int anrede)
{
    const int index = ClampAnrede(anrede);
    return index == ANREDE_NONE ? CString() : GetTranslatedString(kAnredeLetterId + index);
}

CAdress::CAdress() : CVarData2(ADRESS_RECORD_TYPE, kAdressTable)
{
    CAdress::Reset();
}

void CAdress::Reset()
{
    CVarData2::Reset();
    created.SetToday();
    anrede = 0;
    gebdat.Clear();
    for (CString& text : feld)
        text.Empty();
    for (int& flag : gruppen)
        flag = 0;
    // -1 means that no symbol was chosen; GetListSymbol then derives one from the salutation.
    symbol = -1;
    blackstatus = 0;
    home = 0;
    posx = -1;
    posy = 0;
}

void CAdress::ExchangeText(CVarExchange& ex, int field, const char* key)
{
    const int width = kAdressFields[field].onlineWidth;
    if (field == FIELD_PHOTO)
        ExchangePhotoName(ex, key, feld[field], width);
    else
        ex.ExchangeString(key, feld[field], width);
}

void CAdress::ExchangeTexts(CVarExchange& ex, int count)
{
    // Texts beyond the stored count are emptied when loading, so that a reused object does not
    // keep those of the record before.
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        if (i < count)
            ExchangeText(ex, i, kAdressFields[i].key);
        else if (ex.IsLoading())
            feld[i].Empty();
    }
}

void CAdress::ExchangeVersion2Texts(CVarExchange& ex, int count)
{
    // Old text k (1-based, keyed as today's text k) lands in text k for
    // k 1-2, in text k + 1 after: the old layout had no FIELD_COMPANY2, and
    // its last text was the memo.
    const int kVersion2TextCount = 17;
    static_assert(FIELD_COMPANY2 == 2, "the old layout's texts move up from the third on");
    static_assert(kVersion2TextCount == FIELD_MEMO, "the old layout's last text is the memo");
    bool loaded[ADRESS_TEXT_COUNT] = {};
    for (int k = 1; k <= kVersion2TextCount && k <= count; ++k) {
        // k = 2 gives field 1, k = 3 gives field 3 and k = 17 gives field 17, the memo. The
        // skipped field 2 is emptied below when loading.
        const int field = k <= FIELD_COMPANY2 ? k - 1 : k;
        ExchangeText(ex, field, kAdressFields[k - 1].key);
        loaded[field] = true;
    }
    if (!ex.IsLoading() || ex.m_pSchema)
        return;
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        if (!loaded[i])
            feld[i].Empty();
    }
}

void CAdress::Exchange(CVarExchange& ex)
{
    CVarData2::Exchange(ex);
    ex.ExchangeDate("created", created);
    ex.ExchangeInt("anrede", anrede);
    ex.ExchangeDate("gebdat", gebdat);
    ex.ExchangeGroups(gruppen);

    int count = ADRESS_TEXT_COUNT;
    ex.ExchangeInt("count", count);
    // A loaded count can be negative or larger than today's array; the limits keep the index into
    // feld and kAdressFields within bounds. A schema pass covers all texts, whatever count came
    // back.
    if (count < 0)
        count = 0;
    if (count > ADRESS_TEXT_COUNT)
        count = ADRESS_TEXT_COUNT;
    if (ex.m_pSchema)
        count = ADRESS_TEXT_COUNT;
    if (g_bVersion2Layout)
        ExchangeVersion2Texts(ex, count);
    else
        ExchangeTexts(ex, count);

    // Stored one higher, so that no symbol (-1) becomes 0 and symbol 3 becomes 4; loading takes
    // the one off again.
    int stored = symbol + 1;
    ex.ExchangeInt("symbol", stored);
    if (ex.IsLoading() && !ex.m_pSchema)
        symbol = stored - 1;
    ex.ExchangeInt("blackstatus", blackstatus);
    // The old layout ends here, so home, posx and posy keep the values they had before the call.
    if (g_bVersion2Layout)
        return;
    ex.ExchangeInt("home", home);
    // The positions travel as unsigned: -1 goes out as 4294967295, and the cast back makes it -1
    // again.
    DWORD x = static_cast<DWORD>(posx);
    DWORD y = static_cast<DWORD>(posy);
    ex.ExchangeUInt("posx", x);
    ex.ExchangeUInt("posy", y);
    posx = static_cast<int>(x);
    posy = static_cast<int>(y);
}

CString CAdress::GetField(UINT index) const
{
    // A negative number passed in turns into a huge UINT, so one comparison covers both ends of
    // the range.
    return index < ADRESS_TEXT_COUNT ? feld[index] : CString();
}

void CAdress::SetField(UINT index, const CString& text)
{
    if (index < ADRESS_TEXT_COUNT)
        feld[index] = text;
}

CString CAdress::GetNameFirstLast() const
{
    CString name = feld[FIELD_NAME];
    name.Trim(' ');
    return GetAnrede() == ANREDE_NONE ? name : FormatPersonName(name, nameOrderFirstLast);
}

CString CAdress::GetNameLastFirst() const
{
    CString name = feld[FIELD_NAME];
    name.Trim(' ');
    return GetAnrede() == ANREDE_NONE ? name : FormatPersonName(name, nameOrderLastFirst);
}

CString CAdress::GetColumnText(int column, BOOL lastNameFirst) const
{
    if (column < 0 || column >= ADRESS_COLUMN_COUNT)
        return CString();
    // Columns with a field of 0 or more show that stored text as it is; the others are built in
    // the switch.
    const int field = GetAdressColumn(column).field;
    if (field >= 0)
        return feld[field];
    switch (column) {
    case COLUMN_SALUTATION:
        return GetAnredeWord(anrede);
    case COLUMN_NAME:
        return lastNameFirst ? GetNameLastFirst() : GetNameFirstLast();
    case COLUMN_BIRTHDAY:
        return gebdat.GetDay() < 1 ? CString() : gebdat.Format();
    case COLUMN_KIX:
        return MakeKixCode();
    default:
        return CString();
    }
}

CString CAdress::GetPrintText(int column, BOOL capitals) const
{
    if (column < 0 || column >= ADRESS_COLUMN_COUNT)
        return CString();
    const AdressPrint print = GetAdressColumn(column).print;
    if (print == PRINT_CAPITALS && capitals) {
        CString text = GetColumnText(column, FALSE);
        text.MakeUpper();
        return text;
    }
    if (print == PRINT_BARCODE) {
        const CString code = MakeKixCode();
        return code.IsEmpty() ? CString() : "[KIXCODE:" + code + "]";
    }
    return GetColumnText(column, FALSE);
}

CString CAdress::MakeKixCode() const
{
    return GetContactServices().GetKixCode(feld[FIELD_STREET], feld[FIELD_CITY]);
}

int CAdress::GetListSymbol() const
{
    // A chosen symbol wins, 0 included. Otherwise salutation 0 gives 0, 1 and 5 give 1, 3 gives 7
    // and the rest give 6.
    if (symbol >= 0)
        return symbol;
    switch (GetAnrede()) {
    case 0:
        return 0;
    case 1:
    case 5:
        return 1;
    case 3:
        return 7;
    default:
        return 6;
    }
}

// lowerText must already be in lower case: just the stored texts are lowered here, so a search for
// "Berlin" would never match.
BOOL CAdress::ContainsText(const CString& lowerText) const
{
    for (const CString& text : feld) {
        CString lower = text;
        lower.MakeLower();
        if (lower.Find(lowerText) >= 0)
            return TRUE;
    }
    return FALSE;
}

CString CAdress::GetPhotoName() const
{
    return CleanPhotoName(feld[FIELD_PHOTO]);
}
