#pragma once
// Contact n of the list page's benchmark stores (bench/listpage_bench.cpp
// natively, bench/listpage under Wine): the fields of the eight default
// columns and a few more, varied so that sorting has work to do.
#include "contacts/adress.h"

inline void FillListContact(CAdress& a, int n)
{
    a.Reset();
    a.anrede = n % 6;
    a.gebdat.SetOrClear(1 + n % 28, 1 + n % 12, 1940 + n % 70);
    a.feld[0].Format("%d", 10000 + (n * 7919) % 100003);
    a.feld[1] = n % 3 ? "" : "M\xFCller & S\xF6hne GmbH";
    a.feld[3].Format("Erika Mustermann-%d", (n * 7919) % 100003);
    a.feld[4].Format("Hauptstra\xDF"
                     "e %d",
                     n % 300);
    a.feld[5].Format("%05d Frankfurt am Main", 10000 + (n * 31) % 89999);
    a.feld[7].Format("+49 69 %07d", n);
    a.feld[11].Format("erika.%d@example.com", n);
}
