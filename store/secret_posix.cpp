/*
 * Stores texts as a kind prefix plus their plain bytes in hex, reads them back after checking that
 * prefix, and fills buffers with random bytes from /dev/urandom.
 */
#include "store/secret.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "store/passwordhash.h"

namespace {
const char kKind[] = "unprotected-test$";
}

BOOL GetRandomBytes(void* buffer, size_t length)
{
    FILE* f = std::fopen("/dev/urandom", "rb");
    const bool ok = f && std::fread(buffer, 1, length, f) == length;
    if (f) std::fclose(f);
    if (!ok) std::memset(buffer, 0, length);
    return ok;
}

BOOL ProtectSecret(const CString& plain, CString& stored)
{
    stored = CString(kKind) + ToHex(reinterpret_cast<const BYTE*>(static_cast<const char*>(plain)),
                                    static_cast<size_t>(plain.GetLength()));
    return TRUE;
}

BOOL UnprotectSecret(const CString& stored, CString& plain)
{
    plain.Empty();
    std::string bytes;
    // sizeof counts the closing NUL, so minus 1 gives the 17 characters of the prefix that Mid
    // skips.
    if (!IsProtectedSecret(stored) || !FromHex(stored.Mid(static_cast<int>(sizeof kKind - 1)), bytes)) return FALSE;
    // c_str() below would cut the text at a NUL.
    if (bytes.find('\0') != std::string::npos) return FALSE;
    plain = bytes.c_str();
    return TRUE;
}

BOOL IsProtectedSecret(const CString& stored)
{
    return std::strncmp(stored, kKind, sizeof kKind - 1) == 0;
}
