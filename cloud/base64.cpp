/*
 * Converts bytes to line-broken Base64 text and back, three bytes against four characters, through
 * a 24-bit group held in a DWORD. The encoder looks characters up in kAlphabet and the decoder
 * reverses that with ValueOf, so both must keep the same order. Nothing is kept between calls.
 */
#include "cloud/base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

CString EncodeBase64Lines(const BYTE* bytes, size_t count)
{
    const size_t chars = (count + 2) / 3 * 4;
    std::string out;
    out.reserve(chars + chars / 76 * 2 + 2);
    size_t column = 0;
    auto put = [&](char c) {
        // Breaking before the 77th character, not after the 76th, leaves no CR LF behind a full
        // last line.
        if (column == 76) {
            out += "\r\n";
            column = 0;
        }
        out += c;
        ++column;
    };
    for (size_t i = 0; i < count; i += 3) {
        const DWORD a = bytes[i];
        const DWORD b = i + 1 < count ? bytes[i + 1] : 0;
        const DWORD c = i + 2 < count ? bytes[i + 2] : 0;
        // The single byte 4D gives the group 4D0000, the values 19 and 16, and so "TQ==".
        const DWORD group = a << 16 | b << 8 | c;
        put(kAlphabet[(group >> 18) & 63]);
        put(kAlphabet[(group >> 12) & 63]);
        put(i + 1 < count ? kAlphabet[(group >> 6) & 63] : '=');
        put(i + 2 < count ? kAlphabet[group & 63] : '=');
    }
    return CString(out.data(), static_cast<int>(out.size()));
}

BOOL DecodeBase64(const char* text, size_t length, size_t limit, std::string& out)
{
    out.clear();
    // The cap keeps a long text from reserving more than limit.
    out.reserve(length / 4 * 3 < limit ? length / 4 * 3 : limit);
    DWORD group = 0;
    int have = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '=') break;
        const int v = ValueOf(ch);
        if (v < 0) continue;
        group = group << 6 | static_cast<DWORD>(v);
        if (++have == 4) {
            if (out.size() + 3 > limit) return FALSE;
            out += static_cast<char>((group >> 16) & 255);
            out += static_cast<char>((group >> 8) & 255);
            out += static_cast<char>(group & 255);
            group = 0;
            have = 0;
        }
    }
    // One leftover character carries only 6 bits, too few for a byte.
    if (have == 1) return FALSE;
    if (have > 1) {
        // Aligns a short group like a full one: "TQ" leaves 4D0, shifted by 12 bits to 4D0000,
        // which yields one byte.
        group <<= 6 * (4 - have);
        const size_t extra = static_cast<size_t>(have - 1);
        if (out.size() + extra > limit) return FALSE;
        out += static_cast<char>((group >> 16) & 255);
        if (have == 3) out += static_cast<char>((group >> 8) & 255);
    }
    return TRUE;
}
