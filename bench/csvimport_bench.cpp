// The CSV import as a whole process (bench/csv_import: a fresh store, a
// spreadsheet's ';' export of 10,000, 100,000 and 1,000,000 rows read,
// checked for duplicates and stored as new contacts), beside the sqlite3
// program's ".import" of the same file into a fresh database file (the table
// made from the header). Neither side calls fsync: the store never does,
// sqlite3 runs with synchronous=OFF (its rollback journal otherwise as by
// default). Target: at most 1.5 times sqlite3 at 100,000 and 1,000,000 rows.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/benchcompare/benchcompare.h"

namespace {

const char kHeader[] = "Anrede;Vorname;Nachname;Firma;Strasse;PLZ;Stadt;Land;Telefon;Handy;E-Mail;Geburtstag";

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

void WriteFile(const std::string& path, int rows)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    Check(out != nullptr, "csv file");
    std::fprintf(out, "%s\r\n", kHeader);
    for (int n = 0; n < rows; ++n) {
        std::fprintf(out,
                     "%s;Erika;Mustermann-%d;%s;Hauptstra\xDF"
                     "e %d;%05d;Frankfurt am Main;Deutschland;"
                     "+49 69 %07d;+49 171 %07d;erika.%d@example.com;%02d.%02d.%04d\r\n",
                     n % 2 ? "Herr" : "Frau", n, n % 3 ? "" : "M\xFCller & S\xF6hne GmbH", n % 300,
                     10000 + n % 89999, n, n, n, 1 + n % 28, 1 + n % 12, 1940 + n % 70);
    }
    Check(std::fclose(out) == 0, "csv file written");
}

int ReadCount(const std::string& command)
{
    FILE* p = popen(command.c_str(), "r");
    int n = -1;
    Check(p && std::fscanf(p, "%d", &n) == 1, command.c_str());
    pclose(p);
    return n;
}

}  // namespace

int main()
{
    const std::string dir = "/tmp/csvimport_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir).c_str()) == 0, "mkdir");
    const std::string vdt = dir + "/kontakte3.vdt";
    const std::string db = dir + "/import.db";
    for (int rows : {10000, 100000, 1000000}) {
        const std::string csv = dir + "/kontakte" + std::to_string(rows) + ".csv";
        WriteFile(csv, rows);
        const benchcompare::Side ours{std::string(TABULO_CSV_IMPORT) + " " + csv + " " + vdt, "rm -f " + vdt};
        const benchcompare::Side peer{"sqlite3 -batch " + db +
                                          " -cmd 'PRAGMA synchronous=OFF' -cmd '.mode csv' -cmd '.separator ;' "
                                          "'.import " +
                                          csv + " t'",
                                      "rm -f " + db};
        // Both took every row.
        Check(std::system(ours.prepare.c_str()) == 0, "fresh store");
        Check(ReadCount(ours.run) == rows, "our import took every row");
        Check(std::system((peer.prepare + " && " + peer.run).c_str()) == 0, "sqlite3 import");
        Check(ReadCount("sqlite3 -batch " + db + " 'SELECT count(*) FROM t'") == rows, "sqlite3 took every row");

        const benchcompare::Result r = benchcompare::Compare(ours, peer);
        Check(r.ok, r.error.c_str());
        char what[64];
        std::snprintf(what, sizeof what, "csv import %d rows vs sqlite3 .import", rows);
        std::printf("%s: %s\n", what, benchcompare::RunsLine(r).c_str());
        std::printf("%s\n", benchcompare::SummaryRow(what, r, rows >= 100000 ? 1.5 : 0).c_str());
        std::fflush(stdout);
        std::remove(csv.c_str());
    }
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
