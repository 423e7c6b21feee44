// The key=value file reader on untrusted bytes: a row read from any file,
// written and read again, keeps its fields.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/sqlapi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both paths are built once per process and reused, each run overwriting the files of the
    // last.
    static const std::string path = "/tmp/tabulo-kvfuzz-" + std::to_string(getpid()) + ".txt";
    static const std::string again = path + ".2";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CSqlItem row;
    // Reading must succeed for any content, even an empty file; only the fields may differ.
    if (!row.ReadKeyValueFile(path.c_str())) std::abort();
    if (!row.WriteKeyValueFile(again.c_str())) std::abort();
    CSqlItem back;
    if (!back.ReadKeyValueFile(again.c_str())) std::abort();
    Uni::StringArray a;
    Uni::StringArray b;
    row.GetFieldNames(a);
    back.GetFieldNames(b);
    if (a.GetSize() != b.GetSize()) std::abort();
    for (int i = 0; i < a.GetSize(); ++i) {
        // Names are compared by position, so the round trip must keep their order as well as each
        // text. Given "a" then "b", getting "b" then "a" aborts.
        if (a.GetAt(i) != b.GetAt(i) || row.GetText(a.GetAt(i)) != back.GetText(b.GetAt(i))) std::abort();
    }
    std::remove(path.c_str());
    std::remove(again.c_str());
    return 0;
}
