// The contacts page's gallery: filling it (read every contact, filter,
// build the card lines, sort) with 1,000, 10,000 and 100,000 generated
// German contacts, beside SQLite reading the same rows ordered by the same
// sort key (journal_mode=WAL, synchronous=OFF), both in process, medians of
// alternating pairs after a warm-up; then the work of one
// repaint of 100,000 cards without the GDI calls (marks, layout, the cards
// of the visible columns and their line tags). Targets: 10,000 under 0.3 s,
// 100,000 at most 12 times 10,000 and at most 3 times SQLite.
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "contacts/adress.h"
#include "contacts/cardfill.h"
#include "contacts/cardgallery.h"
#include "store/varbase.h"
#include "tools/benchcompare/benchcompare.h"

namespace {

// Ten entries for n % 10, four of them empty, so four of ten contacts have no company. Some
// literals are split where the next letter, such as the "c" after \xE4, would be read as part of
// the hex escape.
const char* const kCompanies[] = {
    "\xC4rztehaus am Markt",
    "\xD6zt\xFCrk Bau",
    "1. FC K\xF6ln e.V.",
    "M\xFCller & S\xF6hne GmbH",
    "B\xE4"
    "ckerei Sch\xFCtz",
    "Stra\xDF"
    "enbau West",
    "",
    "",
    "",
    "",
};
const char* const kFirst[] = {"Erika", "J\xFCrgen", "Bj\xF6rn", "Anna", "Hans", "\xC4nne", "Uwe", "Gr\xE9ta"};
const char* const kLast[] = {"M\xFCller", "Schmidt", "\xD6zdemir", "Wei\xDF", "Zimmermann", "\xDC"
                                                                                            "bel",
                             "Becker", "Adler", "Kr\xE4mer", "Yilmaz"};

// Builds contact n from n alone, so each run measures the same data. The reset makes a reused
// record safe to pass, since only some fields and one group are set below.
void Generate(CAdress& a, int n)
{
    a.Reset();
    a.anrede = n % 2;
    a.feld[0].Format("%d", 10000 + n);
    a.feld[1] = kCompanies[n % 10];
    CString name;
    // The last name moves on only after all eight first names, which gives 80 pairs, and the
    // appended n keeps each name distinct. For n = 83: 83 % 8 = 3 is Anna, 83 / 8 = 10 and 10 % 10
    // = 0 is the first last name, followed by 83.
    name.Format("%s %s%d", kFirst[n % 8], kLast[(n / 8) % 10], n);
    a.feld[3] = name;
    a.feld[4].Format("Hauptstra\xDF"
                     "e %d",
                     n % 300);
    a.feld[5].Format("%05d K\xF6ln", 50000 + n % 999);
    a.feld[6] = "Deutschland";
    a.feld[7].Format("0221 %07d", n);
    a.feld[9].Format("0171 %07d", n);
    a.feld[11].Format("kontakt%d@example.de", n);
    a.feld[17] = "Notiz zum Kontakt";
    a.gruppen[n % 5] = 1;
    // Every seventh contact gets a symbol, always a multiple of 7 from 0 to 35: n = 49 gives 7, n
    // = 50 gives -1.
    a.symbol = n % 7 == 0 ? n % 42 : -1;
}

double Seconds(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the calling thread alone: time spent waiting is left out, and so is work done on other
// threads.
double ThreadSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Takes the shortest run, as disturbances from the rest of the system can only add time. With runs
// at 0 the starting value 1e9 would come back.
double Best(int runs, const std::function<void()>& body)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, Seconds(body));
    return best;
}

// The least processor time of the runs: on a loaded machine the wall time
// holds the waits for a processor too.
double BestCpu(int runs, const std::function<void()>& body)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadSeconds();
        body();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// The same rows in SQLite with the card's sort key as a column.
