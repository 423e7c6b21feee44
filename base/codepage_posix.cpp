// Natively the ANSI code page is Windows-1252, converted by our own tables.

#include "base/charcodec.h"
#include "base/codepage.h"

namespace {

// Results end at the first NUL, as the platform's do when read back as a
// C string.
CStringW ToCStringW(const WideBuffer& wide)
{
    return CStringW(wide.c_str());
}

CString ToCString(const std::string& narrow)
{
    return CString(narrow.c_str());
}

}  // namespace

CStringW AnsiToWide(const CString& text)
{
    return ToCStringW(Cp1252ToWide(text.GetString(), (size_t)text.GetLength()));
}

CString WideToAnsi(const CStringW& text)
{
    return ToCString(WideToCp1252(text.GetString(), (size_t)text.GetLength()));
}

CStringW Utf8ToWide(const CString& text)
{
    return ToCStringW(Utf8ToWide16(text.GetString(), (size_t)text.GetLength()));
}

CString WideToUtf8(const CStringW& text)
{
    return ToCString(Wide16ToUtf8(text.GetString(), (size_t)text.GetLength()));
}
