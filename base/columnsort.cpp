/*
 * Turns the texts of a column into an order of row positions. StartOutput first writes the
 * identity order, then each sorter derives one key per row, sorts the keys and overwrites the
 * output at the very end, so a sorter that gives up early leaves the identity in place.
 * SortColumnByKind and SortColumnByKindKeyed share the kind numbers and most key functions; the
 * keyed one sorts through SortKeyed, which settles equal keys by row key.
 */
#include "base/columnsort.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/arrays.h"
#include "base/date.h"
#include "base/indexsort.h"
#include "base/numparse.h"
#include "base/syshelpers.h"
#include "base/textconv.h"
#include "base/timestamp.h"
#include "base/uniarray.h"

namespace {

int Count(const CStringArray& texts) { return static_cast<int>(texts.GetSize()); }

// Output 0 .. n - 1; true when there is something to order.
bool StartOutput(const CStringArray& texts, CDWordArray& output)
{
    const int n = Count(texts);
    output.SetSize(n);
    for (int i = 0; i < n; ++i) output[i] = static_cast<DWORD>(i);
    // A single row or none is already in order, so the sorters return at once.
    return n > 1;
}

// A null order leaves the output as StartOutput filled it. Descending reads the ascending order
// backwards, so equal keys are reversed too: order 2, 0, 1 comes out as 1, 0, 2.
void ApplyOrder(const int* order, int n, BOOL ascending, CDWordArray& output)
{
    if (!order) return;
    for (int i = 0; i < n; ++i) output[i] = static_cast<DWORD>(order[ascending ? i : n - 1 - i]);
}

// A "-" is kept wherever it stands, and the number ends at one that follows digits: "10-20" reads
// 10.
int IntKey(const CString& text)
{
    CString digits;
    for (const char* p = text; *p; ++p) {
        if ((*p >= '0' && *p <= '9') || *p == '-') digits.AppendChar(*p);
    }
    return ParseIntPrefix(digits);
}

// Works on a copy, so the caller's texts keep their case and accents.
CString TextKey(const CString& text)
{
    CString key = text;
    key.MakeLower();
    TransliterateToAscii(key);
    return key;
}

// Packs month, day and year into one number, so a plain int compare orders by them in turn: 24
// December 1985 gives 1200000 + 24000 + 185 = 1224185.
int DayOfYearKey(const CDate& date)
{
    // The year has the last three digits to itself. Clamping to 1800-2799 keeps it from spilling
    // into the day; 1750 sorts like 1800.
    int y = date.m_nYear - 1800;
    if (y > 999) y = 999;
    if (y < 0) y = 0;
    // Computed in 64 bits so that an odd month or day cannot overflow before the clamp to a
    // non-negative int.
    LONGLONG key = static_cast<LONGLONG>(date.m_nMonth) * 100000 + date.GetDay() * 1000LL + y;
    return key < 0 ? 0 : static_cast<int>(std::min<LONGLONG>(key, 0x7FFFFFFF));
}

// Keys of the rows, each parse starting from the previous row's value.
template <class Value, class Key>
bool ChainedKeys(const CStringArray& texts, std::vector<Key>& keys, Key (*keyOf)(const Value&))
{
    try {
        keys.resize(static_cast<size_t>(Count(texts)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // One object serves all rows on purpose: a text that does not parse leaves the previous value,
    // and with it the previous key. Declared inside the loop, it would give such rows a default
    // key instead. An unparsable first row gets the key of a fresh value.
    Value value;
    for (int i = 0; i < Count(texts); ++i) {
        value.Parse(texts[i]);
        keys[static_cast<size_t>(i)] = keyOf(value);
    }
    return true;
}

// 14:30 becomes 1430. A negative result is raised to 0 and so ties with midnight.
int TimeKey(const CTimeOfDay& time)
{
    int key = time.m_nHour * 100 + time.m_nMinute;
    return key < 0 ? 0 : key;
}
// 14:30 becomes 870. Unlike in TimeKey, a row without a time sorts ahead of midnight, which is 0.
int TimeKeyKeyed(const CTimeOfDay& time) { return time.HasTime() ? time.m_nHour * 60 + time.m_nMinute : -1; }
DWORD DateKey(const CDate& date) { return static_cast<DWORD>(date.GetYmd()); }
int DayKey(const CDate& date) { return DayOfYearKey(date); }

// The rows of one year. Both arrays are filled in step, keys[i] belonging to rows[i]; SortBucket
// reorders only rows, so the pairing no longer holds afterwards.
struct DateSortBucket {
    CDateArray keys;
    CDWordArray rows;
};

void SortBucket(DateSortBucket& bucket)
{
    if (bucket.keys.GetSize() < 2) return;
    SortIndex order = bucket.keys.GetSortIndex();
    // Without an order the bucket keeps its rows in column order.
    if (!order) return;
    CDWordArray rows;
    // The order refers to positions before sorting, so the rows are read from a copy while the
    // originals are overwritten.
    rows.Copy(bucket.rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) bucket.rows[i] = rows[order[i]];
}

}  // namespace

// Returns 1 also when memory ran out and the output is still the identity, so the result does not
// tell whether the rows were sorted.
int SortIntColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    std::vector<int> keys;
    try {
        keys.resize(static_cast<size_t>(Count(texts)));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int i = 0; i < Count(texts); ++i) keys[static_cast<size_t>(i)] = IntKey(texts[i]);
    SortIndex order = GetIntSortIndex(keys.data(), Count(texts));
    ApplyOrder(order.get(), Count(texts), ascending, output);
    return 1;
}

int SortTimeColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    std::vector<int> keys;
    if (!ChainedKeys<CTimeOfDay, int>(texts, keys, TimeKey)) return 1;
    SortIndex order = GetIntSortIndex(keys.data(), Count(texts));
    ApplyOrder(order.get(), Count(texts), ascending, output);
    return 1;
}

int SortDayOfYearColumn(const CStringArray& texts, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    std::vector<int> keys;
    if (!ChainedKeys<CDate, int>(texts, keys, DayKey)) return 1;
    SortIndex order = GetIntSortIndex(keys.data(), Count(texts));
    ApplyOrder(order.get(), Count(texts), TRUE, output);
    return 1;
}

int SortNumberTextColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    SortIndex order = GetNumberTextSortIndex(texts);
    ApplyOrder(order.get(), Count(texts), ascending, output);
    return 1;
}

