#pragma once
// The contact-sized record of the backup benchmark (bench/backup_bench and
// its processes, bench/backup_process): the texts a full contact holds, a
// photo name in field 14 for some.
#include "store/vardata2.h"

class BenchContact : public CVarData2 {
public:
    BenchContact() : CVarData2(11, "t3_adressen") {}
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        // Fixed key names, as the program's contact has them.
        static const char* const kKeys[18] = {"feld1", "feld2", "feld3", "feld4", "feld5", "feld6",
                                              "feld7", "feld8", "feld9", "feld10", "feld11", "feld12",
                                              "feld13", "feld14", "feld15", "feld16", "feld17", "feld18"};
        for (int i = 0; i < 18; ++i)
            ex.ExchangeString(kKeys[i], feld[i], 0);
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
