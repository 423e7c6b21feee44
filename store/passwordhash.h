#pragma once
// The stored form of a hashed password (PBKDF2-HMAC-SHA256 from the
// platform, fw/crypto.h):
//
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
//
// iterations decimal, salt 16 bytes and hash 32 bytes as lower-case hex.
// A stored form is read with bounds (iterations kMinIterations ..
// kMaxIterations, salt 8 to 64 bytes, hash exactly 32 bytes), so a broken or
// hostile file can neither crash the check nor make it run for long.

#include <cstddef>
#include <string>

#include "fw/crypto.h"
#include "fw/cstring.h"
#include "fw/platform.h"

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
// OS gives no random bytes or no hash. iterations 0 means the default (see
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
