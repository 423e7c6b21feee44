// Backup and restore of 100,000 contacts with 10,000 photos (about 285 MB)
// as whole processes (bench/backup_process) against tar of the same files:
// the backup lists the photos from the contacts and writes the ".bk4" file,
// tar archives the data and picture folders ("tar cf"); the restore checks
// and writes every entry through its temporary files into an empty program
// folder, tar extracts the archive into another ("tar xf"). Neither side
// calls fsync. Targets: backup and restore at most 1.0 times tar.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "base/folders.h"
#include "bench/backupcontact.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "store/varbase.h"
#include "tools/benchcompare/benchcompare.h"

namespace {

const int kContacts = 100000;
const int kPhotos = 10000;
const size_t kPhotoBytes = 27 * 1024;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

void Shell(const std::string& command)
{
    Check(std::system(command.c_str()) == 0, command.c_str());
}

void Report(const char* what, const benchcompare::Result& r)
{
    Check(r.ok, r.error.c_str());
    std::printf("%s: %s\n", what, benchcompare::RunsLine(r).c_str());
    std::printf("%s\n", benchcompare::SummaryRow(what, r, 1.0).c_str());
    std::fflush(stdout);
}

}  // namespace

int main()
{
    char tmpl[] = "/tmp/backup_bench_XXXXXX";
    Check(mkdtemp(tmpl) != nullptr, "temp folder");
    const std::string root = tmpl;
    const std::string source = root + "/source";
    Shell("mkdir -p " + source + "/daten " + source + "/bilder");
    Check(fw::SetCurrentDir(source.c_str()), "enter source");
    ResetProgramFoldersForTest();

    GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
    {
        CVarAppendBatch batch;
        for (int i = 0; i < kContacts; ++i) {
            BenchContact c;
            c.feld[0].Format("%d", i + 1);
            c.feld[1].Format("Firma %d GmbH", i % 700);
            c.feld[3].Format("Mustermann-%d, Erika", i);
            c.feld[4].Format("Hauptstra\xDF"
                             "e %d",
                             i % 300);
            c.feld[5].Format("%05d Frankfurt am Main", 10000 + i % 89999);
            c.feld[7].Format("+49 69 %07d", i);
            c.feld[11].Format("erika.%d@example.com", i);
            if (i % (kContacts / kPhotos) == 0)
                c.feld[13].Format("foto%05d.jpg", i / (kContacts / kPhotos));
            c.feld[17] = CString('m', 60 + i % 80);
            c.groups[i % 100] = 1;
            Check(batch.Add(c) != FALSE, "batch");
            if (batch.GetCount() >= 256 || i + 1 == kContacts) {
                Check(GetVarBase().AppendBatch(batch) != FALSE, "insert");
                batch.Clear();
            }
        }
    }
    GetVarBase().Close();
    std::mt19937 rng(7);
    std::string photo(kPhotoBytes, '\0');
    for (int i = 0; i < kPhotos; ++i) {
        for (size_t b = 0; b < photo.size(); b += 4) {
            const unsigned v = static_cast<unsigned>(rng());
            photo[b] = static_cast<char>(v);
            photo[b + 1] = static_cast<char>(v >> 8);
            photo[b + 2] = static_cast<char>(v >> 16);
            photo[b + 3] = static_cast<char>(v >> 24);
        }
        CFile f;
        CString name;
        name.Format("foto%05d.jpg", i);
        Check(f.Open(GetPicturePath(name), CFile::modeCreate | CFile::modeWrite) &&
                  f.Write(photo.data(), static_cast<UINT>(photo.size())) && f.Close(),
              "photo");
    }
    Shell("printf '[GLOBAL]\\r\\nZusatz1=Kundennummer\\r\\n' > " + source + "/daten/data.ini");
    Shell("printf 'Privat;1\\r\\nFirma;2\\r\\n' > " + source + "/daten/gruppen.txt");
    fw::SetCurrentDir(root.c_str());

    const std::string tool = TABULO_BACKUP_PROCESS;
    const std::string bk4 = root + "/sicherung.bk4";
    const std::string tarFile = root + "/sicherung.tar";
    const std::string target = root + "/target";
    const std::string untar = root + "/untar";
    // Single copies of 285 MB spread by a tenth around their median under
    // the page cache: 11 pairs keep the medians of two batches close.
    const int kPairs = 11;
    std::printf("%d contacts, %d photos of %zu KiB: ", kContacts, kPhotos, kPhotoBytes / 1024);
    std::fflush(stdout);
    Shell("du -sh " + source + " | cut -f1");

    Report("backup 100,000 contacts, 10,000 photos vs tar cf",
           benchcompare::Compare({tool + " backup " + source + " " + bk4, "rm -f " + bk4},
                                 {"tar cf " + tarFile + " -C " + source + " daten bilder", "rm -f " + tarFile}, kPairs));
    Report("restore 100,000 contacts, 10,000 photos vs tar xf",
           benchcompare::Compare(
               {tool + " restore " + bk4 + " " + target,
                "rm -rf " + target + " && mkdir -p " + target + "/daten " + target + "/bilder"},
               {"tar xf " + tarFile + " -C " + untar, "rm -rf " + untar + " && mkdir -p " + untar}, kPairs));
    // The restore brought back what was saved.
    Shell("cmp -s " + source + "/daten/kontakte3.vdt " + target + "/daten/kontakte3.vdt");
    Shell("diff -r " + source + "/bilder " + target + "/bilder");
    Shell("rm -rf " + root);
    return 0;
}
