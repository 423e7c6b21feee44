// The CSV import: 10,000 and 100,000 rows of a spreadsheet's ';' export read,
// checked for duplicates and stored as new contacts, beside the sqlite3
// program's ".import" of the same file into a table of the same columns.
// Target: at most 2.5 times sqlite3.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "contacts/adress.h"
#include "contacts/csvimport.h"
#include "store/varbase.h"

namespace {

const char kHeader[] = "Anrede;Vorname;Nachname;Firma;Strasse;PLZ;Stadt;Land;Telefon;Handy;E-Mail;Geburtstag";

double Seconds(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

std::string MakeFile(int rows) {
    std::string text = std::string(kHeader) + "\r\n";
    char line[512];
    for (int n = 0; n < rows; ++n) {
        std::snprintf(line, sizeof line,
                      "%s;Erika;Mustermann-%d;%s;Hauptstra\xDF" "e %d;%05d;Frankfurt am Main;Deutschland;"
                      "+49 69 %07d;+49 171 %07d;erika.%d@example.com;%02d.%02d.%04d\r\n",
                      n % 2 ? "Herr" : "Frau", n, n % 3 ? "" : "M\xFCller & S\xF6hne GmbH", n % 300,
                      10000 + n % 89999, n, n, n, 1 + n % 28, 1 + n % 12, 1940 + n % 70);
        text += line;
    }
    return text;
}

}  // namespace

int main() {
    const std::string dir = "/tmp/csvimport_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir).c_str()) == 0, "mkdir");
    const std::string vdt = dir + "/kontakte3.vdt";
    const std::string db = dir + "/import.db";
    std::printf("%-34s %12s %12s %8s\n", "operation", "ours ms", "sqlite3 ms", "ratio");
    for (int rows : {10000, 100000}) {
        const std::string csv = dir + "/kontakte" + std::to_string(rows) + ".csv";
        {
            std::ofstream out(csv, std::ios::binary);
            out << MakeFile(rows);
        }
        double ours = 1e9, theirs = 1e9;
        for (int round = 0; round < 3; ++round) {
            GetVarBase().SetPath(vdt.c_str());
            GetVarBase().RemoveFile();
            int imported = 0;
            ours = std::min(ours, Seconds([&] {
                CCsvImport imp;
                Check(imp.ReadHeader(csv.c_str()) == CCsvImport::kHeaderOk, "header");
                imp.m_Targets = {3, 5, 6, 2, 7, 9, 10, 11, 12, 14, 16, 18};
                std::atomic<bool> cancel(false);
                Check(imp.Run(cancel, [](UINT, UINT) {}) == CCsvImport::kFinished, "import");
                imported = imp.m_Counts.imported;
                GetVarBase().Close();
            }));
            Check(imported == rows, "all rows imported");

            std::remove(db.c_str());
            const std::string create = "sqlite3 -batch " + db +
                                       " \"CREATE TABLE t(anrede TEXT, vorname TEXT, nachname TEXT, firma TEXT, "
                                       "strasse TEXT, plz TEXT, stadt TEXT, land TEXT, telefon TEXT, handy TEXT, "
                                       "email TEXT, gebdat TEXT)\"";
            Check(std::system(create.c_str()) == 0, "sqlite3 create");
            const std::string import = "sqlite3 -batch " + db + " -cmd \".mode csv\" -cmd \".separator ;\" \".import --skip 1 " +
                                       csv + " t\"";
            theirs = std::min(theirs, Seconds([&] { Check(std::system(import.c_str()) == 0, "sqlite3 import"); }));
            FILE* count = popen(("sqlite3 -batch " + db + " \"SELECT count(*) FROM t\"").c_str(), "r");
            int stored = -1;
            Check(count && std::fscanf(count, "%d", &stored) == 1, "sqlite3 count");
            pclose(count);
            Check(stored == rows, "sqlite3 took every row");
        }
        char what[64];
        std::snprintf(what, sizeof what, "import %d rows", rows);
        std::printf("%-34s %12.1f %12.1f %8.2f  (target 2.50)\n", what, ours * 1000, theirs * 1000, ours / theirs);
    }
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
