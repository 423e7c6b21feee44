/*
 * Checks the MD5 class against published digests and against itself. A text can be hashed in one
 * go or fed through Update in pieces and closed with Final, and both ways must agree wherever the
 * pieces fall relative to the 64-byte blocks. A digest can be read only after Final.
 */
#include "base/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct DigestCase {
    std::string text;
    const char* hex;
};

// Expected digests from RFC 1321 appendix A.5 and md5sum.
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // Padding that fits into the last block, fills it, or spills into a new one.
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(127, 'a'), "020406e1d05cdc2aa287641f7ae2cc39"},
    {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
    // Bytes above 127 are hashed as they are (Windows-1252 "M\xFCller").
    {"M\xFCller", "52295df07df43961283f2f6dbf08d62c"},
};

// Passing the length keeps zero bytes, at which a plain C string would end.
CString ToCString(const std::string& text)
{
    return CString(text.data(), (int)text.size());
}

TEST(MD5, DigestsOfKnownTexts)
{
    for (const DigestCase& c : kDigests)
        EXPECT_STREQ(c.hex, GetMD5Hex(ToCString(c.text)).GetString()) << c.text.size() << " bytes";
}

TEST(MD5, IncrementalUpdatesGiveTheSameDigest)
{
    std::string text;
    // The cast wraps at 256, and as 7 is odd, the first 256 steps produce every byte value once,
    // zero included.
    for (int i = 0; i < 300; i++)
        text += (char)(i * 7);
    // The constructor that takes a text finalises by itself, so no Final is needed here.
    CString expected = CMD5(ToCString(text)).GetHexDigest();

    // Chunks that end inside, exactly at and across the 64-byte blocks.
    for (size_t chunk : {1, 3, 55, 63, 64, 65, 200}) {
        CMD5 md5;
        // The last piece may be shorter: chunk 200 hashes 200 and then 100 bytes.
        for (size_t pos = 0; pos < text.size(); pos += chunk)
            md5.Update(text.data() + pos, std::min(chunk, text.size() - pos));
        md5.Final();
        EXPECT_STREQ(expected.GetString(), md5.GetHexDigest().GetString()) << "chunk " << chunk;
    }
}

TEST(MD5, HexDigestOnlyOnceFinalised)
{
    CMD5 md5;
    md5.Update("abc", 3);
    EXPECT_TRUE(md5.GetHexDigest().IsEmpty());
    md5.Final();
    // A second Final must change nothing; padding again would alter the digest.
    md5.Final();
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", md5.GetHexDigest().GetString());
}

TEST(MD5, DecodeBlockReadsLittleEndianWords)
{
    BYTE block[64];
    for (int i = 0; i < 64; i++)
        block[i] = (BYTE)i;
    DWORD words[16];
    CMD5::DecodeBlock(block, words);
    // Bytes 0, 1, 2, 3 give 0x03020100, the first byte being the lowest.
    EXPECT_EQ(0x03020100u, words[0]);
    EXPECT_EQ(0x3F3E3D3Cu, words[15]);
}

}  // namespace
