// The online store's client as a whole process (the peer of the mariadb
// client in the online-store benchmark), over the program's own code:
//   cloud_process fresh <port> <ca file>    the contact table dropped and made again
//   cloud_process upload <port> <ca file>   10,000 contacts through the batches
//   cloud_process load <port> <ca file>     the whole table into the mirror
// Each logs in as the bench's account first. Prints cpu=<ms>, the process's
// own CPU time; exits 0 when all went through.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "bench/cloudcontact.h"
#include "store/sqltable.h"
#include "store/vardata2cache.h"

namespace {

double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

bool Upload()
{
    if (!LoadCloudStatus())
        return false;
    CVarData2Cache cache;
    cloudbench::Contact c;
    for (int i = 0; i < cloudbench::kRows; ++i) {
        c.Reset();
        c.m = cloudbench::MakeFields(i);
        if (!c.InsertBatched(cache))
            return false;
    }
    if (!cache.Flush(c) || cache.m_ReturnedIds.GetSize() != cloudbench::kRows)
        return false;
    // Every value went up whole, as the mariadb client's rows do.
    const CSqlTable* table = GetSqlTableRegistry().Find("t3_adressen");
    if (!table || table->GetCutValueCount() != 0) {
        std::fprintf(stderr, "values were cut to their columns\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const char* verb = argv[1];
    cloudbench::Hooks hooks;
    CSqlBase sql;
    sql.SetHooks(&hooks);
    if (!cloudbench::Login(sql, argv[2], argv[3], "bench", "geheim"))
        return 1;
    cloudbench::Store store(sql);
    SetStoreServices(&store);
    cloudbench::Contact schema;
    schema.RegisterTable();
    CSqlTable& table = *GetSqlTableRegistry().Find("t3_adressen");
    bool ok;
    if (std::strcmp(verb, "fresh") == 0) {
        sql.DropTable("t3_adressen");  // none before the first run
        ok = sql.CreateTable(table) != FALSE;
    } else if (std::strcmp(verb, "upload") == 0) {
        ok = Upload();
    } else if (std::strcmp(verb, "load") == 0) {
        ok = table.LoadAll() && table.GetRowCount() == cloudbench::kRows;
    } else {
        ok = false;
    }
    SetStoreServices(nullptr);
    std::printf("cpu=%.1f\n", CpuMs());
    return ok ? 0 : 1;
}
