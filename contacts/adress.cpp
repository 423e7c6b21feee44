#include "contacts/adress.h"

#include <cstdio>

#include "base/language.h"
#include "base/personname.h"
#include "contacts/photoname.h"

const char kAdressTable[] = "t3_adressen";
int g_bVersion2Layout = 0;

namespace {

KixCodeHook g_kixCodeHook = nullptr;

const UINT kAnredeWordId = 1072;
const UINT kAnredeLetterId = 1166;

// Text index (0-based) of each list column 0..18 that shows a text as it is;
// -1 for the columns made otherwise.
const int kColumnField[ADRESS_COLUMN_COUNT] = {0, 1, 2, -1, -1, 4, 5, 6, -1, 7, 8, 9, 10, 11, 12, 14, 15, 16, -1};

// Online column widths of feld1..feld18.
const int kFieldWidth[ADRESS_TEXT_COUNT] = {30, 60, 60, 60, 60, 60, 60, 40, 40, 40, 40, 60, 80, 40, 60, 60, 60, 500};

// The photo name: exchanged as a text; a name that is no plain file name
// is dropped when loaded and never collected as a distinct photo.
void ExchangePhotoName(CVarExchange& ex, const char* key, CString& text, int width)
{
    ex.ExchangeString(key, text, width);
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

int GetAdressFieldWidth(int index)
{
    return index >= 0 && index < ADRESS_TEXT_COUNT ? kFieldWidth[index] : 0;
}

void SetKixCodeHook(KixCodeHook hook)
{
    g_kixCodeHook = hook;
}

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
    symbol = -1;
    blackstatus = 0;
    home = 0;
    posx = -1;
    posy = 0;
}

void CAdress::ExchangeText(CVarExchange& ex, int index, int key)
{
    static const char* const kNames[] = { "feld0",  "feld1",  "feld2",  "feld3",  "feld4",  "feld5",  "feld6",
                                          "feld7",  "feld8",  "feld9",  "feld10", "feld11", "feld12", "feld13",
                                          "feld14", "feld15", "feld16", "feld17", "feld18" };
    static_assert(sizeof kNames / sizeof kNames[0] == ADRESS_TEXT_COUNT + 1, "a name for every text");
    char spare[16];
    const char* name = spare;
    if (key >= 0 && key <= ADRESS_TEXT_COUNT)
        name = kNames[key];
    else
        std::snprintf(spare, sizeof spare, "feld%d", key);
    if (index == ADRESS_PHOTO_FIELD)
        ExchangePhotoName(ex, name, feld[index], kFieldWidth[index]);
    else
        ex.ExchangeString(name, feld[index], kFieldWidth[index]);
}

void CAdress::ExchangeTexts(CVarExchange& ex, int count)
{
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        if (i < count)
            ExchangeText(ex, i, i + 1);
        else if (ex.IsLoading())
            feld[i].Empty();
    }
}

void CAdress::ExchangeVersion2Texts(CVarExchange& ex, int count)
{
    // Old text k (1-based) lands in text k for k 1-2, in text k + 1 after.
    bool loaded[ADRESS_TEXT_COUNT] = {};
    for (int k = 1; k <= ADRESS_TEXT_COUNT - 1 && k <= count; ++k) {
        const int index = k <= 2 ? k - 1 : k;
        ExchangeText(ex, index, k);
        loaded[index] = true;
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

    int stored = symbol + 1;
    ex.ExchangeInt("symbol", stored);
    if (ex.IsLoading() && !ex.m_pSchema)
        symbol = stored - 1;
    ex.ExchangeInt("blackstatus", blackstatus);
    if (g_bVersion2Layout)
        return;
    ex.ExchangeInt("home", home);
    DWORD x = static_cast<DWORD>(posx);
    DWORD y = static_cast<DWORD>(posy);
    ex.ExchangeUInt("posx", x);
    ex.ExchangeUInt("posy", y);
    posx = static_cast<int>(x);
    posy = static_cast<int>(y);
}

CString CAdress::GetField(UINT index) const
{
    return index < ADRESS_TEXT_COUNT ? feld[index] : CString();
}

void CAdress::SetField(UINT index, const CString& text)
{
    if (index < ADRESS_TEXT_COUNT)
        feld[index] = text;
}

CString CAdress::GetNameFirstLast() const
{
    CString name = feld[3];
    name.Trim(' ');
    return GetAnrede() == ANREDE_NONE ? name : FormatPersonName(name, nameOrderFirstLast);
}

CString CAdress::GetNameLastFirst() const
{
    CString name = feld[3];
    name.Trim(' ');
    return GetAnrede() == ANREDE_NONE ? name : FormatPersonName(name, nameOrderLastFirst);
}

CString CAdress::GetColumnText(int column, BOOL lastNameFirst) const
{
    if (column < 0 || column >= ADRESS_COLUMN_COUNT)
        return CString();
    if (kColumnField[column] >= 0)
        return feld[kColumnField[column]];
    switch (column) {
    case 3:
        return GetAnredeWord(anrede);
    case 4:
        return lastNameFirst ? GetNameLastFirst() : GetNameFirstLast();
    case 8:
        return gebdat.GetDay() < 1 ? CString() : gebdat.Format();
    case 18:
        return MakeKixCode();
    default:
        return CString();
    }
}

CString CAdress::GetPrintText(int column, BOOL capitals) const
{
    if ((column == 6 || column == 7) && capitals) {
        CString text = GetColumnText(column, FALSE);
        text.MakeUpper();
        return text;
    }
    if (column == 18) {
        const CString code = MakeKixCode();
        return code.IsEmpty() ? CString() : "[KIXCODE:" + code + "]";
    }
    return GetColumnText(column, FALSE);
}

CString CAdress::MakeKixCode() const
{
    return g_kixCodeHook ? g_kixCodeHook(feld[4], feld[5]) : CString();
}

int CAdress::GetListSymbol() const
{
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
    return CleanPhotoName(feld[ADRESS_PHOTO_FIELD]);
}
