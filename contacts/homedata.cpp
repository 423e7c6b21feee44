/*
 * Sets the defaults of one home page item and exchanges its fields with the store, after those of
 * the base class.
 */
#include "contacts/homedata.h"

const char kHomeDataTable[] = "t3_homeitem";

CHomeData::CHomeData() : CVarData2(HOMEDATA_RECORD_TYPE, kHomeDataTable)
{
    CHomeData::Reset();
}

void CHomeData::Reset()
{
    CVarData2::Reset();
    typ = HOMEDATA_GROUP_TILE;
    gruppe = -1;
    kid = 0;
    posx = 0;
    posy = 0;
}

void CHomeData::Exchange(CVarExchange& ex)
{
    CVarData2::Exchange(ex);
    ex.ExchangeInt("typ", typ);
    ex.ExchangeInt("gruppe", gruppe);
    ex.ExchangeId("kid", kid);
    // Positions travel unsigned: -1 goes out as 0xFFFFFFFF and the cast back restores -1.
    DWORD x = static_cast<DWORD>(posx);
    DWORD y = static_cast<DWORD>(posy);
    ex.ExchangeUInt("posx", x);
    ex.ExchangeUInt("posy", y);
    posx = static_cast<int>(x);
    posy = static_cast<int>(y);
}
