// The online store against the test server (tests/cloud/server, started
// here like the tests' fixture starts it), as whole processes on both
// sides: 10,000 contacts uploaded through the record store's batches by
// bench/cloud_process beside the mariadb client inserting the same rows on
// the server's own socket (each into a fresh table), and a full load of the
// table beside the mariadb client's select; each a warm-up of both, then
// medians of alternating pairs. Neither side calls fsync. Our client's own
// CPU time comes from the process (login included); the cache file is
// written and read in process. Prints summary rows: the comparisons with
// the mariadb client (no target) and our figures against their budgets.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/syshelpers.h"
#include "bench/cloudcontact.h"
#include "cloud/myhttp.h"
#include "fw/osenv.h"
#include "fw/stdiofile.h"
#include "store/sqltable.h"
#include "tools/benchcompare/benchcompare.h"

namespace {

using cloudbench::Fields;
using cloudbench::kRows;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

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

// The median of cpu=<ms> that the process prints, over runs each after
// its prepare command.
double MedianCpu(const std::string& prepare, const std::string& run)
{
    std::vector<double> cpu;
    for (int i = 0; i < benchcompare::kMinPairs; ++i) {
        if (!prepare.empty())
            Check(benchcompare::RunTimed(prepare) >= 0, prepare.c_str());
        std::string output;
        double ms = 0;
        Check(benchcompare::RunCaptured(run, &output) >= 0 && benchcompare::ReportedFigure(output, "cpu", &ms),
              run.c_str());
        cpu.push_back(ms);
    }
    return benchcompare::Median(cpu);
}

void Report(const char* operation, const benchcompare::Result& r)
{
    Check(r.ok, r.error.c_str());
    std::printf("%s: %s\n", operation, benchcompare::RunsLine(r).c_str());
    std::printf("%s\n", benchcompare::SummaryRow(operation, r, 0).c_str());
}

// A figure of ours against its budget, as a row of the summary table.
void Budget(const char* operation, double ms, double budgetMs)
{
    std::printf("%s\n", benchcompare::SummaryRow(operation, ms, budgetMs, 1.0).c_str());
}

}  // namespace

int main()
{
    const std::string dir = "/tmp/cloud_bench_" + std::to_string(getpid());
    Check(std::system(("mkdir -p " + dir + "/daten").c_str()) == 0, "mkdir");
    Check(fw::SetCurrentDir(dir.c_str()), "enter work folder");
    std::string work = TABULO_BINARY "/cloudserver";
    Server server(work);
    const std::string account = server.Control("create", {{"name", "bench"}, {"password", "geheim"}, {"maxdb", "10240000"}}, "id");
    const std::string db = "acc" + account;
    const std::string ours = std::string(TABULO_CLOUD_PROCESS) + " ";
    const std::string args = " " + server.Value("port") + " " + server.Value("ca");
    const std::string fresh = ours + "fresh" + args;
    Check(benchcompare::RunTimed(fresh) >= 0, "the first contact table");

    // Upload: ours through the record store's batches, the mariadb client
    // one statement each (autocommit) into a table of the same layout.
    const std::string client = "mariadb --no-defaults --socket=" + server.Socket() + " --default-character-set=utf8 -uroot " + db;
    const std::string peerFile = dir + "/peer.sql";
    {
        std::ofstream out(peerFile);
        for (int i = 0; i < kRows; ++i) out << PeerInsert("peer", cloudbench::MakeFields(i));
    }
    const std::string peerFresh = client + " -e 'DROP TABLE IF EXISTS peer; CREATE TABLE peer LIKE t3_adressen'";
    const benchcompare::Result upload =
        benchcompare::Compare({ours + "upload" + args, fresh}, {client + " < " + peerFile, peerFresh});
    Report("upload 10,000 contacts vs mariadb client", upload);
    const double uploadCpu = MedianCpu(fresh, ours + "upload" + args);

    // Full load of the uploaded table into an empty mirror, beside the
    // client's select of it.
    const benchcompare::Result load =
        benchcompare::Compare({ours + "load" + args, ""}, {client + " -e 'SELECT * FROM t3_adressen'", ""});
    Report("full load of 10,000 contacts vs mariadb client", load);
    const double loadCpu = MedianCpu("", ours + "load" + args);

    // The cache file, in process, of the loaded table.
    cloudbench::Hooks hooks;
    CSqlBase sql;
    sql.SetHooks(&hooks);
    Check(cloudbench::Login(sql, server.Value("port"), server.Value("ca"), "bench", "geheim"), "login");
    cloudbench::Store store(sql);
    SetStoreServices(&store);
    cloudbench::Contact schema;
    schema.RegisterTable();
    CSqlTable& table = *GetSqlTableRegistry().Find("t3_adressen");
    Check(table.LoadAll() && table.GetRowCount() == kRows, "load all");
    auto msOf = [](const std::function<bool()>& body) {
        std::vector<double> runs;
        for (int i = 0; i < benchcompare::kMinPairs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Check(body(), "cache");
            runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return benchcompare::Median(runs);
    };
    const double save = msOf([&] { return table.SaveCache() != FALSE; });
    const double read = msOf([&] { return table.LoadCache() != FALSE && table.GetRowCount() == kRows; });

    std::printf("online store, %d contacts, test server on this machine, whole processes, no fsync on either side\n",
                kRows);
    std::printf("  upload: ours %.0f ms (client CPU %.0f ms), mariadb %.0f ms\n", upload.oursMs, uploadCpu,
                upload.peerMs);
    std::printf("  full load: ours %.0f ms (client CPU %.0f ms), mariadb %.0f ms\n", load.oursMs, loadCpu,
                load.peerMs);
    std::printf("  cache save %.1f ms, cache load %.1f ms (in process)\n", save, read);
    Budget("upload 10,000 contacts vs its 10,000 ms budget", upload.oursMs, 10000);
    Budget("upload 10,000 contacts: client CPU vs its 300 ms budget", uploadCpu, 300);
    Budget("full load of 10,000 contacts vs its 2,000 ms budget", load.oursMs, 2000);
    Budget("cache save of 10,000 contacts vs its 300 ms budget", save, 300);
    Budget("cache load of 10,000 contacts vs its 300 ms budget", read, 300);

    SetStoreServices(nullptr);
    fw::SetCurrentDir("/tmp");
    (void)std::system(("rm -rf " + dir).c_str());
    return 0;
}
