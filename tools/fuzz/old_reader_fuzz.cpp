// The first version's address file on untrusted bytes: every delivered
// record is valid, numbered in file order, and the file is never changed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "backup/oldbase.h"
#include "base/baseservices.h"
#include "fw/file.h"

namespace {

// Answers each message box with 1 at once, so no run waits for a user.
struct QuietBoxes : IBaseServices {
    int ShowMessage(const CString&, UINT) override { return 1; }
} quiet;

// The trap turns a broken rule into a crash that the fuzzer records with its input.
void Fail(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetBaseServices(&quiet);
    static const std::string path = "/tmp/old_reader_fuzz_" + std::to_string(getpid()) + ".dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    CAdresseBase base(path.c_str());
    CAdresse1 record;
    int last = -1;
    while (base.ReadNext(record)) {
        // Numbers must rise strictly, though gaps are allowed. The upper bound rounds up, so a
        // partial last record counts: two full records plus one byte give a limit of 3, hence
        // numbers 0 to 2.
        if (!record.IsUsed() || record.GetRecordNumber() <= last ||
            record.GetRecordNumber() >= static_cast<int>((size + OLD_RECORD_SIZE - 1) / OLD_RECORD_SIZE))
            Fail("record out of order or unused");
        if (record.GetSymbol() < -1 || record.GetSymbol() > 999 || record.GetType() < 0 ||
            record.GetName().GetLength() > 39)
            Fail("record not repaired");
        last = record.GetRecordNumber();
        // Called only to run their code on untrusted fields; the values are not checked.
        record.GetBirthday();
        record.GetEmail();
    }
    // Reading to the end must close the file without a call from here.
    if (base.IsOpen())
        Fail("file left open");
    CFile check;
    if (!check.Open(path.c_str(), CFile::modeRead) || check.GetLength() != size)
        Fail("file changed");
    check.Close();
    std::remove(path.c_str());
    return 0;
}
