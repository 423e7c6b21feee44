#pragma once
// Index sorts: each returns a new array of the positions 0 .. n - 1 in
// ascending key order and leaves the keys untouched. The caller owns the
// array. None is returned for fewer than 2 keys or when memory runs out
// (callers then keep their old order).
//
// The method: for 100 keys or more, three pivots from the data split the
// positions into four ranges (two-cursor partitions), and each range is then
// ordered on its own. The order of equal keys is part of the result and
// stays as it always was: within one range, equal keys come out in reverse
// order of their positions at that time, so the sort is not stable (99 or
// 150 equal keys come out as n - 1, ..., 0).
// Texts compare as unsigned bytes (upper case before lower case).

#include <memory>

#include "fw/array.h"
#include "fw/platform.h"

typedef std::unique_ptr<int[]> SortIndex;

SortIndex GetIntSortIndex(const int* keys, int count);
SortIndex GetUIntSortIndex(const DWORD* keys, int count);
SortIndex GetStringSortIndex(const CStringArray& texts);
// As above, over count texts that texts points to.
SortIndex GetStringSortIndex(const CString* const* texts, int count);
// By the trailing number of each text (GetTrailingNumber), equal numbers by
// text.
SortIndex GetNumberTextSortIndex(const CStringArray& texts);

// The date variant over yyyymmdd numbers: pivots 1 July, 1 April and
// 1 October of the year of the first set date. Unlike the others it gives
// [0] for one element (none for none).
SortIndex GetDateSortIndex(const DWORD* ymdKeys, int count);

// Byte comparison of two texts, -1, 0 or 1.
int CompareTextBytes(const CString& a, const CString& b);
