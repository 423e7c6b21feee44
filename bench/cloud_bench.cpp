// The online store against the test server (tests/cloud/server, started
// here like the tests' fixture starts it): 10,000 contacts uploaded through
// the record store's batches beside the mariadb client inserting the same
// rows on the server's own socket, and a full load of the table beside the
// mariadb client's select (each: a warm-up of both, then medians of
// alternating pairs); the cache file written and read. Prints wall time,
// the client's own CPU time and the targets.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/md5.h"
#include "base/syshelpers.h"
#include "cloud/cloudstatus.h"
#include "cloud/myhttp.h"
#include "cloud/sqlbase.h"
#include "fw/osenv.h"
#include "fw/stdiofile.h"
#include "store/sqltable.h"
#include "store/storeservices.h"
#include "store/vardata2.h"
#include "store/vardata2cache.h"

namespace {

const int kRows = 10000;
const int kPairs = 5;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This process's time in the kernel.
double SystemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    double system = 0;  // of cpu
};

Timing Measure(const std::function<void()>& body)
{
    const double cpu = CpuSeconds();
    const double system = SystemSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    Timing t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = CpuSeconds() - cpu;
    t.system = SystemSeconds() - system;
    return t;
}

// A child process's wall time (its CPU is its own, not counted).
double RunShell(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    Check(std::system(command.c_str()) == 0, command.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Fields {
    CString name, first, street, city, phone, mail, note;
    int zip = 0;
};

// About 450 bytes of row text, as a contact.
Fields MakeFields(int n)
{
    Fields f;
    f.name.Format("Mustermann-%d", n);
    f.first = "Erika";
    f.street.Format("Hauptstra\xDF"
                    "e %d",
                    n % 300);
    f.city = "Frankfurt am Main";
    f.phone.Format("+49 69 %07d", n);
    f.mail.Format("erika.%d@example.com", n);
    f.note = CString('n', 300 + n % 40);
    f.zip = 10000 + n % 89999;
    return f;
}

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
    }
    Fields m;
};

// The same row as the mariadb client's statement (Windows-1252 to UTF-8:
// only the sharp s occurs).
std::string PeerInsert(const char* table, const Fields& f)
{
    auto q = [](const CString& text) {
        std::string out = "'";
        for (const char* p = text.GetString(); *p; ++p) {
            if (*p == '\xDF') {
                out += "\xC3\x9F";
            } else {
                if (*p == '\'' || *p == '\\') out += '\\';
                out += *p;
            }
        }
        return out + "'";
    };
    return std::string("INSERT INTO ") + table + " (stamp,name,vorname,strasse,ort,telefon,email,notiz,plz) VALUES (now()," +
           q(f.name) + "," + q(f.first) + "," + q(f.street) + "," + q(f.city) + "," + q(f.phone) + "," + q(f.mail) +
           "," + q(f.note) + "," + std::to_string(f.zip) + ");\n";
}

class BenchHooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        std::fprintf(stderr, "message: %s\n", text.GetString());
        return 2;
    }
    CString GetLastReplyPath() override { return GetBaseFolder() + "lastreply.txt"; }
    CString GetConnectionFilePath() override { return GetBaseFolder() + "cloudconnection.txt"; }
};

// The record store's online tables talk through the bench's client.
class BenchStore : public IStoreServices {
public:
    explicit BenchStore(CSqlConnection& sql) : m_Sql(sql) {}
    CSqlConnection& GetSqlConnection() override { return m_Sql; }

private:
    CSqlConnection& m_Sql;
};

// The test server of this build folder: started by start.sh, stopped at exit.
class Server {
public:
    explicit Server(const std::string& work) : m_work(work)
    {
        const std::string scripts = std::string(TABULO_SOURCE) + "/tests/cloud/server/";
        Check(std::system(("bash " + scripts + "start.sh " + work + " >/dev/null").c_str()) == 0, "server start");
        s_stop = "bash " + scripts + "stop.sh " + work;
        std::atexit([] { (void)std::system(s_stop.c_str()); });
        CStdioFile file;
        Check(file.Open((work + "/state.txt").c_str(), CFile::modeRead | CFile::typeText), "state file");
        CString line;
        while (file.ReadString(line)) {
            const int eq = line.Find('=');
            if (eq > 0) m_values[line.Left(eq).GetString()] = line.Mid(eq + 1).GetString();
        }
    }
    std::string Value(const char* key) { return m_values[key]; }
    std::string Socket() const { return m_work + "/mysql.sock"; }
    // One control request; the first value of key ("" when missing).
    std::string Control(const char* verb, const std::map<std::string, std::string>& values, const char* key)
    {
        MyHttp http;
        CString body;
        for (const auto& v : values) body += CString((v.first + "==").c_str()) + EscapeString(v.second.c_str()) + "\n";
        CString url;
        url.Format("127.0.0.1:%s/%s", m_values["control_port"].c_str(), verb);
        CString reply;
        Check(http.Open(FALSE) && http.Connect(url) && http.Request(body, reply), verb);
        Check(reply.Find("ok==1") == 0, reply.GetString());
        const CString want = CString(key) + "==";
        const int at = reply.Find("\n" + want);
        if (at < 0) return std::string();
        int end = reply.Find('\n', at + 1);
        if (end < 0) end = reply.GetLength();
        const int from = at + 1 + want.GetLength();
        return UnescapeString(reply.Mid(from, end - from)).GetString();
    }

private:
    static std::string s_stop;
    std::string m_work;
    std::map<std::string, std::string> m_values;
};
std::string Server::s_stop;

