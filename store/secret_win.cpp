/*
 * Stores texts as a kind prefix plus the hex of a blob from CryptProtectData, and fills buffers
 * with bytes from RtlGenRandom. UnprotectSecret goes the same way back, from prefix to hex to blob
 * to text, and gives up at the first step that fails.
 */
#include "store/secret.h"

#include <windows.h>
#include <ntsecapi.h>
#include <wincrypt.h>

#include <cstring>
#include <string>

#include "store/passwordhash.h"

namespace {
const char kKind[] = "dpapi$";
}

BOOL GetRandomBytes(void* buffer, size_t length)
{
    // RtlGenRandom takes a ULONG, so a longer length is refused rather than cut down by the cast.
    if (length > 0xFFFFFFFFu || !RtlGenRandom(buffer, static_cast<ULONG>(length))) {
        std::memset(buffer, 0, length);
        return FALSE;
    }
    return TRUE;
}

BOOL ProtectSecret(const CString& plain, CString& stored)
{
    // Emptied first so that a failed call leaves no old text behind; plain must therefore be
    // another object than stored.
    stored.Empty();
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(static_cast<const char*>(plain)));
    in.cbData = static_cast<DWORD>(plain.GetLength());
    DATA_BLOB out = {0, nullptr};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return FALSE;
    stored = CString(kKind) + ToHex(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return TRUE;
}

BOOL UnprotectSecret(const CString& stored, CString& plain)
{
    plain.Empty();
    std::string blob;
    if (!IsProtectedSecret(stored) || !FromHex(stored.Mid(static_cast<int>(sizeof kKind - 1)), blob) || blob.empty())
        return FALSE;
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(&blob[0]);
    in.cbData = static_cast<DWORD>(blob.size());
    DATA_BLOB out = {0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return FALSE;
    const std::string text(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // Wipes the plain text from the system's buffer before it goes back to the heap.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    if (text.find('\0') != std::string::npos) return FALSE;
    plain = text.c_str();
    return TRUE;
}

BOOL IsProtectedSecret(const CString& stored)
{
    return std::strncmp(stored, kKind, sizeof kKind - 1) == 0;
}
