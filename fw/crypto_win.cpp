// The hashes through CNG (bcrypt). The algorithm providers are opened once.

#include <windows.h>
#include <bcrypt.h>

#include "fw/crypto.h"

namespace {

// NTSTATUS is signed: warnings and errors have the top bit set and so are negative.
bool Ok(NTSTATUS status) { return status >= 0; }

// The providers, opened at first use; null when the platform has none.
BCRYPT_ALG_HANDLE OpenProvider(LPCWSTR algorithm, ULONG flags)
{
    BCRYPT_ALG_HANDLE h = nullptr;
    // A failed open becomes null, which NewHashOf and Pbkdf2HmacSha256 check before use.
    return Ok(BCryptOpenAlgorithmProvider(&h, algorithm, nullptr, flags)) ? h : nullptr;
}

// SHA-256, plain or for HMAC.
BCRYPT_ALG_HANDLE Provider(bool hmac)
{
    // Function-local statics are initialised once, even when threads race to the first call. A
    // null from a failed open is kept as well, so it is not tried again.
    static const BCRYPT_ALG_HANDLE plain = OpenProvider(BCRYPT_SHA256_ALGORITHM, 0);
    // HMAC is chosen when the provider is opened, not per hash, hence a second handle.
    static const BCRYPT_ALG_HANDLE keyed = OpenProvider(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return hmac ? keyed : plain;
}

BCRYPT_ALG_HANDLE Md5HmacProvider()
{
    static const BCRYPT_ALG_HANDLE keyed = OpenProvider(BCRYPT_MD5_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return keyed;
}

// Returns a hash object the caller must destroy, or null when the provider is missing, the key
// length does not fit a ULONG or CNG refuses.
BCRYPT_HASH_HANDLE NewHashOf(BCRYPT_ALG_HANDLE provider, bool hmac, const void* key, size_t keyLength)
{
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!provider || keyLength > MAXDWORD) return nullptr;
    static UCHAR none = 0;
    // An empty key still gets a valid pointer, with length 0; a plain hash passes no secret.
    PUCHAR secret = hmac ? (keyLength ? static_cast<PUCHAR>(const_cast<void*>(key)) : &none) : nullptr;
    // With no buffer given for the hash object, CNG allocates it and BCryptDestroyHash releases
    // it.
    if (!Ok(BCryptCreateHash(provider, &hash, nullptr, 0, secret, static_cast<ULONG>(keyLength), 0))) return nullptr;
    return hash;
}

BCRYPT_HASH_HANDLE NewHash(bool hmac, const void* key, size_t keyLength)
{
    return NewHashOf(Provider(hmac), hmac, key, keyLength);
}

// Data in pieces a ULONG can count.
bool HashData(BCRYPT_HASH_HANDLE hash, const void* data, size_t length)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    while (length > 0) {
        // At most 1 GiB a round: 2.5 GiB goes in as 1, 1 and 0.5 GiB. With length 0 the loop is
        // skipped, so data may be null.
        const ULONG take = length > 0x40000000 ? 0x40000000 : static_cast<ULONG>(length);
        if (!Ok(BCryptHashData(hash, const_cast<PUCHAR>(p), take, 0))) return false;
        p += take;
        length -= take;
    }
    return true;
}

// Takes ownership of hash and destroys it whether or not hashing worked. A null hash, meaning that
// NewHashOf failed, gives false, so callers can pass its result straight in.
bool Finish(BCRYPT_HASH_HANDLE hash, const void* data, size_t length, BYTE* digest, ULONG digestSize)
{
    if (!hash) return false;
    const bool ok = HashData(hash, data, length) && Ok(BCryptFinishHash(hash, digest, digestSize, 0));
    BCryptDestroyHash(hash);
    return ok;
}

bool HashOnce(bool hmac, const void* key, size_t keyLength, const void* data, size_t length,
              BYTE digest[CSha256::kDigestSize])
{
    return Finish(NewHash(hmac, key, keyLength), data, length, digest, CSha256::kDigestSize);
}

}  // namespace

CSha256::CSha256()
{
    // A null context sets m_failed, and that flag keeps Update and Final from handing null to CNG.
    m_context = NewHash(false, nullptr, 0);
    m_failed = !m_context;
}

CSha256::~CSha256()
{
    if (m_context) BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(m_context));
}

bool CSha256::Update(const void* data, size_t length)
{
    // A failure sticks until Final, so a caller may check only the result of Final.
    if (!m_failed) m_failed = !HashData(static_cast<BCRYPT_HASH_HANDLE>(m_context), data, length);
    return !m_failed;
}

bool CSha256::Final(BYTE digest[kDigestSize])
{
    const bool ok = !m_failed && Ok(BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(m_context), digest, kDigestSize, 0));
    // A finished hash object takes no more data: a new one for the next message.
    if (m_context) BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(m_context));
    // Made after a failed message too, which clears the failure. If creation fails here, ok still
    // holds for the finished digest and the next Update reports the trouble.
    m_context = NewHash(false, nullptr, 0);
    m_failed = !m_context;
    return ok;
}

bool Sha256(const void* data, size_t length, BYTE digest[CSha256::kDigestSize])
{
    return HashOnce(false, nullptr, 0, data, length, digest);
}

bool HmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                BYTE mac[CSha256::kDigestSize])
{
    return HashOnce(true, key, keyLength, data, length, mac);
}

bool HmacMd5(const void* key, size_t keyLength, const void* data, size_t length, BYTE mac[kMd5DigestSize])
{
    // Calls NewHashOf directly because NewHash picks between the SHA-256 providers only.
    return Finish(NewHashOf(Md5HmacProvider(), true, key, keyLength), data, length, mac, kMd5DigestSize);
}

bool Pbkdf2HmacSha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                      DWORD iterations, BYTE* derived, size_t derivedLength)
{
    // PBKDF2 runs HMAC inside, so it needs the provider opened with the HMAC flag.
    BCRYPT_ALG_HANDLE provider = Provider(true);
    if (!provider || passwordLength > MAXDWORD || saltLength > MAXDWORD || derivedLength > MAXDWORD || iterations < 1) {
        return false;
    }
    static UCHAR none = 0;
    // Empty passwords and salts are allowed and get a valid pointer with length 0, like the empty
    // key in NewHashOf.
    PUCHAR pw = passwordLength ? static_cast<PUCHAR>(const_cast<void*>(password)) : &none;
    PUCHAR s = saltLength ? static_cast<PUCHAR>(const_cast<void*>(salt)) : &none;
    return Ok(BCryptDeriveKeyPBKDF2(provider, pw, static_cast<ULONG>(passwordLength), s, static_cast<ULONG>(saltLength),
                                    iterations, derived, static_cast<ULONG>(derivedLength), 0));
}
