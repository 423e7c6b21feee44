#pragma once
// MD5 message digest (RFC 1321). The online-store login sends the digest of
// the password instead of the password itself.

#include <cstddef>

#include "fw/cstring.h"
#include "fw/platform.h"

class CMD5 {
public:
    // Ready for Update; not finalised.
    CMD5();
    // Finalised digest of the text's bytes (no terminating NUL).
    explicit CMD5(const CString& text);

    void Update(const void* data, size_t length);
    // Pads and finishes; a second call does nothing.
    void Final();

    void Transform(const BYTE block[64]);
    static void DecodeBlock(const BYTE block[64], DWORD words[16]);

    BOOL IsFinal() const { return m_bFinal != 0; }
    // 16 bytes, valid once finalised.
    const BYTE* GetDigest() const { return m_digest; }
    // 32 lower-case hex digits; empty before Final.
    CString GetHexDigest() const;

private:
    void Init();

    BYTE m_bFinal;
    BYTE m_buffer[64];
    DWORD m_count[2];  // input length in bits, low word first
    DWORD m_state[4];
    BYTE m_digest[16];
};

CString GetMD5Hex(const CString& text);
