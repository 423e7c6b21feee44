// The record store against SQLite on the same machine, with the same
// contact-sized records and one statement per operation (autocommit), as the
// program uses the store. The peer is SQLite with journal_mode=WAL and
// synchronous=OFF: like the store, each operation is whole or absent after a
// killed process, and neither waits for the disk. Insert 10,000, read all of
// 100,000, read 10,000 by id, update 10,000 and delete 10,000; both sides in
// process, medians of alternating runs. Targets (ours / SQLite): insert 1.0,
// the others 0.5.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fw/file.h"
#include "tools/benchcompare/benchcompare.h"
#include "store/varbase.h"
#include "store/vardata2.h"

namespace {

// Times five record operations on the program's store and on SQLite, both fed with the same
// generated records. MakeFields builds record n; Contact carries it into the store, Sql binds it
// to prepared statements. main hands each pair of lambdas to CompareInProcess and the result to
// Report. The steps build on each other: the inserts use stores of their own, then both sides are
// refilled with 100,000 records, which are read, updated and at last deleted. A lambda that
// returns false or a failed Check marks a failure, and Check ends the process.
struct Fields {
    CString name, first, street, city, phone, mail, note;
    int zip = 0;
    CDate birthday;
};

// Depends on n alone, so both sides get equal records and a row can be rebuilt later from its
// number. For n = 305 the house number is 5, the note 90 + 25 = 115 characters long and the zip
// 10305.
Fields MakeFields(int n)
{
    Fields f;
    f.name.Format("Mustermann-%d", n);
    f.first = "Erika";
    // The literal is split because the e after \xDF is a hex digit and would be read as part of
    // the escape.
    f.street.Format("Hauptstra\xDF"
                    "e %d",
                    n % 300);
    f.city = "Frankfurt am Main";
    f.phone.Format("+49 69 %07d", n);
    f.mail.Format("erika.%d@example.com", n);
    f.note = CString('n', 90 + n % 40);
    f.zip = 10000 + n % 89999;
    // Days stop at 28, so every combination is a real date; n = 305 gives day 26, month 6, 1965.
    f.birthday.SetOrClear(1 + n % 28, 1 + n % 12, 1940 + n % 70);
    return f;
}

// The store's counterpart of a row in Sql's contacts table: Exchange names each field of m and its
// member in one place, after the base class has exchanged its own.
class Contact : public CVarData2 {
public:
    Contact() : CVarData2(11, "t3_adressen") {}
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        ex.ExchangeString("name", m.name, 60);
        ex.ExchangeString("vorname", m.first, 60);
        ex.ExchangeString("strasse", m.street, 80);
        ex.ExchangeString("ort", m.city, 60);
        ex.ExchangeString("telefon", m.phone, 40);
        ex.ExchangeString("email", m.mail, 80);
        ex.ExchangeString("notiz", m.note, 0);
        ex.ExchangeInt("plz", m.zip);
        ex.ExchangeDate("geburt", m.birthday);
        ex.ExchangeGroups(groups);
    }
    Fields m;
    int groups[100] = {};
};

