// The platform converter, flags 0 and no default character: characters the
// target lacks are converted as Windows chooses (best fit or "?").

#include <new>
#include <vector>

#include "base/codepage.h"

namespace {

// Converts in two passes: a call without a buffer returns the size needed, the second one fills
// the buffer. An empty text returns early because the converter treats a source length of 0 as an
// error.
CStringW MultiByteToWide(UINT codePage, const CString& text)
{
    if (text.IsEmpty())
        return CStringW();
    int size = MultiByteToWideChar(codePage, 0, text.GetString(), text.GetLength(), nullptr, 0);
    if (size <= 0)
        return CStringW();
    try {
        // Given an explicit length, the converter writes no terminator, so the extra zeroed unit
        // ends the string.
        std::vector<WCHAR> buffer((size_t)size + 1, 0);
        MultiByteToWideChar(codePage, 0, text.GetString(), text.GetLength(), buffer.data(), size);
        return CStringW(buffer.data());
    } catch (const std::bad_alloc&) {
        // Running out of memory looks to the caller like refused input: an empty result.
        return CStringW();
    }
}

CString WideToMultiByte(UINT codePage, const CStringW& text)
{
    if (text.IsEmpty())
        return CString();
    int size = WideCharToMultiByte(codePage, 0, text.GetString(), text.GetLength(), nullptr, 0,
                                   nullptr, nullptr);
    if (size <= 0)
        return CString();
    try {
        // The converter is told size + 2, one less than the buffer holds, so a zero byte remains
        // at the end.
        std::vector<char> buffer((size_t)size + 3, 0);
        WideCharToMultiByte(codePage, 0, text.GetString(), text.GetLength(), buffer.data(), size + 2,
                            nullptr, nullptr);
        return CString(buffer.data());
    } catch (const std::bad_alloc&) {
        return CString();
    }
}

}  // namespace

CStringW AnsiToWide(const CString& text)
{
    return MultiByteToWide(CP_ACP, text);
}

CString WideToAnsi(const CStringW& text)
{
    return WideToMultiByte(CP_ACP, text);
}

CStringW Utf8ToWide(const CString& text)
{
    return MultiByteToWide(CP_UTF8, text);
}

CString WideToUtf8(const CStringW& text)
{
    return WideToMultiByte(CP_UTF8, text);
}
