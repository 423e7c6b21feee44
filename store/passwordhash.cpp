#include "store/passwordhash.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "store/secret.h"

namespace {

const DWORD kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline DWORD Rotr(DWORD x, int n) { return (x >> n) | (x << (32 - n)); }

const char kPrefix[] = "pbkdf2-sha256$";
const size_t kSaltSize = 16;

std::atomic<DWORD> g_iterations{kDefaultIterations};

// HMAC with the key's inner and outer states computed once, so that each
// PBKDF2 round costs two compressions per block.
class CHmacSha256 {
public:
    CHmacSha256(const void* key, size_t keyLength) {
        BYTE block[CSha256::kBlockSize] = {0};
        if (keyLength > CSha256::kBlockSize) {
            Sha256(key, keyLength, block);
        } else if (keyLength > 0) {
            std::memcpy(block, key, keyLength);
        }
        BYTE pad[CSha256::kBlockSize];
        for (int i = 0; i < CSha256::kBlockSize; ++i) pad[i] = block[i] ^ 0x36;
        m_inner.Update(pad, sizeof pad);
        for (int i = 0; i < CSha256::kBlockSize; ++i) pad[i] = block[i] ^ 0x5c;
        m_outer.Update(pad, sizeof pad);
        std::memset(block, 0, sizeof block);
        std::memset(pad, 0, sizeof pad);
    }
    void Mac(const void* data, size_t length, BYTE mac[CSha256::kDigestSize]) const {
        CSha256 inner = m_inner;
        inner.Update(data, length);
        BYTE digest[CSha256::kDigestSize];
        inner.Final(digest);
        CSha256 outer = m_outer;
        outer.Update(digest, sizeof digest);
        outer.Final(mac);
    }
    void Mac2(const void* a, size_t aLength, const void* b, size_t bLength,
              BYTE mac[CSha256::kDigestSize]) const {
        CSha256 inner = m_inner;
        inner.Update(a, aLength);
        inner.Update(b, bLength);
        BYTE digest[CSha256::kDigestSize];
        inner.Final(digest);
        CSha256 outer = m_outer;
        outer.Update(digest, sizeof digest);
        outer.Final(mac);
    }

private:
    CSha256 m_inner;
    CSha256 m_outer;
};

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
    if (first <= 0 || first > 7) return false;
    const int second = rest.Find('$', first + 1);
    if (second < 0) return false;
    const CString count = rest.Left(first);
    for (int i = 0; i < count.GetLength(); ++i) {
        if (count[i] < '0' || count[i] > '9') return false;
    }
    const long n = std::strtol(count, nullptr, 10);
    if (n < static_cast<long>(kMinIterations) || n > static_cast<long>(kMaxIterations)) return false;
    iterations = static_cast<DWORD>(n);
    if (!FromHex(rest.Mid(first + 1, second - first - 1), salt)) return false;
    if (!FromHex(rest.Mid(second + 1), hash)) return false;
    return salt.size() >= 8 && salt.size() <= 64 && hash.size() == CSha256::kDigestSize;
}

}  // namespace

CSha256::CSha256() { Reset(); }

void CSha256::Reset()
{
    static const DWORD initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(m_state, initial, sizeof m_state);
    m_length = 0;
    m_used = 0;
}

void CSha256::Transform(const BYTE block[kBlockSize])
{
    DWORD w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = static_cast<DWORD>(block[4 * i]) << 24 | static_cast<DWORD>(block[4 * i + 1]) << 16 |
               static_cast<DWORD>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    }
    for (int i = 16; i < 64; ++i) {
        const DWORD s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const DWORD s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    DWORD a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    DWORD e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int i = 0; i < 64; ++i) {
        const DWORD t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const DWORD t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void CSha256::Update(const void* data, size_t length)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    m_length += length;
    while (length > 0) {
        const size_t take = length < kBlockSize - m_used ? length : kBlockSize - m_used;
        std::memcpy(m_buffer + m_used, p, take);
        m_used += take;
        p += take;
        length -= take;
        if (m_used == kBlockSize) {
            Transform(m_buffer);
            m_used = 0;
        }
    }
}

void CSha256::Final(BYTE digest[kDigestSize])
{
    const ULONGLONG bits = m_length * 8;
    const BYTE one = 0x80;
    Update(&one, 1);
    const BYTE zero = 0;
    while (m_used != kBlockSize - 8) Update(&zero, 1);
    BYTE length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<BYTE>(bits >> (56 - 8 * i));
    Update(length, 8);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<BYTE>(m_state[i] >> 24);
        digest[4 * i + 1] = static_cast<BYTE>(m_state[i] >> 16);
        digest[4 * i + 2] = static_cast<BYTE>(m_state[i] >> 8);
        digest[4 * i + 3] = static_cast<BYTE>(m_state[i]);
    }
    Reset();
}

void Sha256(const void* data, size_t length, BYTE digest[CSha256::kDigestSize])
{
    CSha256 sha;
    sha.Update(data, length);
    sha.Final(digest);
}

void HmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                BYTE mac[CSha256::kDigestSize])
{
    CHmacSha256(key, keyLength).Mac(data, length, mac);
}

void Pbkdf2HmacSha256(const void* password, size_t passwordLength, const void* salt,
                      size_t saltLength, DWORD iterations, BYTE* derived, size_t derivedLength)
{
    const CHmacSha256 hmac(password, passwordLength);
    DWORD blockIndex = 1;
    while (derivedLength > 0) {
        const BYTE counter[4] = {static_cast<BYTE>(blockIndex >> 24), static_cast<BYTE>(blockIndex >> 16),
                                 static_cast<BYTE>(blockIndex >> 8), static_cast<BYTE>(blockIndex)};
        BYTE u[CSha256::kDigestSize];
        BYTE t[CSha256::kDigestSize];
        hmac.Mac2(salt, saltLength, counter, sizeof counter, u);
        std::memcpy(t, u, sizeof t);
        for (DWORD i = 1; i < iterations; ++i) {
            hmac.Mac(u, sizeof u, u);
            for (int j = 0; j < CSha256::kDigestSize; ++j) t[j] ^= u[j];
        }
        const size_t take = derivedLength < sizeof t ? derivedLength : sizeof t;
        std::memcpy(derived, t, take);
        derived += take;
        derivedLength -= take;
        ++blockIndex;
    }
}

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
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

bool ConstantTimeEqual(const void* a, const void* b, size_t length)
{
    const volatile BYTE* x = static_cast<const volatile BYTE*>(a);
    const volatile BYTE* y = static_cast<const volatile BYTE*>(b);
    BYTE difference = 0;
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
    if (iterations == 0) iterations = g_iterations;
    if (iterations < kMinIterations) iterations = kMinIterations;
    if (iterations > kMaxIterations) iterations = kMaxIterations;
    BYTE salt[kSaltSize];
    if (!GetRandomBytes(salt, sizeof salt)) return CString();
    BYTE hash[CSha256::kDigestSize];
    Pbkdf2HmacSha256(static_cast<const char*>(password), password.GetLength(), salt, sizeof salt,
                     iterations, hash, sizeof hash);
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
    Pbkdf2HmacSha256(static_cast<const char*>(password), password.GetLength(), salt.data(), salt.size(),
                     iterations, hash, sizeof hash);
    return ConstantTimeEqual(hash, expected.data(), sizeof hash);
}