// std::exit does not unwind main, so after a failure no Sql destructor runs and the directory
// under /tmp stays behind.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// SQLite side.
class Sql {
public:
    explicit Sql(const std::string& path)
    {
        std::remove(path.c_str());
        Check(sqlite3_open(path.c_str(), &m_db) == SQLITE_OK, "sqlite open");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=OFF");
        Exec("CREATE TABLE contacts(id INTEGER PRIMARY KEY, name TEXT, vorname TEXT, strasse TEXT, ort TEXT,"
             " telefon TEXT, email TEXT, notiz TEXT, plz INTEGER, geburt INTEGER, gruppen BLOB)");
        // The id is left out, so SQLite numbers the rows of a new table from 1: record n gets id n
        // + 1.
        m_insert = Prepare("INSERT INTO contacts(name,vorname,strasse,ort,telefon,email,notiz,plz,geburt,gruppen)"
                           " VALUES(?,?,?,?,?,?,?,?,?,?)");
        m_byId = Prepare("SELECT * FROM contacts WHERE id=?");
        m_all = Prepare("SELECT * FROM contacts");
        // The ten fields keep the order of the INSERT, so Bind serves both statements; the id
        // follows as parameter 11.
        m_update = Prepare("UPDATE contacts SET name=?,vorname=?,strasse=?,ort=?,telefon=?,email=?,notiz=?,plz=?,"
                           "geburt=?,gruppen=? WHERE id=?");
        m_delete = Prepare("DELETE FROM contacts WHERE id=?");
    }
    ~Sql()
    {
        // Statements go first, since sqlite3_close refuses to close a connection that still has
        // some.
        for (sqlite3_stmt* s : {m_insert, m_byId, m_all, m_update, m_delete}) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so f must live until Step has
    // run. A temporary passed to Insert lasts that long, and each later use binds all ten again.
    void Bind(sqlite3_stmt* s, const Fields& f)
    {
        const CString* texts[] = {&f.name, &f.first, &f.street, &f.city, &f.phone, &f.mail, &f.note};
        for (int i = 0; i < 7; ++i) sqlite3_bind_text(s, i + 1, texts[i]->GetString(), -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 8, f.zip);
        sqlite3_bind_int(s, 9, static_cast<int>(f.birthday.GetKey()));
        // Static because SQLite still reads the bytes after Bind has returned.
        static const unsigned char groups[13] = {};
        sqlite3_bind_blob(s, 10, groups, 13, SQLITE_STATIC);
    }
    // For statements that return no rows. An id that matches nothing also ends in SQLITE_DONE, so
    // it is not noticed here. The reset makes the statement ready for its next use.
    void Step(sqlite3_stmt* s)
    {
        Check(sqlite3_step(s) == SQLITE_DONE, "step");
        sqlite3_reset(s);
    }
    void Insert(const Fields& f)
    {
        Bind(m_insert, f);
        Step(m_insert);
    }
    // Reads a row's columns the way a record load copies them out.
    void ReadRow(sqlite3_stmt* s, Fields& f)
    {
        // Column 0 is the id, so the fields start at 1. The text pointers hold only until the next
        // step or reset, hence the copies.
        f.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        f.first = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        f.street = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        f.city = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
        f.phone = reinterpret_cast<const char*>(sqlite3_column_text(s, 5));
        f.mail = reinterpret_cast<const char*>(sqlite3_column_text(s, 6));
        f.note = reinterpret_cast<const char*>(sqlite3_column_text(s, 7));
        f.zip = sqlite3_column_int(s, 8);
        f.birthday.SetDWord(static_cast<DWORD>(sqlite3_column_int(s, 9)));
    }
    bool ReadById(int id, Fields& f)
    {
        sqlite3_bind_int(m_byId, 1, id);
        const bool found = sqlite3_step(m_byId) == SQLITE_ROW;
        if (found) ReadRow(m_byId, f);
        // Only after ReadRow, because the reset invalidates the column text.
        sqlite3_reset(m_byId);
        return found;
    }
    int ReadAll()
    {
        int n = 0;
        Fields f;
        // An error ends the loop like the last row does; the caller notices by the short count.
        while (sqlite3_step(m_all) == SQLITE_ROW) {
            ReadRow(m_all, f);
            ++n;
        }
        sqlite3_reset(m_all);
        return n;
    }
    void Update(int id, const Fields& f)
    {
        Bind(m_update, f);
        sqlite3_bind_int(m_update, 11, id);
        Step(m_update);
    }
    void Delete(int id)
    {
        sqlite3_bind_int(m_delete, 1, id);
        Step(m_delete);
    }

private:
    sqlite3* m_db = nullptr;
    // Without initial values: the constructor sets all five, or Check ends the process before the
    // destructor could use them.
    sqlite3_stmt *m_insert, *m_byId, *m_all, *m_update, *m_delete;
};

// WAL mode keeps two more files beside the database, which must go with it. Files that do not
// exist are passed over.
void RemoveDb(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// A failed comparison ends the process before any figures are printed; a missed target is only
// shown beside the ratio.
void Report(const char* what, const benchcompare::Result& r, double target)
{
    Check(r.ok, r.error.c_str());
    std::printf("%-22s %12.1f %12.1f %8.2f  (target %.2f)\n", what, r.oursMs, r.peerMs, r.ratio, target);
    std::printf("%s: %s\n", what, benchcompare::RunsLine(r).c_str());
    std::printf("%s\n", benchcompare::SummaryRow(std::string("store ") + what + " vs SQLite WAL (in process)", r, target)
                            .c_str());
}

// Runs of one side of a comparison: the warm-up and the pairs.
const int kRuns = 1 + benchcompare::kMinPairs;

}  // namespace

int main()
{
    const std::string dir = "/tmp/store_bench_" + std::to_string(getpid());
    std::string mk = "mkdir -p " + dir;
    Check(std::system(mk.c_str()) == 0, "mkdir");
    const std::string vdt = dir + "/kontakte3.vdt";
    const std::string db = dir + "/kontakte.db";
    CVarBase& store = GetVarBase();
    // The fixed seed gives the same ids in every run of the benchmark.
    std::mt19937 rng(1);
    std::printf("%-22s %12s %12s %8s\n", "operation", "ours ms", "SQLite ms", "ratio");

    // Insert 10,000 into stores that start empty; each run adds 10,000 more.
    store.SetPath(vdt.c_str());
    store.RemoveFile();
    RemoveDb(db);
    {
        // The block closes this connection before the database files are removed and created anew
        // below.
        Sql sql(db);
        // Kept outside the lambdas so that numbering goes on from run to run: 0 to 9999, then
        // 10000 to 19999, alike on both sides.
        int ours = 0, peer = 0;
        const benchcompare::Result r = benchcompare::CompareInProcess(
            [&] {
                for (int i = 0; i < 10000; ++i, ++ours) {
                    Contact c;
                    c.m = MakeFields(ours);
                    if (!c.Insert()) return false;
                }
                return true;
            },
            [&] {
                for (int i = 0; i < 10000; ++i) sql.Insert(MakeFields(peer++));
                return true;
            });
        Report("insert 10,000", r, 1.0);
    }

    // Stores of 100,000.
    store.RemoveFile();
    RemoveDb(db);
    for (int i = 0; i < 100000; ++i) {
        Contact c;
        c.m = MakeFields(i);
        Check(c.Insert(), "fill");
    }
    Sql sql(db);
    // One transaction for the untimed fill saves a commit per row; after COMMIT each timed
    // statement commits by itself again.
    sql.Exec("BEGIN");
    for (int i = 0; i < 100000; ++i) sql.Insert(MakeFields(i));
    sql.Exec("COMMIT");

    Report("read all of 100,000",
           benchcompare::CompareInProcess(
               [&] {
                   Contact c;
                   int n = 0;
                   while (c.ReadNext()) ++n;
                   return n == 100000;
               },
               [&] { return sql.ReadAll() == 100000; }),
           0.5);

    std::vector<int> ids;
    // Ids from 1 to 100000, possibly repeated; both sides read the same list in the same order.
    for (int i = 0; i < 10000; ++i) ids.push_back(1 + static_cast<int>(rng() % 100000));
    Report("read by id 10,000",
           benchcompare::CompareInProcess(
               [&] {
                   for (int id : ids) {
                       Contact c;
                       if (!c.Read(static_cast<UINT>(id))) return false;
                   }
                   return true;
               },
               [&] {
                   Fields f;
                   for (int id : ids) {
                       if (!sql.ReadById(id, f)) return false;
                   }
                   return true;
               }),
           0.5);

    // Update and delete records the program has loaded before: every run
    // of a side takes its own 10,000 (ids 1 + 10 i + run), loaded untimed.
    std::vector<std::vector<std::unique_ptr<Contact>>> loaded(kRuns);
    std::vector<std::vector<int>> distinct(kRuns);
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 10000; ++i) {
            // Run 2 takes 3, 13, 23 up to 99993. The lists stay disjoint and within 100000 only
            // while kRuns is at most 10.
            const int id = 1 + i * 10 + run;
            distinct[run].push_back(id);
            loaded[run].emplace_back(new Contact);
            Check(loaded[run].back()->Read(static_cast<UINT>(id)), "load");
        }
    }
    {
        int ours = 0, peer = 0;
        Report("update 10,000",
               benchcompare::CompareInProcess(
                   [&] {
                       for (auto& c : loaded[ours++ % kRuns]) {
                           c->m.phone = "+49 30 1234567";
                           if (!c->Update()) return false;
                       }
                       return true;
                   },
                   [&] {
                       for (int id : distinct[peer++ % kRuns]) {
                           // Ids start at 1 and record numbers at 0, so id 1 is rebuilt from
                           // MakeFields(0).
                           Fields f = MakeFields(id - 1);
                           f.phone = "+49 30 1234567";
                           sql.Update(id, f);
                       }
                       return true;
                   }),
               0.5);
    }
    {
        // Uses the records and ids of the update, so it has to come after it. The index does not
        // wrap here, as a record can be deleted only once: neither side may run more than kRuns
        // times.
        int ours = 0, peer = 0;
        Report("delete 10,000",
               benchcompare::CompareInProcess(
                   [&] {
                       for (auto& c : loaded[ours++]) {
                           if (!c->Delete()) return false;
                       }
                       return true;
                   },
                   [&] {
                       for (int id : distinct[peer++]) sql.Delete(id);
                       return true;
                   }),
               0.5);
    }
    store.RemoveFile();
    RemoveDb(db);
    std::string rm = "rm -rf " + dir;
    // The exit code is 1 when the directory could not be removed.
    return std::system(rm.c_str()) == 0 ? 0 : 1;
}
