// Backup and restore of 10,000 contacts with 1,000 photos against tar of
// the same files on the same machine: the backup lists the photos from the
// contacts and writes the ".bk4" file; tar archives the data and picture
// folders ("tar cf"). The restore checks and writes every entry through its
// temporary files into a fresh program folder; tar extracts the archive
// into another ("tar xf"). Best of five runs each; prints both times and the
// ratio ours / tar.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "backup/backupfile.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "store/varbase.h"
#include "store/vardata2.h"

namespace {

const int kContacts = 10000;
const int kPhotos = 1000;
const int kRuns = 5;

// A contact-sized record: the texts a full contact holds, one in ten with
// a photo name.
class Contact : public CVarData2 {
public:
    Contact() : CVarData2(11, "t3_adressen") {}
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

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

double Best(const std::function<void()>& prepare, const std::function<void()>& run)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Shell(const std::string& command)
{
    Check(std::system(command.c_str()) == 0, command.c_str());
}

void ListPhotos(CStringArray& names)
{
    Contact contact;
    while (contact.ReadNextLocal()) {
        if (!contact.feld[13].IsEmpty())
            names.Add(contact.feld[13]);
    }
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
    std::mt19937 rng(7);
    for (int i = 0; i < kContacts; ++i) {
        Contact c;
        c.feld[0].Format("%d", i + 1);
        c.feld[1].Format("Firma %d GmbH", i % 700);
        c.feld[3].Format("Mustermann-%d, Erika", i);
        c.feld[4].Format("Hauptstra\xDF" "e %d", i % 300);
        c.feld[5].Format("%05d Frankfurt am Main", 10000 + i % 89999);
        c.feld[7].Format("+49 69 %07d", i);
        c.feld[11].Format("erika.%d@example.com", i);
        if (i % (kContacts / kPhotos) == 0)
            c.feld[13].Format("foto%04d.jpg", i / (kContacts / kPhotos));
        c.feld[17] = CString('m', 60 + i % 80);
        c.groups[i % 100] = 1;
        Check(c.Insert(), "insert");
    }
    GetVarBase().Close();
    std::string photo(24 * 1024, '\0');
    for (int i = 0; i < kPhotos; ++i) {
        for (char& b : photo)
            b = static_cast<char>(rng());
        CFile f;
        CString name;
        name.Format("foto%04d.jpg", i);
        Check(f.Open(GetPicturePath(name), CFile::modeCreate | CFile::modeWrite) &&
                  f.Write(photo.data(), static_cast<UINT>(photo.size())) && f.Close(),
              "photo");
    }
    Shell("printf '[GLOBAL]\\r\\nZusatz1=Kundennummer\\r\\n' > " + source + "/daten/data.ini");
    Shell("printf 'Privat;1\\r\\nFirma;2\\r\\n' > " + source + "/daten/gruppen.txt");
    SetBackupPhotoLister(&ListPhotos);

    const std::string bk4 = root + "/sicherung.bk4";
    const std::string tarFile = root + "/sicherung.tar";
    const double oursBackup = Best([&] { std::remove(bk4.c_str()); }, [&] {
        CBackupList list;
        list.AddAllFiles();
        Check(list.GetSize() == 3 + kPhotos, "listed");
        Check(list.Write(bk4.c_str(), TRUE), "backup");
    });
    const double tarBackup = Best([&] { std::remove(tarFile.c_str()); },
                                  [&] { Shell("tar cf " + tarFile + " -C " + source + " daten bilder"); });

    const std::string target = root + "/target";
    const std::string untar = root + "/untar";
    const double oursRestore = Best(
        [&] {
            Shell("rm -rf " + target + " && mkdir -p " + target + "/daten " + target + "/bilder");
            Check(fw::SetCurrentDir(target.c_str()), "enter target");
            ResetProgramFoldersForTest();
            GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
        },
        [&] { Check(RestoreBackupFile(bk4.c_str()) == backupReadOk, "restore"); });
    const double tarRestore = Best([&] { Shell("rm -rf " + untar + " && mkdir -p " + untar); },
                                   [&] { Shell("tar xf " + tarFile + " -C " + untar); });
    Shell("cmp -s " + source + "/daten/kontakte3.vdt " + target + "/daten/kontakte3.vdt");
    Shell("diff -r " + source + "/bilder " + target + "/bilder");

    std::printf("%d contacts, %d photos of %zu KiB\n", kContacts, kPhotos, photo.size() / 1024);
    std::printf("%-10s %12s %12s %8s\n", "operation", "ours ms", "tar ms", "ratio");
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "backup", oursBackup * 1000, tarBackup * 1000, oursBackup / tarBackup);
    std::printf("%-10s %12.1f %12.1f %8.2f\n", "restore", oursRestore * 1000, tarRestore * 1000,
                oursRestore / tarRestore);
    fw::SetCurrentDir("/tmp");
    Shell("rm -rf " + root);
    return 0;
}
