#pragma once
// CHomeData: one item of the home page, record type 13 in "t3_homeitem".
// Only group tiles (typ 0) are written; rows of other kinds are ignored.
//
// Local payload, in stored order, each 4 bytes little-endian:
//   typ, gruppe (-1 = all contacts), kid (carried), posx, posy
//   (posx negative = not placed).

#include "fw/platform.h"
#include "store/vardata2.h"

enum : int {
    HOMEDATA_RECORD_TYPE = 13,
    HOMEDATA_GROUP_TILE = 0
};

extern const char kHomeDataTable[];  // "t3_homeitem"

class CHomeData : public CVarData2 {
public:
    CHomeData();

    void Reset() override;
    void Exchange(CVarExchange& ex) override;

    int typ = HOMEDATA_GROUP_TILE;
    int gruppe = -1;
    DWORD kid = 0;
    int posx = 0;
    int posy = 0;
};
