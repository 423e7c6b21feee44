/*
 * Makes and checks the stored form of passwords. MakePasswordHash draws a salt, derives the hash
 * and joins prefix, count, salt and hash into one text; CheckPasswordHash parses that text,
 * derives again with the stored salt and count and compares. Each stored form carries its own
 * count, so a changed default leaves existing ones valid.
 */
#include "store/passwordhash.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "store/secret.h"

namespace {

const char kPrefix[] = "pbkdf2-sha256$";
const size_t kSaltSize = 16;

// Atomic, so one thread can set the default while another makes a hash.
std::atomic<DWORD> g_iterations{kDefaultIterations};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits "pbkdf2-sha256$n$salt$hash" within its bounds.
bool ParseStored(const CString& stored, DWORD& iterations, std::string& salt, std::string& hash)
{
    if (!IsPasswordHash(stored)) return false;
    const CString rest = stored.Mid(static_cast<int>(sizeof kPrefix - 1));
    const int first = rest.Find('$');
    // Seven digits are enough for 5000000 and keep strtol below from overflowing a 32-bit long. A
    // separator at 0 means an empty count.
    if (first <= 0 || first > 7) return false;
    const int second = rest.Find('$', first + 1);
    if (second < 0) return false;
    const CString count = rest.Left(first);
    // strtol alone would also take leading blanks, a sign or trailing text such as "2000x".
    for (int i = 0; i < count.GetLength(); ++i) {
        if (count[i] < '0' || count[i] > '9') return false;
    }
    const long n = std::strtol(count, nullptr, 10);
    if (n < static_cast<long>(kMinIterations) || n > static_cast<long>(kMaxIterations)) return false;
    iterations = static_cast<DWORD>(n);
    if (!FromHex(rest.Mid(first + 1, second - first - 1), salt)) return false;
    if (!FromHex(rest.Mid(second + 1), hash)) return false;
    // CheckPasswordHash compares a full digest's length from this string, so a shorter hash let
    // through here would be read past its end.
    return salt.size() >= 8 && salt.size() <= 64 && hash.size() == CSha256::kDigestSize;
}

}  // namespace

CString ToHex(const BYTE* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return CString(text.c_str());
}

bool FromHex(const char* text, std::string& bytes)
{
    bytes.clear();
    const size_t length = std::strlen(text);
    if (length % 2 != 0) return false;
    for (size_t i = 0; i < length; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // "a7" gives 10 << 4 | 7 = 167. A bad digit further on leaves the bytes decoded so far in
        // the output, so callers must go by the result.
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

bool ConstantTimeEqual(const void* a, const void* b, size_t length)
{
    const volatile BYTE* x = static_cast<const volatile BYTE*>(a);
    const volatile BYTE* y = static_cast<const volatile BYTE*>(b);
    BYTE difference = 0;
    // Differences are collected with OR instead of returning at the first one, and the volatile
    // reads keep the compiler from shortening the loop.
    for (size_t i = 0; i < length; ++i) difference |= x[i] ^ y[i];
    return difference == 0;
}

void SetPasswordHashIterations(DWORD iterations)
{
    g_iterations = iterations ? iterations : static_cast<DWORD>(kDefaultIterations);
}

DWORD GetPasswordHashIterations() { return g_iterations; }

CString MakePasswordHash(const CString& password, DWORD iterations)
{
    // The default is put in before the clamp because SetPasswordHashIterations takes any count: a
    // default of 500 becomes 1000 here. Without the clamp, ParseStored would refuse the form made
    // below.
    if (iterations == 0) iterations = g_iterations;
    if (iterations < kMinIterations) iterations = kMinIterations;
    if (iterations > kMaxIterations) iterations = kMaxIterations;
    BYTE salt[kSaltSize];
    if (!GetRandomBytes(salt, sizeof salt)) return CString();
    BYTE hash[CSha256::kDigestSize];
    if (!Pbkdf2HmacSha256(static_cast<const char*>(password), password.GetLength(), salt, sizeof salt,
                          iterations, hash, sizeof hash)) {
        return CString();
    }
    CString stored;
    stored.Format("%s%lu$%s$%s", kPrefix, static_cast<unsigned long>(iterations),
                  static_cast<const char*>(ToHex(salt, sizeof salt)),
                  static_cast<const char*>(ToHex(hash, sizeof hash)));
    return stored;
}

bool IsPasswordHash(const CString& stored)
{
    return std::strncmp(stored, kPrefix, sizeof kPrefix - 1) == 0;
}

bool CheckPasswordHash(const CString& password, const CString& stored)
{
    DWORD iterations = 0;
    std::string salt;
    std::string expected;
    if (!ParseStored(stored, iterations, salt, expected)) return false;
    BYTE hash[CSha256::kDigestSize];
    return Pbkdf2HmacSha256(static_cast<const char*>(password), password.GetLength(), salt.data(), salt.size(),
                            iterations, hash, sizeof hash) &&
           ConstantTimeEqual(hash, expected.data(), sizeof hash);
}
