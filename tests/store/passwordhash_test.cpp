/*
 * Checks the hashing and secret-storing code against fixed digests and by round trips. Raw digests
 * are turned into hex and compared with known vectors for SHA-256, both HMACs and PBKDF2. The
 * password tests then make a stored form, check it with right and wrong passwords, and cut it up
 * to build damaged ones. The last tests cover the byte comparison, the random bytes, and protected
 * text, which must come back unchanged or fail with an empty result. Each test works on its own
 * locals, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/passwordhash.h"
#include "store/secret.h"

namespace {

// The expected digests are written in lower case, so the comparisons also rely on ToHex giving
// lower-case digits.
std::string Hex(const BYTE* bytes, size_t n) { return std::string(ToHex(bytes, n)); }

std::string Sha256Hex(const std::string& text)
{
    BYTE digest[32];
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile
    // in a function returning a string.
    EXPECT_TRUE(Sha256(text.data(), text.size(), digest));
    return Hex(digest, 32);
}

// FIPS 180-4 examples; the split updates cross block boundaries.
TEST(Sha256Test, StandardVectors)
{
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Sha256Hex(""));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Sha256Hex("abc"));
    EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
              Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    CSha256 sha;
    // The message is one million 'a': 1000 * 999 = 999000, then 1 and 999 single bytes. As 999 =
    // 15 * 64 + 39, successive chunks start at different places in the 64-byte block, and the
    // single bytes fill blocks one step at a time.
    const std::string chunk(999, 'a');
    for (int i = 0; i < 1000; ++i) sha.Update(chunk.data(), chunk.size());
    sha.Update("a", 1);
    for (int i = 0; i < 1000 - 1; ++i) sha.Update("a", 1);
    BYTE digest[32];
    ASSERT_TRUE(sha.Final(digest));
    EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", Hex(digest, 32));
    // The object then hashes a new message.
    ASSERT_TRUE(sha.Update("abc", 3));
    // Anything left over from the long message, buffered bytes or the length count, would change
    // this digest.
    ASSERT_TRUE(sha.Final(digest));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Hex(digest, 32));
}

// RFC 4231 test cases 1, 2 and 6 (key longer than a block).
TEST(Sha256Test, HmacVectors)
{
    // HMAC pads a key of up to 64 bytes with zeros and hashes a longer one first, so the 20 and 4
    // byte keys take one path and the 131 byte key the other.
    struct Case {
        std::string key, data, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        BYTE mac[32];
        ASSERT_TRUE(HmacSha256(c.key.data(), c.key.size(), c.data.data(), c.data.size(), mac));
        EXPECT_EQ(c.mac, Hex(mac, 32)) << c.data;
    }
}

// RFC 2202 test cases 1, 2 and 6 (key longer than a block), and an empty key.
TEST(HmacMd5Test, StandardVectors)
{
    // The 80 byte key is past MD5's 64-byte block and is replaced by its digest; the empty key
    // becomes a block of zeros, and empty data still gives a full MAC.
    struct Case {
        std::string key, data, mac;
    } cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {"", "", "74e6f7298a9c2d168935f58c001bad88"},
    };
    for (const Case& c : cases) {
        BYTE mac[kMd5DigestSize];
        ASSERT_TRUE(HmacMd5(c.key.data(), c.key.size(), c.data.data(), c.data.size(), mac));
        EXPECT_EQ(c.mac, Hex(mac, kMd5DigestSize)) << c.data;
    }
}

// RFC 7914 section 11.
TEST(Sha256Test, Pbkdf2Vectors)
{
    // 64 bytes are two SHA-256 outputs, so the second half checks that the block index goes into
    // the derivation.
    BYTE key[64];
    ASSERT_TRUE(Pbkdf2HmacSha256("passwd", 6, "salt", 4, 1, key, sizeof key));
    EXPECT_EQ("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783",
              Hex(key, 64));
    ASSERT_TRUE(Pbkdf2HmacSha256("Password", 8, "NaCl", 4, 80000, key, sizeof key));
    EXPECT_EQ("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d",
              Hex(key, 64));
}

TEST(PasswordHashTest, StoredFormChecksOnlyItsPassword)
{
    const CString a = MakePasswordHash("geheim", kMinIterations);
    const CString b = MakePasswordHash("geheim", kMinIterations);
    ASSERT_EQ(0, a.Find("pbkdf2-sha256$1000$"));
    // The prefix with its count is 19 characters, the salt 32 hex digits (16 bytes), then a '$'
    // and 64 hex digits (32 bytes): 116 in all.
    EXPECT_EQ(19 + 32 + 1 + 64, a.GetLength());
    EXPECT_NE(std::string(a), std::string(b));  // a fresh salt each time
    EXPECT_TRUE(CheckPasswordHash("geheim", a));
    EXPECT_TRUE(CheckPasswordHash("geheim", b));
    // Case and a trailing space count: the password is neither folded nor trimmed before hashing.
    EXPECT_FALSE(CheckPasswordHash("Geheim", a));
    EXPECT_FALSE(CheckPasswordHash("geheim ", a));
    EXPECT_FALSE(CheckPasswordHash("", a));
}

// Stored forms written by an earlier hash implementation stay readable.
TEST(PasswordHashTest, FormsStoredEarlierStillCheck)
{
    // The salt is part of each form, so the check can be repeated with fixed text. The last
    // password is split into two literals because the 'e' would otherwise be read as another digit
    // of the \xdf escape.
    const struct {
        const char* password;
        const char* stored;
    } cases[] = {
        {"geheim", "pbkdf2-sha256$1000$1b01ff65de6e01476938276dc5566f16$8f56ef90f57d2fcf41938f13e48187f4ae3be318b789cd679bed3d0d9bf4cc05"},
        {"", "pbkdf2-sha256$1000$a21a194dd5b48619a9b1d35a8f09cdd2$d50f5fe0204b6ffe55b1e20bb7e37419f76006e4d9790bd95c3b4024370695a0"},
        {"Stra\xdf"
         "e 12!",
         "pbkdf2-sha256$1000$13649f839a301d9452a491b9c8eaf70f$1b5c4886f15f179e5b23c3f1d88e7fc88f23d34a7ba2794cee1a2560b450c5fc"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(CheckPasswordHash(c.password, c.stored)) << c.stored;
        // One more character must fail, also for the empty password, which becomes "x" here.
        EXPECT_FALSE(CheckPasswordHash(CString(c.password) + "x", c.stored)) << c.stored;
    }
}

TEST(PasswordHashTest, BrokenStoredFormsNeverMatch)
{
    const CString good = MakePasswordHash("x", kMinIterations);
    // The hash is whatever follows the last '$'. The salt below is cut by position instead, which
    // holds only while the iteration count has four digits.
    const CString hash = good.Mid(good.ReverseFind('$') + 1);
    const CString salt = good.Mid(19, 32);
    // The forms keep the real salt or hash where they can, so a lax parser could still match. With
    // "00" appended, for example, the first 32 bytes of the hash are right and only the length is
    // wrong.
    const std::string forms[] = {
        "",
        "x",
        "pbkdf2-sha256$",
        "pbkdf2-sha256$1000$" + std::string(salt),
        "pbkdf2-sha256$999$" + std::string(salt) + "$" + std::string(hash),
        "pbkdf2-sha256$99999999$" + std::string(salt) + "$" + std::string(hash),
        "pbkdf2-sha256$-1000$" + std::string(salt) + "$" + std::string(hash),
        "pbkdf2-sha256$1e4$" + std::string(salt) + "$" + std::string(hash),
        "pbkdf2-sha256$1000$" + std::string(salt) + "$" + std::string(hash).substr(1),
        "pbkdf2-sha256$1000$" + std::string(salt) + "$" + std::string(hash) + "00",
        "pbkdf2-sha256$1000$0102$" + std::string(hash),
        "pbkdf2-sha256$1000$" + std::string(salt) + "$" + std::string(hash).substr(0, 62) + "zz",
        "pbkdf2-sha256$1000$$" + std::string(hash),
    };
    for (const std::string& form : forms) EXPECT_FALSE(CheckPasswordHash("x", form.c_str())) << form;
    // The undamaged form still matches, so the failures above come from the damage and not from a
    // wrong password.
    EXPECT_TRUE(CheckPasswordHash("x", good));
}

TEST(PasswordHashTest, ConstantTimeEqualComparesEveryByte)
{
    EXPECT_TRUE(ConstantTimeEqual("abcd", "abcd", 4));
    EXPECT_FALSE(ConstantTimeEqual("abcd", "abce", 4));
    EXPECT_FALSE(ConstantTimeEqual("xbcd", "abcd", 4));
    // With length 0 no byte is looked at, so differing buffers count as equal; callers have to
    // compare lengths themselves.
    EXPECT_TRUE(ConstantTimeEqual("a", "b", 0));
}

TEST(SecretTest, RandomBytesVary)
{
    // Both buffers start out equal, so a call that reports success without filling them fails the
    // comparison below.
    BYTE a[16] = {0};
    BYTE b[16] = {0};
    ASSERT_TRUE(GetRandomBytes(a, sizeof a));
    ASSERT_TRUE(GetRandomBytes(b, sizeof b));
    EXPECT_NE(Hex(a, 16), Hex(b, 16));
}

TEST(SecretTest, ProtectedTextComesBack)
{
    CString stored;
    ASSERT_TRUE(ProtectSecret("0123456789abcdef0123456789abcdef", stored));
    EXPECT_TRUE(IsProtectedSecret(stored));
    CString plain;
    ASSERT_TRUE(UnprotectSecret(stored, plain));
    EXPECT_EQ("0123456789abcdef0123456789abcdef", std::string(plain));

    const char* broken[] = {"", "0123", "dpapi$zz", "dpapi$0", "unprotected-test$0", "unprotected-test$6100"};
    for (const char* text : broken) {
        // Set before each call so that the empty result shows the failing call cleared it, and no
        // earlier plain text stays with the caller.
        plain = "x";
        EXPECT_FALSE(UnprotectSecret(text, plain)) << text;
        EXPECT_EQ("", std::string(plain));
    }
}

}  // namespace
