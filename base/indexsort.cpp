#include "base/indexsort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/date.h"
#include "base/syshelpers.h"

namespace {

const int kPartitionThreshold = 100;

SortIndex NewIdentity(int count)
{
    SortIndex order(new (std::nothrow) int[static_cast<size_t>(count)]);
    if (order) {
        for (int i = 0; i < count; ++i) order[i] = i;
    }
    return order;
}

// Two cursors: the lower one moves up while loMoves holds, the upper one
// down while hiMoves holds, stopping where they meet; otherwise the two
// positions are swapped and the scan goes on.
template <class LoMoves, class HiMoves>
int Partition(int* order, int first, int last, int count, LoMoves loMoves, HiMoves hiMoves)
{
    int lo = first;
    int hi = last;
    for (;;) {
        while (lo < hi && loMoves(order[lo])) ++lo;
        while (hi > lo && hiMoves(order[hi])) --hi;
        if (lo >= hi) break;
        std::swap(order[lo], order[hi]);
    }
    return std::min(lo, count - 1);
}

// Orders first .. last as an insertion sort that puts each following
// position in front of the first listed one whose key is not less than its
// own: that is a stable sort of the reversed range.
template <class Less>
void SortRun(int* order, int first, int last, Less less)
{
    std::reverse(order + first, order + last + 1);
    std::stable_sort(order + first, order + last + 1, less);
}

template <class Less>
void SortRuns(int* order, int count, int s1, int s2, int s3, Less less)
{
    if (s2 > 0) SortRun(order, 0, s2, less);
    if (s2 < s1) SortRun(order, s2, s1, less);
    if (s1 < s3) SortRun(order, s1, s3, less);
    if (s3 < count - 1) SortRun(order, s3, count - 1, less);
}

// Numeric variants: pivots at the middle and the quarters of the key range.
template <class Key, class Less>
SortIndex SortNumeric(const Key* keys, int count, Less less)
{
    if (!keys || count < 2) return nullptr;
    SortIndex order = NewIdentity(count);
    if (!order) return nullptr;
    if (count < kPartitionThreshold) {
        SortRun(order.get(), 0, count - 1, less);
        return order;
    }
    auto range = std::minmax_element(keys, keys + count);
    LONGLONG minKey = *range.first;
    LONGLONG r = static_cast<LONGLONG>(*range.second) - minKey;
    const Key a = static_cast<Key>(minKey + r / 2);
    const Key b = static_cast<Key>(minKey + r / 4);
    const Key c = static_cast<Key>(static_cast<LONGLONG>(a) + r / 4);
    auto below = [keys](Key pivot) { return [keys, pivot](int i) { return keys[i] < pivot; }; };
    auto notBelow = [keys](Key pivot) { return [keys, pivot](int i) { return !(keys[i] < pivot); }; };
    int* p = order.get();
    int s1 = Partition(p, 0, count - 1, count, below(a), notBelow(a));
    int s2 = Partition(p, 0, s1, count, below(b), notBelow(b));
    int s3 = Partition(p, s1, count - 1, count, below(c), notBelow(c));
    SortRuns(p, count, s1, s2, s3, less);
    return order;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A text for byte comparison: its first 8 bytes as one big-endian number
// (zeros after its end), so most comparisons of a sort need no second
// memory access, and the text for the rest.
struct PrefixedText {
    unsigned long long prefix;
    const char* text;
};

PrefixedText Prefixed(const char* p)
{
    unsigned long long prefix = 0;
    int i = 0;
    for (; i < 8 && p[i]; ++i) prefix = (prefix << 8) | static_cast<unsigned char>(p[i]);
    if (i > 0) prefix <<= 8 * (8 - i);  // an empty text stays 0
    return {prefix, p};
}

// As strcmp, -1, 0 or 1.
int ComparePrefixed(const PrefixedText& a, const PrefixedText& b)
{
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    // Equal first bytes: a text shorter than 8 ends where the other does.
    if ((a.prefix & 0xFF) == 0) return 0;
    const int result = std::strcmp(a.text + 8, b.text + 8);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

int CompareTextBytes(const CString& a, const CString& b)
{
    int result = std::strcmp(a.GetString(), b.GetString());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

SortIndex GetIntSortIndex(const int* keys, int count)
{
    return SortNumeric(keys, count, [keys](int x, int y) { return keys[x] < keys[y]; });
}

SortIndex GetUIntSortIndex(const DWORD* keys, int count)
{
    return SortNumeric(keys, count, [keys](int x, int y) { return keys[x] < keys[y]; });
}

namespace {

// The texts side by side in packed (each with its terminator) and their
// prefixed forms in keys; false when memory runs out. Each text is read
// once, by its stored length.
template <typename Text>
bool PackTexts(int count, Text text, std::vector<PrefixedText>& keys, std::vector<char>& packed)
{
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += static_cast<size_t>(text(i).GetLength()) + 1;
    try {
        keys.resize(static_cast<size_t>(count));
        packed.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* next = packed.data();
    for (int i = 0; i < count; ++i) {
        const CString& t = text(i);
        const size_t size = static_cast<size_t>(t.GetLength());
        std::memcpy(next, t.GetString(), size);
        next[size] = 0;
        keys[i] = Prefixed(next);
        next += size + 1;
    }
    return true;
}

template <typename Text>
SortIndex SortTexts(int count, Text text);

}  // namespace

SortIndex GetStringSortIndex(const CStringArray& texts)
{
    return SortTexts(static_cast<int>(texts.GetSize()), [&texts](int i) -> const CString& { return texts[i]; });
}

SortIndex GetStringSortIndex(const CString* const* texts, int count)
{
    if (!texts) return nullptr;
    return SortTexts(count, [texts](int i) -> const CString& { return *texts[i]; });
}

namespace {

template <typename Text>
SortIndex SortTexts(int count, Text text)
{
    if (count < 2) return nullptr;
    SortIndex order = NewIdentity(count);
    if (!order) return nullptr;
    // The texts are copied side by side, so the comparisons that read past
    // the prefixes stay within one block of memory.
    std::vector<PrefixedText> keys;
    std::vector<char> packed;
    if (!PackTexts(count, text, keys, packed)) return nullptr;
    const PrefixedText* k = keys.data();
    auto less = [k](int x, int y) { return ComparePrefixed(k[x], k[y]) < 0; };
    if (count < kPartitionThreshold) {
        SortRun(order.get(), 0, count - 1, less);
        return order;
    }
    int digitLed = 0;
    for (int i = 0; i < count; ++i) {
        if (IsDigit(keys[i].text[0])) ++digitLed;
    }
    const bool digits = digitLed > count - digitLed;
    const CString a = digits ? "5" : "N";
    const CString b = digits ? "2" : "G";
    const CString c = digits ? "7" : "T";
    const PrefixedText pa = Prefixed(a.GetString()), pb = Prefixed(b.GetString()), pc = Prefixed(c.GetString());
    auto notAbove = [k](const PrefixedText& pivot) {
        return [k, &pivot](int i) { return ComparePrefixed(k[i], pivot) <= 0; };
    };
    auto notBelow = [k](const PrefixedText& pivot) {
        return [k, &pivot](int i) { return ComparePrefixed(k[i], pivot) >= 0; };
    };
    int* p = order.get();
    int s1 = Partition(p, 0, count - 1, count, notAbove(pa), notBelow(pa));
    int s2 = Partition(p, 0, s1, count, notAbove(pb), notBelow(pb));
    int s3 = Partition(p, s1, count - 1, count, notAbove(pc), notBelow(pc));
    SortRuns(p, count, s1, s2, s3, less);
    return order;
}

}  // namespace

SortIndex GetNumberTextSortIndex(const CStringArray& texts)
{
    const int count = static_cast<int>(texts.GetSize());
    if (count < 2) return nullptr;
    std::vector<int> numbers;
    try {
        numbers.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) numbers[i] = GetTrailingNumber(texts[i]);
    const int* keys = numbers.data();
    // The partitions look at the numbers only; the ranges are ordered by
    // number, then text.
    SortIndex order = SortNumeric(keys, count, [keys, &texts](int x, int y) {
        if (keys[x] != keys[y]) return keys[x] < keys[y];
        return CompareTextBytes(texts[x], texts[y]) < 0;
    });
    return order;
}

SortIndex GetDateSortIndex(const DWORD* keys, int count)
{
    if (!keys || count < 1) return nullptr;
    SortIndex order = NewIdentity(count);
    if (!order) return nullptr;
    auto less = [keys](int x, int y) { return keys[x] < keys[y]; };
    if (count < kPartitionThreshold) {
        SortRun(order.get(), 0, count - 1, less);
        return order;
    }
    int year = 0;
    for (int i = 0; i < count; ++i) {
        if (keys[i] % 100 > 0) {
            year = static_cast<int>(keys[i] / 10000);
            break;
        }
    }
    auto pivotOf = [year](int month) {
        CDate date;
        date.Set(1, month, year);
        return static_cast<DWORD>(date.GetYmd());
    };
    const DWORD a = pivotOf(7), b = pivotOf(4), c = pivotOf(10);
    auto below = [keys](DWORD pivot) { return [keys, pivot](int i) { return keys[i] < pivot; }; };
    auto notBelow = [keys](DWORD pivot) { return [keys, pivot](int i) { return keys[i] >= pivot; }; };
    int* p = order.get();
    int s1 = Partition(p, 0, count - 1, count, below(a), notBelow(a));
    int s2 = Partition(p, 0, s1, count, below(b), notBelow(b));
    int s3 = Partition(p, s1, count - 1, count, below(c), notBelow(c));
    SortRuns(p, count, s1, s2, s3, less);
    return order;
}
