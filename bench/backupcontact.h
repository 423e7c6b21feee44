#pragma once
// The contact-sized record of the backup benchmark (bench/backup_bench and
// its processes, bench/backup_process): the texts a full contact holds, a
// photo name in field 14 for some.
#include <cstdio>

#include "store/vardata2.h"

class BenchContact : public CVarData2 {
public:
    BenchContact() : CVarData2(11, "t3_adressen") {}
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        for (int i = 0; i < 18; ++i) {
            char key[8];
            std::snprintf(key, sizeof key, "feld%d", i + 1);
            ex.ExchangeString(key, feld[i], 0);
        }
        ex.ExchangeGroups(groups);
    }
    CString feld[18];
    int groups[100] = {};
};

// The photos the backup carries: those the contacts name.
inline void ListBenchPhotos(CStringArray& names)
{
    BenchContact contact;
    while (contact.ReadNextLocal()) {
        if (!contact.feld[13].IsEmpty())
            names.Add(contact.feld[13]);
    }
}
