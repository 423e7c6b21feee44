#pragma once
// SHA-256 (FIPS 180-4), HMAC-SHA256 and HMAC-MD5 (RFC 2104) and
// PBKDF2-HMAC-SHA256 (RFC 8018) from the platform: CNG (bcrypt) in the win build, OpenSSL's
// libcrypto natively. A false return (the platform refused, no memory)
// leaves the output undefined.

#include <cstddef>

#include "fw/platform.h"

class CSha256 {
public:
    enum {
        kDigestSize = 32,
        kBlockSize = 64
    };
    CSha256();
    ~CSha256();
    CSha256(const CSha256&) = delete;
    CSha256& operator=(const CSha256&) = delete;
    bool Update(const void* data, size_t length);
    // Writes the digest; the object then hashes a new message.
    bool Final(BYTE digest[kDigestSize]);

private:
    void* m_context = nullptr;  // the platform's hash object
    bool m_failed = false;
};

bool Sha256(const void* data, size_t length, BYTE digest[CSha256::kDigestSize]);
bool HmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                BYTE mac[CSha256::kDigestSize]);
enum {
    kMd5DigestSize = 16
};
// The online store's login reply is keyed this way.
bool HmacMd5(const void* key, size_t keyLength, const void* data, size_t length, BYTE mac[kMd5DigestSize]);
// derivedLength bytes of key from the password and salt.
bool Pbkdf2HmacSha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                      DWORD iterations, BYTE* derived, size_t derivedLength);
