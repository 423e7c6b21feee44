// The hashes through OpenSSL's libcrypto.

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "fw/crypto.h"

namespace {

EVP_MD_CTX* Context(void* p) { return static_cast<EVP_MD_CTX*>(p); }

// libcrypto wants a pointer even for no bytes.
const void* NotNull(const void* p) { return p ? p : ""; }

}  // namespace

// A failure cannot be returned from here, so m_failed keeps it for Update and Final to report.
CSha256::CSha256()
{
    m_context = EVP_MD_CTX_new();
    m_failed = !m_context || EVP_DigestInit_ex(Context(m_context), EVP_sha256(), nullptr) != 1;
}

// EVP_MD_CTX_free accepts null, so a failed allocation needs no check.
CSha256::~CSha256() { EVP_MD_CTX_free(Context(m_context)); }

bool CSha256::Update(const void* data, size_t length)
{
    // Once a step has failed, later data is ignored until Final starts a new message. Empty input
    // never reaches the library, so data may be null then.
    if (!m_failed && length) m_failed = EVP_DigestUpdate(Context(m_context), data, length) != 1;
    return !m_failed;
}

bool CSha256::Final(BYTE digest[kDigestSize])
{
    unsigned int size = 0;
    const bool ok = !m_failed && EVP_DigestFinal_ex(Context(m_context), digest, &size) == 1 && size == kDigestSize;
    // The context is set up again even after a failure, so one bad message does not spoil the
    // next. If this fails, ok still describes the digest just written, and the next Update returns
    // false.
    m_failed = !m_context || EVP_DigestInit_ex(Context(m_context), EVP_sha256(), nullptr) != 1;
    return ok;
}

bool Sha256(const void* data, size_t length, BYTE digest[CSha256::kDigestSize])
{
    unsigned int size = 0;
    return EVP_Digest(NotNull(data), length, digest, &size, EVP_sha256(), nullptr) == 1 &&
           size == CSha256::kDigestSize;
}

bool HmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                BYTE mac[CSha256::kDigestSize])
{
    // HMAC takes the key length as an int; a larger value would be changed by the cast below.
    if (keyLength > INT_MAX) return false;
    unsigned int size = 0;
    return HMAC(EVP_sha256(), NotNull(key), static_cast<int>(keyLength), static_cast<const unsigned char*>(NotNull(data)),
                length, mac, &size) != nullptr &&
           size == CSha256::kDigestSize;
}

bool HmacMd5(const void* key, size_t keyLength, const void* data, size_t length, BYTE mac[kMd5DigestSize])
{
    // The same int limit on the key length as in HmacSha256.
    if (keyLength > INT_MAX) return false;
    unsigned int size = 0;
    return HMAC(EVP_md5(), NotNull(key), static_cast<int>(keyLength), static_cast<const unsigned char*>(NotNull(data)),
                length, mac, &size) != nullptr &&
           size == kMd5DigestSize;
}

bool Pbkdf2HmacSha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                      DWORD iterations, BYTE* derived, size_t derivedLength)
{
    // The lengths and the iteration count are passed as int, so larger values are refused rather
    // than narrowed. Zero iterations are refused too.
    if (passwordLength > INT_MAX || saltLength > INT_MAX || derivedLength > INT_MAX || iterations < 1 ||
        iterations > INT_MAX) {
        return false;
    }
    return PKCS5_PBKDF2_HMAC(static_cast<const char*>(NotNull(password)), static_cast<int>(passwordLength),
                             static_cast<const unsigned char*>(NotNull(salt)), static_cast<int>(saltLength),
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(derivedLength),
                             derived) == 1;
}
