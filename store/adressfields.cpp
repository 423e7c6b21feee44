#include "store/adressfields.h"

#include "base/language.h"
#include "store/stammdaten.h"

int GetAdressFieldWidth(int field)
{
    return field >= 0 && field < ADRESS_TEXT_COUNT ? kAdressFields[field].onlineWidth : 0;
}

void GetAdressColumnDefaults(unsigned which, AdressColumnFlags flags)
{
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
    return field >= FIELD_EXTRA1 && field <= FIELD_EXTRA3 ? field - FIELD_EXTRA1 : -1;
}

CString GetAdressColumnCaption(CStammDaten& settings, int column)
{
    const int extra = GetAdressExtraIndex(column);
    return extra >= 0 ? settings.GetZusatzCaption(extra) : GetAdressColumnTitle(column);
}
