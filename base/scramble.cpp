/*
 * Turns a text into characters of a fixed alphabet and back. The bytes are written as hexadecimal
 * values, shifted by a running offset that starts at the seed and moves with the plain bytes; the
 * digits are then shifted by their position. The reverse path recovers the digits, reads the seed
 * from the first two and follows the same offsets, so a change on one side must be matched on the
 * other.
 */
#include "base/scramble.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "base/numparse.h"

namespace {

// Fixed for all time: changing a character makes every stored scrambled
// text unreadable.
const char kAlphabet[] = "K7qX2mRz9BvT4nLc8WpF3hJd6YsG5tNkQ1aE";
const int kAlphabetSize = 36;
static_assert(sizeof kAlphabet - 1 == kAlphabetSize, "36 characters");

int RandomSeed()
{
    static std::mutex mutex;
    static std::minstd_rand generator(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device()()));
    // Guards the shared generator.
    std::lock_guard<std::mutex> lock(mutex);
    if (generator() % 49 == 0) return 1;
    return static_cast<int>(generator() % 49);
}

// The offset after a byte: up to 6 it only grows; from 6 on it shrinks
// after A, E, a, e and grows after any other byte.
int NextOffset(int offset, unsigned char byte)
{
    // Both directions call this with the plain byte, so their offsets stay in step.
    if (offset < 6) return offset + 1;
    if (byte == 'A' || byte == 'E' || byte == 'a' || byte == 'e') return offset - 1;
    return offset + 1;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// strtol base 16 of two characters: the leading hexadecimal digits.
int ReadHexPair(char a, char b)
{
    auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (!isHex(a)) return 0;
    if (!isHex(b)) return DigitValue(a);
    return DigitValue(a) * 16 + DigitValue(b);
}

}  // namespace

const char* GetScrambleAlphabet() { return kAlphabet; }

CString ScrambleString(const CString& text, int seed)
{
    if (seed <= 0 || seed > 48) seed = RandomSeed();
    CString plain;
    plain.Format("%02d", seed);
    int offset = seed;
    for (const char* p = text; *p; ++p) {
        unsigned char byte = static_cast<unsigned char>(*p);
        int sum = offset + byte;
        // The wrap skips 0: offset 10 and byte 250 sum to 260 and give 5, while byte 255 gives 10.
        int value = sum < 256 ? sum : ((sum - 256) % 255) + 1;
        plain.AppendFormat("%02x", value);
        offset = NextOffset(offset, byte);
    }
    CString result;
    result.Preallocate(plain.GetLength());
    for (int i = 0; i < plain.GetLength(); ++i) {
        // Digit 5 at position 35 takes index 40 % 36 = 4.
        result.AppendChar(kAlphabet[(DigitValue(plain[i]) + i) % kAlphabetSize]);
    }
    return result;
}

CString UnscrambleString(const CString& text)
{
    CString plain;
    plain.Preallocate(text.GetLength() + 1);
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        // strchr would find the terminator for a NUL, which is no alphabet character.
        const char* found = c ? std::strchr(kAlphabet, c) : nullptr;
        if (found) {
            int k = static_cast<int>(found - kAlphabet);
            // k - i can be negative, and % keeps the sign: 4 - 35 = -31 becomes 5.
            int digit = ((k - i) % kAlphabetSize + kAlphabetSize) % kAlphabetSize;
            if (digit < 10) {
                c = static_cast<char>('0' + digit);
            } else if (digit < 16) {
                c = static_cast<char>('a' + digit - 10);
            }
        }
        plain.AppendChar(c);
    }
    // An odd digit count is padded so that the last pair is complete.
    if (plain.GetLength() % 2) plain.AppendChar('0');
    int offset = ParseIntPrefix(plain.Left(2));
    CString result;
    for (int i = 2; i + 1 < plain.GetLength(); i += 2) {
        int f = ReadHexPair(plain[i], plain[i + 1]) - offset;
        // Undoes the wrap: 5 - 10 = -5 gives 254 - 4 = 250.
        int byte = f >= 0 ? f : 254 - ((-static_cast<LONGLONG>(f) - 1) % 255);
        // Byte 255 and byte 0 share one value; a text never holds byte 0.
        if ((byte & 0xFF) == 0) byte = 255;
        result.AppendChar(static_cast<char>(byte));
        offset = NextOffset(offset, static_cast<unsigned char>(byte));
    }
    return result;
}
