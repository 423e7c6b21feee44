// The block reader on untrusted files: the input becomes the store file,
// which is iterated, read by id and at blocks, and then written to.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/baseservices.h"
#include "store/storeos.h"
#include "store/varbase.h"
#include "store/varbuffer.h"

namespace {

// A record with one string, one number and one string list. The order in Serialize is the order in
// the payload, for reading and writing alike.
class Record : public CVarData {
public:
    explicit Record(int type) : CVarData(type) {}
    void Serialize(CVarBuffer& b) override
    {
        b.SerializeString(m_strText);
        b.SerializeDWord(m_dwValue);
        b.SerializeStringArray(m_List);
    }
    CString m_strText;
    DWORD m_dwValue = 0;
    Uni::StringArray m_List;
};

struct QuietBoxes : IBaseServices {
    int ShowMessage(const CString&, UINT) override { return 1; }
} quiet;

// One process alone never waits for a lock.
class NoWaitClock : public CStoreClock {
public:
    // Traps instead of sleeping, so a lock wait shows up as a crash and not as a slow run.
    void Sleep(DWORD) override
    {
        std::fputs("unexpected lock wait\n", stderr);
        __builtin_trap();
    }
} noWait;

// The process id keeps fuzzers running side by side off each other's file.
std::string FilePath()
{
    static std::string path = "/tmp/block_reader_fuzz_" + std::to_string(getpid()) + ".vdt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetBaseServices(&quiet);
    SetStoreClock(&noWait);
    const std::string path = FilePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    CVarBase store(path.c_str());
    // Ties a record to the store opened above: GetStore hands out that store, so ReadNextLocal
    // works on the fuzzed file.
    class Local : public Record {
    public:
        Local(CVarBase* s, int type) : Record(type), m_pStore(s) {}
        CVarBase& GetStore() override { return *m_pStore; }
        CVarBase* m_pStore;
    };
    for (int type : {11, 13}) {
        Local r(&store, type);
        int guard = 0;
        // The guard ends the loop after 5000 records at the latest, even if the file's contents
        // would keep it going.
        while (r.ReadNextLocal() && ++guard < 5000) {
            // Each record delivered must claim between 1 and 242 blocks, whatever the file says.
            if (r.m_nBlockCount < 1 || r.m_nBlockCount > 242) {
                std::fputs("impossible block count\n", stderr);
                __builtin_trap();
            }
        }
    }
    for (UINT id = 0; id < 8; ++id) {
        Local r(&store, 11);
        // Not finding an id is fine for arbitrary input; delivering a record with another id is
        // not.
        if (store.ReadRecordById(r, id) && r.m_dwId != id) {
            std::fputs("wrong id\n", stderr);
            __builtin_trap();
        }
    }
    for (UINT block = 0; block < 8; ++block) {
        Local r(&store, 13);
        // The result is ignored because a block may hold anything; the read only has to come back
        // without crashing.
        store.ReadRecordAt(r, block);
    }
    Local n(&store, 11);
    n.m_strText = "fuzz";
    n.m_dwValue = 42;
    // The store may refuse to write into a damaged file. If it accepts, the id it put in n must
    // lead back to "fuzz" and 42, despite the garbage around the new record.
    if (store.WriteNewRecord(n, TRUE)) {
        Local back(&store, 11);
        if (!store.ReadRecordById(back, n.m_dwId) || back.m_strText != "fuzz" || back.m_dwValue != 42) {
            std::fputs("new record does not read back\n", stderr);
            __builtin_trap();
        }
    }
    // Closed before the removal, so the next input starts with a new file under the same path.
    store.Close();
    std::remove(path.c_str());
    return 0;
}
