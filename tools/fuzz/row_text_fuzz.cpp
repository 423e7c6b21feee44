// The row text and column forms on untrusted text. A parsed row written back
// in the row text form (values through EscapeEquals) must read back as the
// same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cloud/sqlbase.h"
#include "store/sqlapi.h"

namespace {

bool SameFields(const CSqlItem& a, const CSqlItem& b)
{
    Uni::StringArray na;
    Uni::StringArray nb;
    a.GetFieldNames(na);
    b.GetFieldNames(nb);
    if (na.GetSize() != nb.GetSize()) return false;
    for (int i = 0; i < na.GetSize(); ++i) {
        if (na.GetAt(i) != nb.GetAt(i) || a.GetText(na.GetAt(i)) != b.GetText(nb.GetAt(i))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    CString input(text, static_cast<int>(strnlen(text, size)));
    CSqlItem row;
    row.ParseText(input);
    Uni::StringArray names;
    row.GetFieldNames(names);
    CString written;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (i) written += "\t";
        written += names.GetAt(i) + ":=" + CSqlBase::EscapeEquals(row.GetText(names.GetAt(i)));
    }
    CSqlItem back;
    back.ParseText(written);
    if (!SameFields(row, back)) std::abort();

    // The column form with the first line as names.
    int newline = input.Find('\n');
    if (newline >= 0) {
        Uni::StringArray columns;
        CString head = input.Left(newline);
        int start = 0;
        for (;;) {
            int comma = head.Find(',', start);
            columns.Add(comma < 0 ? head.Mid(start) : head.Mid(start, comma - start));
            if (comma < 0) break;
            start = comma + 1;
        }
        CSqlItem columnRow;
        columnRow.ParseRow(columns, input.Mid(newline + 1));
        if (columnRow.GetFieldCount() > columns.GetSize()) std::abort();
    }
    return 0;
}
