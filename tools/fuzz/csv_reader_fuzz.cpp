// The CSV reader on untrusted bytes: every encoding guess and separator,
// records that always end, never more fields than the limit, and a rewind
// that reads the same first record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCsvReader reader;
    reader.SetBytes(std::string(reinterpret_cast<const char*>(data), size));
    CStringArray first;
    const BOOL hasFirst = reader.ReadRecord(first);
    size_t records = hasFirst ? 1 : 0;
    CStringArray fields;
    while (reader.ReadRecord(fields)) {
        if (fields.GetSize() > CCsvReader::kMaxFields) std::abort();
        if (reader.GetPosition() > reader.GetLength()) std::abort();
        // Each record takes at least one character of the decoded text.
        if (++records > reader.GetLength() + 1) std::abort();
    }
    if (hasFirst) {
        reader.Rewind();
        CStringArray again;
        if (!reader.ReadRecord(again) || again.GetSize() != first.GetSize()) std::abort();
        for (int i = 0; i < first.GetSize(); ++i)
            if (again.GetAt(i) != first.GetAt(i)) std::abort();
    }
    return 0;
}