class SqlCards {
public:
    explicit SqlCards(const std::string& path)
    {
        std::remove(path.c_str());
        Check(sqlite3_open(path.c_str(), &m_db) == SQLITE_OK, "sqlite open");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=OFF");
        // The columns are id 0, sortkey 1, anrede 2, the texts from 3 and symbol after the last
        // text. Insert binds in this order and ReadOrdered reads by these positions.
        std::string create = "CREATE TABLE t3_adressen(id INTEGER PRIMARY KEY, sortkey TEXT, anrede INTEGER";
        std::string insert = "INSERT INTO t3_adressen VALUES(NULL,?,?";
        for (int i = 1; i <= ADRESS_TEXT_COUNT; ++i) {
            create += ", feld" + std::to_string(i) + " TEXT";
            insert += ",?";
        }
        create += ", symbol INTEGER)";
        insert += ",?)";
        Exec(create.c_str());
        Check(sqlite3_prepare_v2(m_db, insert.c_str(), -1, &m_insert, nullptr) == SQLITE_OK, "prepare insert");
        // The sort key has no index, so SQLite has to sort the rows on each read, as the gallery
        // has to sort its cards. An index would take that work out of the comparison.
        Check(sqlite3_prepare_v2(m_db, "SELECT * FROM t3_adressen ORDER BY sortkey", -1, &m_all, nullptr) == SQLITE_OK,
              "prepare select");
    }
    ~SqlCards()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_all);
        sqlite3_close(m_db);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    // The caller supplies the key, made from the card's first line, so SQLite orders by the same
    // text as the gallery.
    void Insert(const CAdress& a, const CString& key)
    {
        int col = 1;
        sqlite3_bind_text(m_insert, col++, key.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m_insert, col++, a.anrede);
        for (const CString& text : a.feld)
            sqlite3_bind_text(m_insert, col++, text.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m_insert, col++, a.symbol);
        Check(sqlite3_step(m_insert) == SQLITE_DONE, "insert");
        sqlite3_reset(m_insert);
    }
    int ReadOrdered()
    {
        int n = 0;
        CAdress a;
        while (sqlite3_step(m_all) == SQLITE_ROW) {
            // Column 1, the sort key, is not copied out: it only serves the ordering and has no
            // field in the record.
            a.anrede = sqlite3_column_int(m_all, 2);
            for (int i = 0; i < ADRESS_TEXT_COUNT; ++i)
                a.feld[i] = reinterpret_cast<const char*>(sqlite3_column_text(m_all, 3 + i));
            a.symbol = sqlite3_column_int(m_all, 3 + ADRESS_TEXT_COUNT);
            ++n;
        }
        // Ends this read and rewinds, so that the next run executes the query and its sort afresh.
        sqlite3_reset(m_all);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_all = nullptr;
};

// Results for one store size. The times are in seconds; main multiplies them by 1000 for printing.
struct Row {
    int count;
    double fill;
    double sqlite;
    double sort;
    double fillCpu;
};

// Fills a store and a database of its own for each count, then times both. The gallery is the
// caller's and keeps the cards of the last fill when this returns, which the repaint measurement
// in main needs.
Row Measure(const std::string& dir, int count, const CCardLabels& labels, CCardGallery& gallery)
{
    const std::string vdt = dir + "/kontakte3_" + std::to_string(count) + ".vdt";
    CVarBase& store = GetVarBase();
    // The path has to be set before RemoveFile, which removes the file of the current path.
    store.SetPath(vdt.c_str());
    store.RemoveFile();
    SqlCards sql(dir + "/cards_" + std::to_string(count) + ".db");
    const CCtrlFields fields;
    sql.Exec("BEGIN");
    for (int i = 0; i < count; ++i) {
        CAdress a;
        Generate(a, i);
        Check(a.Insert(), "fill store");
        CStringArray lines;
        BuildCardLines(a, fields, labels, lines);
        // A contact without card lines gets the key of an empty text instead of reading a missing
        // first line.
        sql.Insert(a, MakeCardSortKey(lines.GetSize() ? lines[0] : CString()));
    }
    sql.Exec("COMMIT");
    // Fewer runs at 100,000 to limit the total time. This applies to the two measurements after
    // the comparison, as CompareInProcess is not given the number.
    const int runs = count >= 100000 ? 3 : 5;
    Row row = {count, 0, 0, 0, 0};
    // Against SQLite: both in process, medians of alternating pairs.
    const benchcompare::Result r = benchcompare::CompareInProcess(
        [&] { return FillGallery(gallery, fields, labels, -1, "") == count; },
        [&] { return sql.ReadOrdered() == count; });
    // Either side returning a different number of contacts must not yield a time, so the result is
    // checked before it is used.
    Check(r.ok, r.error.c_str());
    row.fill = r.oursMs / 1000;
    row.sqlite = r.peerMs / 1000;
    row.fillCpu =
        BestCpu(runs, [&] { Check(FillGallery(gallery, fields, labels, -1, "") == count, "fill gallery"); });
    // Sorts the cards left by the last fill again, without reading or building lines. From the
    // second run on they are already in order, so the best time is that of sorting sorted cards.
    row.sort = Best(runs, [&] { gallery.SortCards(); });
    return row;
}

}  // namespace

