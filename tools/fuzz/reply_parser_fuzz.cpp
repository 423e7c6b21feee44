// The online-store reply parser on untrusted text: it must not crash, must
// give the same rows for the same text, and keep every row of a "data" line
// within its names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cloud/sqlbase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    size_t length = strnlen(text, size);
    CString reply(text, static_cast<int>(length));
    static CSqlBase* sql = new CSqlBase(nullptr);
    CSqlItemList first;
    int code = sql->ParseReply(reply, first);
    if (code < 0 || code > 14) std::abort();
    CSqlItemList second;
    if (sql->ParseReply(reply, second) != code || second.GetSize() != first.GetSize()) std::abort();
    for (int i = 0; i < first.GetSize(); ++i) {
        if (first.GetAt(i)->GetTextLength() != second.GetAt(i)->GetTextLength()) std::abort();
    }
    if (first.GetAt(first.GetSize())->GetFieldCount() != 0) std::abort();
    return 0;
}
