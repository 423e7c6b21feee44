#pragma once
// SHA-256 (FIPS 180-4), HMAC-SHA256 (RFC 2104) and PBKDF2-HMAC-SHA256
// (RFC 8018), and the stored form of a hashed password:
//
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
//
// iterations decimal, salt 16 bytes and hash 32 bytes as lower-case hex.
// A stored form is read with bounds (iterations kMinIterations ..
// kMaxIterations, salt 8 to 64 bytes, hash exactly 32 bytes), so a broken or
// hostile file can neither crash the check nor make it run for long.

#include <cstddef>
#include <string>

#include "fw/cstring.h"
#include "fw/platform.h"

class CSha256 {
public:
    enum { kDigestSize = 32, kBlockSize = 64 };
    CSha256();
    void Update(const void* data, size_t length);
    // Writes the digest; the object is then reset for a new message.
    void Final(BYTE digest[kDigestSize]);

private:
    void Reset();
    void Transform(const BYTE block[kBlockSize]);

    DWORD m_state[8];
    ULONGLONG m_length;  // bytes hashed so far
    BYTE m_buffer[kBlockSize];
    size_t m_used;
};

void Sha256(const void* data, size_t length, BYTE digest[CSha256::kDigestSize]);
void HmacSha256(const void* key, size_t keyLength, const void* data, size_t length,
                BYTE mac[CSha256::kDigestSize]);
// derivedLength bytes of key from the password and salt.
void Pbkdf2HmacSha256(const void* password, size_t passwordLength, const void* salt,
                      size_t saltLength, DWORD iterations, BYTE* derived, size_t derivedLength);

// Lower-case hex of the bytes; FromHex fails on odd lengths or other digits
// (either case accepted).
CString ToHex(const BYTE* bytes, size_t length);
bool FromHex(const char* text, std::string& bytes);

// true when the two byte ranges are equal, in a time that depends only on
// the length.
bool ConstantTimeEqual(const void* a, const void* b, size_t length);

enum : DWORD {
    kMinIterations = 1000,
    kMaxIterations = 5000000,
    kDefaultIterations = 60000,  // about 65 ms per check in the release build here
};

// The stored form of the password with a fresh random salt; empty when the
// OS gives no random bytes. iterations 0 means the default (see
// SetPasswordHashIterations).
CString MakePasswordHash(const CString& password, DWORD iterations = 0);
// Whether text has the stored form's prefix (well formed or not).
bool IsPasswordHash(const CString& stored);
// true when password gives the stored form's hash; false for any stored
// form that is not well formed.
bool CheckPasswordHash(const CString& password, const CString& stored);

// The default count of MakePasswordHash; tests lower it so that the
// sanitizer build stays quick. 0 restores kDefaultIterations.
void SetPasswordHashIterations(DWORD iterations);
DWORD GetPasswordHashIterations();