int main()
{
    const std::string dir = "/tmp/gallery_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir).c_str()) == 0, "mkdir");
    const CCardLabels labels = CCardLabels::LoadWithCaptions("Zusatz 1", "Zusatz 2", "Zusatz 3");
    CCardGallery gallery;
    gallery.m_bFlat = 1;
    gallery.m_bShowPhotos = 1;

    std::printf("%-44s %10s %10s %8s %10s %10s\n", "fill (read, filter, lines, sort)", "ours ms", "SQLite ms", "ratio",
                "sort ms", "ours cpu");
    Row rows[3];
    // The order matters: the largest count comes last, so the gallery holds its 100,000 cards for
    // the repaint below. The tenfold steps also let rows[2] / rows[1] show how the fill grows.
    const int counts[3] = {1000, 10000, 100000};
    for (int i = 0; i < 3; ++i) {
        rows[i] = Measure(dir, counts[i], labels, gallery);
        std::printf("%-44d %10.1f %10.1f %8.2f %10.1f %10.1f\n", counts[i], rows[i].fill * 1000,
                    rows[i].sqlite * 1000, rows[i].fill / rows[i].sqlite, rows[i].sort * 1000, rows[i].fillCpu * 1000);
    }
    std::printf("%s\n", benchcompare::SummaryRow("gallery fill 100,000 vs SQLite ordered read (in process)",
                                                 rows[2].fill * 1000, rows[2].sqlite * 1000, 3.0)
                            .c_str());
    // Work that grows in line with the count would give 10, so the limit of 12 leaves some room
    // for the sort: 0.2 s and 2.2 s would give 11.0.
    std::printf("100,000 / 10,000: %.1f (target at most 12), in processor time %.1f; 10,000: %.0f ms (target under "
                "300)\n",
                rows[2].fill / rows[1].fill, rows[2].fillCpu / rows[1].fillCpu, rows[1].fill * 1000);

    // One repaint's work on the 100,000 cards: all marks set, as after a
    // size change, then the cards of three visible columns in the middle.
    gallery.m_nVisibleColumns = 3;
    gallery.m_nLineHeight = 18;
    long long touched = 0;
    const double repaint = Best(20, [&] {
        // Set inside the timed body, so that each of the 20 runs asks for the metrics and the
        // layout again.
        gallery.m_bNeedMetrics = gallery.m_bNeedLayout = 1;
        gallery.PrepareLayout(1200, 900);
        // Comes after PrepareLayout, because the middle is taken from the number of columns that
        // the layout uses: 5000 columns would start at 2500.
        gallery.m_nFirstColumn = gallery.m_nColumnsInUse / 2;
        int begin = 0;
        int end = 0;
        // The last column is included, so first to first + 2 are the three visible ones, while end
        // is one past the last card.
        gallery.GetCardsInColumns(gallery.m_nFirstColumn, gallery.m_nFirstColumn + 2, begin, end);
        for (int i = begin; i < end; ++i)
            for (int k = 0; k < gallery.GetCard(i)->m_Lines.GetSize(); ++k)
                touched += ParseCardLine(gallery.GetCard(i)->m_Lines[k], 42).text.GetLength();
    });
    std::printf("repaint work of 100,000 cards without GDI: %.2f ms (%lld bytes of visible lines)\n",
                repaint * 1000, touched);
    // Points the global store away from the benchmark's directory before that is deleted.
    GetVarBase().SetPath("daten.vdt");
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