int SortTextColumn(const CStringArray& texts, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    Uni::StringArray keys;
    for (int i = 0; i < Count(texts); ++i) {
        // A skipped key would shift every later row against its position, so a failed Add ends the
        // sort with the identity order.
        if (keys.Add(TextKey(texts[i])) < 0) return 1;
    }
    std::vector<int> order;
    try {
        keys.GetSortIndex(order);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    ApplyOrder(order.data(), Count(texts), TRUE, output);
    return 1;
}

int SortDateColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output)
{
    if (!StartOutput(texts, output)) return 1;
    const int n = Count(texts);
    CDateArray keys;
    std::vector<int> years;
    try {
        keys.SetSize(n);
        years.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    // 0 means that no dated row has been seen yet.
    int firstYear = 0, lastYear = 0;
    CDate date;
    for (int i = 0; i < n; ++i) {
        date.Parse(texts[i]);
        keys[i] = static_cast<DWORD>(date.GetYmd());
        years[static_cast<size_t>(i)] = date.m_nYear;
        // Rows without a day keep their key but do not widen the span of years; they are placed by
        // the clamp below.
        if (date.m_nDay > 0) {
            if (firstYear == 0 || date.m_nYear < firstYear) firstYear = date.m_nYear;
            if (lastYear == 0 || date.m_nYear > lastYear) lastYear = date.m_nYear;
        }
    }

    // With no dated row, or all of them in one year, the single sort at the end does the work.
    if (firstYear > 0 && lastYear > 0 && firstYear != lastYear) {
        // One bucket per year of the span, empty years included, each
        // ordered on its own; the years need no comparing across buckets.
        std::vector<DateSortBucket> buckets;
        try {
            buckets.resize(static_cast<size_t>(lastYear - firstYear + 1));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        const int last = static_cast<int>(buckets.size()) - 1;
        for (int i = 0; i < n; ++i) {
            // With a span of 2019-2021 there are three buckets: 2020 goes to index 1, while a row
            // with year 0 would give -2019 and is clamped to 0. Its own key then places it within
            // that bucket.
            int index = std::clamp(years[static_cast<size_t>(i)] - firstYear, 0, last);
            buckets[static_cast<size_t>(index)].keys.Add(keys[i]);
            buckets[static_cast<size_t>(index)].rows.Add(static_cast<DWORD>(i));
        }
        for (DateSortBucket& bucket : buckets) SortBucket(bucket);
        INT_PTR out = 0;
        if (ascending) {
            for (const DateSortBucket& bucket : buckets) {
                for (INT_PTR k = 0; k < bucket.rows.GetSize(); ++k) output[out++] = bucket.rows[k];
            }
        } else {
            // Walks both the buckets and the rows in them backwards, which gives the exact mirror
            // of the ascending order, equal dates included.
            for (auto it = buckets.rbegin(); it != buckets.rend(); ++it) {
                for (INT_PTR k = it->rows.GetSize() - 1; k >= 0; --k) output[out++] = it->rows[k];
            }
        }
        return 1;
    }

    SortIndex order = keys.GetSortIndex();
    ApplyOrder(order.get(), n, ascending, output);
    return 1;
}

int SortColumnByKind(const CStringArray& texts, int kind, CDWordArray& output)
{
    // The descending partner is not at a fixed distance: 1/5 and 2/6 are four apart, but 3 pairs
    // with 11 because 7 is taken. Unknown kinds fall through to text.
    switch (kind) {
    case 1: return SortIntColumn(texts, TRUE, output);
    case 5: return SortIntColumn(texts, FALSE, output);
    case 2: return SortDateColumn(texts, TRUE, output);
    case 6: return SortDateColumn(texts, FALSE, output);
    case 3: return SortTimeColumn(texts, TRUE, output);
    case 11: return SortTimeColumn(texts, FALSE, output);
    case 4: return SortDayOfYearColumn(texts, output);
    case 7: return SortNumberTextColumn(texts, TRUE, output);
    case 8: return SortNumberTextColumn(texts, FALSE, output);
    default: return SortTextColumn(texts, output);
    }
}

namespace {

// Key, row key and row position move together, so a comparison needs no lookup in other arrays.
template <class Key>
struct FastSortItem {
    Key key{};
    ULONGLONG rowKey = 0;
    int row = -1;
};

// Expects output to hold keys.size() entries already, as StartOutput leaves it, because it only
// assigns by index.
template <class Key, class Less>
int SortKeyed(const std::vector<Key>& keys, const ULONGLONG* rowKeys, int rowKeyCount, BOOL ascending,
              Less less, CDWordArray& output)
{
    const int n = static_cast<int>(keys.size());
    std::vector<FastSortItem<Key>> items;
    try {
        items.resize(keys.size());
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        items[static_cast<size_t>(i)].key = keys[static_cast<size_t>(i)];
        // Rows without a row key get 0 and so come before equal keys whose row key is higher, or
        // after them when descending.
        items[static_cast<size_t>(i)].rowKey = rowKeys && i < rowKeyCount ? rowKeys[i] : 0;
        items[static_cast<size_t>(i)].row = i;
    }
    std::stable_sort(items.begin(), items.end(), [&less](const FastSortItem<Key>& a, const FastSortItem<Key>& b) {
        // If neither key is less than the other they are equal, and the row key decides. If that
        // ties too, the stable sort keeps column order.
        if (less(a.key, b.key)) return true;
        if (less(b.key, a.key)) return false;
        return a.rowKey < b.rowKey;
    });
    // Descending reverses the finished order, so row keys and column order within equal keys are
    // reversed as well.
    for (int i = 0; i < n; ++i) output[i] = static_cast<DWORD>(items[static_cast<size_t>(ascending ? i : n - 1 - i)].row);
    return 1;
}

}  // namespace

int SortColumnByKindKeyed(const CStringArray& texts, int kind, const ULONGLONG* rowKeys, int rowKeyCount,
                          CDWordArray& output)
{
    // Done before the first key is built, so an allocation that fails later still leaves every row
    // listed once.
    if (!StartOutput(texts, output)) return 1;
    const int n = Count(texts);
    auto lessInt = [](int a, int b) { return a < b; };
    try {
        switch (kind) {
        case 1:
        case 5: {
            std::vector<int> keys(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = IntKey(texts[i]);
            return SortKeyed(keys, rowKeys, rowKeyCount, kind == 1, lessInt, output);
        }
        case 2:
        case 6: {
            std::vector<DWORD> keys;
            // The dates are sorted in one go here, without the year buckets of SortDateColumn.
            if (!ChainedKeys<CDate, DWORD>(texts, keys, DateKey)) return 1;
            return SortKeyed(
                keys, rowKeys, rowKeyCount, kind == 2, [](DWORD a, DWORD b) { return a < b; }, output);
        }
        case 3:
        case 11: {
            std::vector<int> keys;
            if (!ChainedKeys<CTimeOfDay, int>(texts, keys, TimeKeyKeyed)) return 1;
            return SortKeyed(keys, rowKeys, rowKeyCount, kind == 3, lessInt, output);
        }
        case 4: {
            std::vector<int> keys;
            if (!ChainedKeys<CDate, int>(texts, keys, DayKey)) return 1;
            return SortKeyed(keys, rowKeys, rowKeyCount, TRUE, lessInt, output);
        }
        case 7:
        case 8: {
            std::vector<int> keys(static_cast<size_t>(n));
            // Only the number is compared: texts with the same trailing number are ordered by row
            // key, whatever the rest of them says.
            for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = GetTrailingNumber(texts[i]);
            return SortKeyed(keys, rowKeys, rowKeyCount, kind == 7, lessInt, output);
        }
        default: {
            std::vector<CString> keys(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = TextKey(texts[i]);
            return SortKeyed(
                keys, rowKeys, rowKeyCount, TRUE,
                [](const CString& a, const CString& b) { return CompareTextBytes(a, b) < 0; }, output);
        }
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
}
