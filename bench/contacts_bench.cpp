// The contact record: encoding and decoding 100,000 contacts to and from
// their stored bytes, and reading all of them through the store, beside
// SQLite's scan of the same rows (18 texts, dates, ints, the group bits;
// journal_mode=WAL, synchronous=OFF), both in process, alternating pairs. Target: reading at
// most 1.5 times SQLite's scan.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "tools/benchcompare/benchcompare.h"
#include <string>

#include "contacts/adress.h"
#include "store/varbase.h"
#include "store/varbuffer.h"

namespace {

const int kCount = 100000;

// Everything derives from n, so the same n gives the same contact in each run. Nothing is cleared
// first: the group set by an earlier call would stay set, so callers pass a newly made record.
void Fill(CAdress& a, int n)
{
    a.created.SetOrClear(1 + n % 28, 1 + n % 12, 2000 + n % 25);
    a.anrede = n % 6;
    a.gebdat.SetOrClear(1 + n % 28, 1 + n % 12, 1940 + n % 70);
    a.feld[0].Format("%d", 10000 + n);
    // Two of three contacts leave this text empty: n = 7 gives 7 % 3 = 1 and so "", while n = 6
    // gives the long text.
    a.feld[1] = n % 3 ? "" : "M\xFCller & S\xF6hne GmbH";
    a.feld[3].Format("Erika Mustermann-%d", n);
    // The literal is split after \xDF because a hex escape takes in all hex digits that follow,
    // and the "e" would be read as one.
    a.feld[4].Format("Hauptstra\xDF"
                     "e %d",
                     n % 300);
    a.feld[5].Format("%05d Frankfurt am Main", 10000 + n % 89999);
    a.feld[6] = "Deutschland";
    a.feld[7].Format("+49 69 %07d", n);
    a.feld[9].Format("+49 171 %07d", n);
    a.feld[11].Format("erika.%d@example.com", n);
    a.feld[12] = "www.example.com";
    a.feld[13].Format("foto%d.jpg", n % 50);
    a.feld[17] = CString('n', 90 + n % 40);
    a.gruppen[n % 100] = 1;
    a.symbol = n % 42 - 1;
}

// Packs a date into one integer: day in the low byte, month from bit 8, year from bit 16, and 0
// for an empty date. 8 August 1947 becomes 8 + 2048 + 127598592 = 127600648. ReadAll gives the
// number back to SetDWord, so both must agree on this layout.
int Packed(const CDate& d)
{
    return d.IsEmpty() ? 0 : d.GetDay() | d.GetMonth() << 8 | d.GetYear() << 16;
}

double Seconds(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Callers put the call itself into the condition, so it has to be evaluated in every build; an
// assert would drop the work together with the test.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// The same rows in SQLite: the columns of the contact table.
class SqlContacts {
public:
    explicit SqlContacts(const std::string& path)
    {
        // A file left over from before would already hold the table and make CREATE TABLE fail.
        std::remove(path.c_str());
        Check(sqlite3_open(path.c_str(), &m_db) == SQLITE_OK, "sqlite open");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=OFF");
        std::string create = "CREATE TABLE t3_adressen(id INTEGER PRIMARY KEY, created INTEGER, anrede INTEGER,"
                             " gebdat INTEGER, gruppen BLOB";
        std::string insert = "INSERT INTO t3_adressen VALUES(NULL,?,?,?,?";
        // The texts take columns 5 onwards, after id, created, anrede, gebdat and gruppen. Insert
        // binds in this order and ReadAll reads by these positions, so a new column has to be
        // added in all three places.
        for (int i = 1; i <= ADRESS_TEXT_COUNT; ++i) {
            create += ", feld" + std::to_string(i) + " TEXT";
            insert += ",?";
        }
        create += ", symbol INTEGER, blackstatus INTEGER, home INTEGER, posx INTEGER, posy INTEGER)";
        insert += ",?,?,?,?,?)";
        Exec(create.c_str());
        // Preparing needs the table to exist, so both statements come after the CREATE.
        Check(sqlite3_prepare_v2(m_db, insert.c_str(), -1, &m_insert, nullptr) == SQLITE_OK, "prepare insert");
        Check(sqlite3_prepare_v2(m_db, "SELECT * FROM t3_adressen", -1, &m_all, nullptr) == SQLITE_OK, "prepare");
    }
    ~SqlContacts()
    {
        // Statements go before the connection: sqlite3_close refuses to close while one is still
        // open.
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_all);
        sqlite3_close(m_db);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    void Insert(const CAdress& a)
    {
        // 13 bytes hold 104 bits, so ADRESS_GROUP_COUNT must not exceed 104. Group 10 lands in
        // byte 1 as bit 2.
        unsigned char bits[13] = {};
        for (int i = 0; i < ADRESS_GROUP_COUNT; ++i) {
            if (a.gruppen[i])
                bits[i / 8] |= static_cast<unsigned char>(1 << (i % 8));
        }
        // Bound parameters count from 1, while the result columns in ReadAll count from 0. The id
        // has no parameter; its NULL lets SQLite assign the number.
        int col = 1;
        sqlite3_bind_int(m_insert, col++, Packed(a.created));
        sqlite3_bind_int(m_insert, col++, a.anrede);
        sqlite3_bind_int(m_insert, col++, Packed(a.gebdat));
        sqlite3_bind_blob(m_insert, col++, bits, 13, SQLITE_TRANSIENT);
        for (const CString& text : a.feld)
            sqlite3_bind_text(m_insert, col++, text.GetString(), -1, SQLITE_TRANSIENT);
        for (int v : {a.symbol, a.blackstatus, a.home, a.posx, a.posy})
            sqlite3_bind_int(m_insert, col++, v);
        Check(sqlite3_step(m_insert) == SQLITE_DONE, "insert");
        // Without the reset the statement could not take new values for the next row. Old bindings
        // survive it, but each call overwrites all of them.
        sqlite3_reset(m_insert);
    }
    // Every row copied out into a record, as a load would.
    int ReadAll()
    {
        int n = 0;
        CAdress a;
        while (sqlite3_step(m_all) == SQLITE_ROW) {
            a.created.SetDWord(static_cast<DWORD>(sqlite3_column_int(m_all, 1)));
            a.anrede = sqlite3_column_int(m_all, 2);
            a.gebdat.SetDWord(static_cast<DWORD>(sqlite3_column_int(m_all, 3)));
            // The pointer belongs to SQLite and holds only until the next step, so the bits are
            // unpacked at once. A NULL or empty blob gives a null pointer, read here as no groups.
            const unsigned char* bits = static_cast<const unsigned char*>(sqlite3_column_blob(m_all, 4));
            for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
                a.gruppen[i] = bits ? (bits[i / 8] >> (i % 8)) & 1 : 0;
            for (int i = 0; i < ADRESS_TEXT_COUNT; ++i)
                a.feld[i] = reinterpret_cast<const char*>(sqlite3_column_text(m_all, 5 + i));
            // These fixed positions follow from 18 texts starting at column 5: 5 + 18 = 23. They
            // must move if ADRESS_TEXT_COUNT changes.
            a.symbol = sqlite3_column_int(m_all, 23);
            a.blackstatus = sqlite3_column_int(m_all, 24);
            a.home = sqlite3_column_int(m_all, 25);
            a.posx = sqlite3_column_int(m_all, 26);
            a.posy = sqlite3_column_int(m_all, 27);
            ++n;
        }
        // Rewinds the scan, so that the next timed run starts at the first row again.
        sqlite3_reset(m_all);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_all = nullptr;
};

}  // namespace

int main()
{
    const std::string dir = "/tmp/contacts_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir).c_str()) == 0, "mkdir");
    const std::string vdt = dir + "/kontakte3.vdt";
    const std::string db = dir + "/kontakte.db";

    std::unique_ptr<CVarBuffer> buffer(new CVarBuffer(TRUE));
    CAdress sample;
    Fill(sample, 7);
    sample.Serialize(*buffer);
    // Keeps a copy of the used bytes, independent of the buffer, as the input of every decoding
    // round.
    const std::string bytes(reinterpret_cast<const char*>(buffer->GetData()), static_cast<size_t>(buffer->GetUsed()));

    // Collects a result from each round and is printed at the end, so the compiler cannot drop the
    // timed work as unused.
    long long total = 0;
    const double encode = Seconds([&] {
        CAdress a;
        Fill(a, 7);
        for (int i = 0; i < kCount; ++i) {
            // A new buffer for each record, so the encoding time includes making and freeing it.
            // The decoding below reuses one buffer and refills it with FromBytes.
            std::unique_ptr<CVarBuffer> out(new CVarBuffer(TRUE));
            a.Serialize(*out);
            total += out->GetUsed();
        }
    });
    const double decode = Seconds([&] {
        std::unique_ptr<CVarBuffer> in(new CVarBuffer(FALSE));
        CAdress a;
        for (int i = 0; i < kCount; ++i) {
            in->FromBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
            a.Serialize(*in);
            total += a.feld[3].GetLength();
        }
    });

    CVarBase& store = GetVarBase();
    // RemoveFile takes no path and works on the one set here, so this order matters.
    store.SetPath(vdt.c_str());
    store.RemoveFile();
    SqlContacts sql(db);
    // One transaction around all the rows; otherwise SQLite would commit after each insert and the
    // filling would take far longer.
    sql.Exec("BEGIN");
    for (int i = 0; i < kCount; ++i) {
        CAdress a;
        Fill(a, i);
        Check(a.Insert(), "fill");
        sql.Insert(a);
    }
    sql.Exec("COMMIT");

    // Both in process, alternating pairs.
    const benchcompare::Result r = benchcompare::CompareInProcess(
        [&] {
            // A new record for each run starts the walk at the first contact. The count is
            // compared so that a short read cannot pass as a fast one.
            CAdress a;
            int n = 0;
            while (a.ReadNext())
                ++n;
            return n == kCount;
        },
        [&] { return sql.ReadAll() == kCount; });
    Check(r.ok, r.error.c_str());
    const double ours = r.oursMs / 1000, sqlite = r.peerMs / 1000;

    std::printf("%-34s %12s %12s %8s\n", "operation", "ours ms", "SQLite ms", "ratio");
    std::printf("%-34s %12.1f %12s %8s\n", "encode 100,000 contacts", encode * 1000, "-", "-");
    std::printf("%-34s %12.1f %12s %8s\n", "decode 100,000 contacts", decode * 1000, "-", "-");
    std::printf("%-34s %12.1f %12.1f %8.2f  (target 1.50)\n", "read all 100,000 through the store", ours * 1000,
                sqlite * 1000, ours / sqlite);
    std::printf("%s\n", benchcompare::SummaryRow("read all 100,000 contacts vs SQLite scan (in process)", r, 1.5).c_str());
    std::printf("(checksum %lld, %zu bytes a record)\n", total, bytes.size());
    store.RemoveFile();
    std::remove(db.c_str());
    // The exit code reflects the cleanup only, as failed checks have already ended the process
    // with 1. A ratio above the target is printed but does not change it.
    return std::system(("rm -rf " + dir).c_str()) == 0 ? 0 : 1;
}
