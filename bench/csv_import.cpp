// The CSV import as a whole process (the peer of sqlite3's ".import" in the
// CSV import benchmark): reads the file, checks every row for duplicates and
// stores the rows as new contacts in the given store file, as the import
// dialog does with the columns of the benchmark's file. Prints the number
// imported; exit 1 when the import did not finish.
//   csv_import <file.csv> <store.vdt>
#include <atomic>
#include <cstdio>

#include "contacts/csvimport.h"
#include "store/varbase.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    GetVarBase().SetPath(argv[2]);
    CCsvImport imp;
    if (imp.ReadHeader(argv[1]) != CCsvImport::kHeaderOk)
        return 1;
    // Anrede;Vorname;Nachname;Firma;Strasse;PLZ;Stadt;Land;Telefon;Handy;E-Mail;Geburtstag
    imp.m_Targets = {3, 5, 6, 2, 7, 9, 10, 11, 12, 14, 16, 18};
    std::atomic<bool> cancel(false);
    const CCsvImport::Outcome outcome = imp.Run(cancel, nullptr);
    GetVarBase().Close();
    if (outcome != CCsvImport::kFinished)
        return 1;
    std::printf("%d\n", imp.m_Counts.imported);
    return 0;
}
