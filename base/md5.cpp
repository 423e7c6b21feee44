/*
 * Computes a 16-byte digest from input that may arrive in pieces of any size. Update counts the
 * bits and gathers bytes in a 64-byte buffer; Transform mixes each full block into the four state
 * words. Final sends its padding through Update as well, writes the state out as the digest and
 * locks the object. Since Init is private, a locked object cannot be started again, and a new
 * digest needs a new object.
 */
#include "base/md5.h"

#include <cstring>

namespace {

// n must lie between 1 and 31, as a shift by 32 is undefined; the steps use 4 to 23.
inline DWORD RotateLeft(DWORD x, int n) { return (x << n) | (x >> (32 - n)); }

// Each bit of x selects the bit of y (1) or of z (0). G does the same with z as the selector
// between x and y.
inline DWORD F(DWORD x, DWORD y, DWORD z) { return (x & y) | (~x & z); }
inline DWORD G(DWORD x, DWORD y, DWORD z) { return (x & z) | (y & ~z); }
inline DWORD H(DWORD x, DWORD y, DWORD z) { return x ^ y ^ z; }
inline DWORD I(DWORD x, DWORD y, DWORD z) { return y ^ (x | ~z); }

// One step of a round: a = b + ((a + f(b,c,d) + x + t) <<< s).
template <DWORD (*Fn)(DWORD, DWORD, DWORD)>
inline void Step(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD x, int s, DWORD t)
{
    // The sums must wrap at 32 bits, which the unsigned DWORD provides.
    a = b + RotateLeft(a + Fn(b, c, d) + x + t, s);
}

// Writes the low byte first whatever the byte order of the machine: 0x67452301 becomes 01 23 45
// 67.
void EncodeLittleEndian(DWORD value, BYTE* out)
{
    out[0] = (BYTE)(value & 0xFF);
    out[1] = (BYTE)((value >> 8) & 0xFF);
    out[2] = (BYTE)((value >> 16) & 0xFF);
    out[3] = (BYTE)((value >> 24) & 0xFF);
}

}  // namespace

CMD5::CMD5()
{
    Init();
}

CMD5::CMD5(const CString& text)
{
    Init();
    // The length comes from the string object, so a NUL inside the text is hashed like any other
    // byte.
    Update(text.GetString(), (size_t)text.GetLength());
    Final();
}

void CMD5::Init()
{
    m_bFinal = 0;
    memset(m_buffer, 0, sizeof(m_buffer));
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    memset(m_digest, 0, sizeof(m_digest));
}

void CMD5::Update(const void* data, size_t length)
{
    // A finalised object ignores further input. The length test also lets an empty piece come with
    // a null pointer.
    if (m_bFinal || length == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(data);
    // Bytes waiting in the buffer, to be worked out before the count changes. After 70 bytes the
    // count is 560 bits; 560 >> 3 is 70, and 70 & 0x3F is 6.
    size_t used = (m_count[0] >> 3) & 0x3F;

    // Both words are joined for the addition so that a carry out of the low word reaches the high
    // one.
    ULONGLONG bits = ((ULONGLONG)m_count[1] << 32 | m_count[0]) + ((ULONGLONG)length << 3);
    m_count[0] = (DWORD)bits;
    m_count[1] = (DWORD)(bits >> 32);

    size_t room = 64 - used;
    size_t pos = 0;
    // With 6 bytes waiting and 130 new ones, 58 fill the buffer, 64 are transformed straight from
    // the input and 8 are left over.
    if (length >= room) {
        memcpy(m_buffer + used, in, room);
        Transform(m_buffer);
        for (pos = room; pos + 64 <= length; pos += 64)
            Transform(in + pos);
        used = 0;
    }
    // What remains is shorter than the free space, so the buffer is never full between calls.
    memcpy(m_buffer + used, in + pos, length - pos);
}

void CMD5::Final()
{
    if (m_bFinal)
        return;
    BYTE bits[8];
    // The length must be saved before padding, because Update counts the padding bytes too.
    EncodeLittleEndian(m_count[0], bits);
    EncodeLittleEndian(m_count[1], bits + 4);

    // 0x80, zeros up to 56 mod 64, then the 64-bit bit count.
    static const BYTE padding[64] = {0x80};
    size_t used = (m_count[0] >> 3) & 0x3F;
    // At least one byte is added, since the 0x80 is mandatory. 3 bytes waiting take 53; 60 take
    // 60, which spills into a second block. The largest case, 56, takes 64, the size of the
    // padding array.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    Update(padding, padLength);
    // These 8 bytes complete the block, so Update transforms it and the state is final afterwards.
    Update(bits, 8);

    for (int i = 0; i < 4; i++)
        EncodeLittleEndian(m_state[i], m_digest + 4 * i);

    memset(m_buffer, 0, sizeof(m_buffer));
    m_count[0] = m_count[1] = 0;
    // Set last, because the Update calls above would otherwise ignore the padding.
    m_bFinal = 1;
}

void CMD5::DecodeBlock(const BYTE block[64], DWORD words[16])
{
    for (int i = 0; i < 16; i++) {
        const BYTE* p = block + 4 * i;
        // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would
        // overflow when shifted by 24.
        words[i] = (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
    }
}

// Mixes one block into m_state without touching m_count, so a block passed in directly is missing
// from the length that Final appends.
void CMD5::Transform(const BYTE block[64])
{
    DWORD a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    DWORD x[16];
    DecodeBlock(block, x);

    // The four variables change roles from step to step, and each step uses the result of the one
    // before, so the lines cannot be reordered. This round takes the words in order.
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // The word number now advances by 5 modulo 16: 1, 6, 11, 0.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Here it advances by 3, starting at 5.
    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Here it advances by 7, starting at 0.
    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The result is added to the old state, not stored over it, which chains each block to those
    // before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    memset(x, 0, sizeof(x));
}

CString CMD5::GetHexDigest() const
{
    if (!m_bFinal)
        return CString();
    static const char hex[] = "0123456789abcdef";
    char text[33];
    for (int i = 0; i < 16; i++) {
        // The high half of the byte comes first: 0x3A gives "3a".
        text[2 * i] = hex[m_digest[i] >> 4];
        text[2 * i + 1] = hex[m_digest[i] & 0x0F];
    }
    text[32] = '\0';
    return CString(text);
}

// An empty text also gives 32 digits, because the padding alone makes up a block.
CString GetMD5Hex(const CString& text)
{
    return CMD5(text).GetHexDigest();
}