void Row(const char* what, double wall, double peer, const char* target)
{
    if (peer > 0) {
        std::printf("%-36s %9.0f ms   mariadb %7.0f ms   ratio %5.1f   (target %s)\n", what, wall * 1000, peer * 1000,
                    wall / peer, target);
    } else {
        std::printf("%-36s %9.0f ms   %42s(target %s)\n", what, wall * 1000, "", target);
    }
}

}  // namespace

int main()
{
    const std::string dir = "/tmp/cloud_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir + "/daten").c_str()) == 0, "mkdir");
    Check(fw::SetCurrentDir(dir.c_str()), "enter work folder");
    std::string work = TABULO_BINARY "/cloudserver";
    Server server(work);
    SetHttpTrustedCaFile(server.Value("ca").c_str());
    GetLoginUrl().Format("https://127.0.0.1:%s/sqlphp/sqlphplogin.php", server.Value("port").c_str());
    const std::string account =
        server.Control("create", {{"name", "bench"}, {"password", "geheim"}, {"maxdb", "10240000"}}, "id");
    const std::string db = "acc" + account;

    BenchHooks hooks;
    CSqlBase sql;
    sql.SetHooks(&hooks);
    Check(sql.Login("bench", GetMD5Hex("geheim")), "login");
    BenchStore store(sql);
    SetStoreServices(&store);
    Contact schema;
    schema.RegisterTable();
    CSqlTable& table = *GetSqlTableRegistry().Find("t3_adressen");

    // Upload through the record store's batches, beside the mariadb client
    // inserting the same rows one statement each (autocommit) into a table
    // of the same layout: each into a fresh table, in alternating pairs.
    const std::string client = "mariadb --no-defaults --socket=" + server.Socket() + " --default-character-set=utf8 -uroot " + db;
    const std::string peerFile = dir + "/peer.sql";
    {
        std::ofstream out(peerFile);
        for (int i = 0; i < kRows; ++i) out << PeerInsert("peer", MakeFields(i));
    }
    auto ours = [&] {
        sql.DropTable("t3_adressen");  // none before the first run
        table.ClearRows();
        Check(sql.CreateTable(table), "create table");
        Check(LoadCloudStatus(), "status");
        return Measure([&] {
            CVarData2Cache cache;
            Contact c;
            for (int i = 0; i < kRows; ++i) {
                c.Reset();
                c.m = MakeFields(i);
                Check(c.InsertBatched(cache), "insert");
            }
            Check(cache.Flush(c), "flush");
            Check(cache.m_ReturnedIds.GetSize() == kRows, "all ids back");
        });
    };
    auto peer = [&] {
        RunShell(client + " -e 'DROP TABLE IF EXISTS peer; CREATE TABLE peer LIKE t3_adressen'");
        return RunShell(client + " < " + peerFile);
    };
    ours();  // warm-up of each
    peer();
    std::vector<double> uploadWall, uploadCpu, uploadSystem, peerUploads;
    for (int pair = 0; pair < kPairs; ++pair) {
        if (pair % 2) peerUploads.push_back(peer());
        const Timing t = ours();
        uploadWall.push_back(t.wall);
        uploadCpu.push_back(t.cpu);
        uploadSystem.push_back(t.system);
        if (pair % 2 == 0) peerUploads.push_back(peer());
    }
    Check(table.GetRowCount() == kRows, "rows in the mirror");
    Timing upload;
    upload.wall = Median(uploadWall);
    upload.cpu = Median(uploadCpu);
    upload.system = Median(uploadSystem);
    const double peerUpload = Median(peerUploads);

    // Full load into an empty mirror, beside the client's select of the
    // table: a warm-up of each, then alternating pairs.
    auto oursLoad = [&] {
        table.ClearRows();
        const Timing t = Measure([&] { Check(table.LoadAll(), "load all"); });
        Check(table.GetRowCount() == kRows, "loaded rows");
        return t;
    };
    auto peerLoad = [&] { return RunShell(client + " -e 'SELECT * FROM t3_adressen' > /dev/null"); };
    oursLoad();
    peerLoad();
    std::vector<double> loadWall, loadCpu, peerLoads;
    for (int pair = 0; pair < kPairs; ++pair) {
        if (pair % 2) peerLoads.push_back(peerLoad());
        const Timing t = oursLoad();
        loadWall.push_back(t.wall);
        loadCpu.push_back(t.cpu);
        if (pair % 2 == 0) peerLoads.push_back(peerLoad());
    }
    Timing load;
    load.wall = Median(loadWall);
    load.cpu = Median(loadCpu);

    // Cache file.
    const Timing save = Measure([&] { Check(table.SaveCache(), "save cache"); });
    const Timing read = Measure([&] { Check(table.LoadCache(), "load cache"); });
    Check(table.GetRowCount() == kRows, "cached rows");

    std::printf("online store, %d contacts, test server on this machine\n", kRows);
    std::printf("(upload and full load: medians of %d alternating pairs, upload into fresh tables, no fsync on "
                "either side)\n",
                kPairs);
    Row("upload through the batches", upload.wall, peerUpload, "10000 ms");
    std::printf("%-36s %9.0f ms   %42s(target 300 ms)\n", "  the client's own CPU", upload.cpu * 1000, "");
    std::printf("%-36s %9.0f ms\n", "    of it in the kernel", upload.system * 1000);
    Row("full load", load.wall, Median(peerLoads), "2000 ms");
    std::printf("%-36s %9.0f ms\n", "  the client's own CPU", load.cpu * 1000);
    Row("cache save", save.wall, 0, "300 ms");
    Row("cache load", read.wall, 0, "300 ms");

    SetStoreServices(nullptr);
    fw::SetCurrentDir("/tmp");
    (void)std::system(("rm -rf " + dir).c_str());
    return 0;
}
