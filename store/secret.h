#pragma once
// Secrets from and for the OS: random bytes, and texts protected for the
// current user.
//
// Protected texts are stored as "<kind>$<hex bytes>":
// - win build: kind "dpapi", the blob of CryptProtectData for the current
//   Windows user (no prompt); only that user on that machine can read it.
// - native build: kind "unprotected-test", the plain bytes in hex. It
//   protects NOTHING and exists only so the twin test build can run the
//   code paths; no product build writes or accepts it, and each build
//   refuses the other's kind.

#include <cstddef>

#include "fw/cstring.h"
#include "fw/platform.h"

// Random bytes from the OS (RtlGenRandom; /dev/urandom natively). FALSE when
// none can be had; the buffer is then zeroed.
BOOL GetRandomBytes(void* buffer, size_t length);

// FALSE when the OS refuses; stored is then empty.
BOOL ProtectSecret(const CString& plain, CString& stored);
// FALSE for a text of another kind, broken hex, or a blob the OS does not
// give back for this user; plain is then empty.
BOOL UnprotectSecret(const CString& stored, CString& plain);
// Whether the text has this build's kind prefix.
BOOL IsProtectedSecret(const CString& stored);
