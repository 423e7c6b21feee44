// GetKixCode on untrusted street and city lines (split at the first zero
// byte): a code is empty or a postcode, a number of at most five digits and
// an addition of at most six letters or digits, all within 0-9 and A-Z.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "print/kix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (SetKixRiskFile("/nonexistent/riskkix.txt"), true);
    (void)once;
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(text, 0, size);
    const size_t split = zero ? size_t(static_cast<const char*>(zero) - text) : size;
    const std::string street(text, split);
    const std::string city = split < size ? std::string(text + split + 1, size - split - 1) : std::string();
    const std::string code = GetKixCode(street.c_str(), city.c_str()).GetString();
    if (code.empty()) return 0;
    if (code.size() < 6 || code.size() > 18) std::abort();
    for (char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) std::abort();
    }
    if (GetKixBarStates(code.c_str()).size() != code.size() * 4) std::abort();
    return 0;
}
