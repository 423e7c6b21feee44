#pragma once
// Column sort engine of the owner-data list: orders the rows of one column
// by its texts. Every function empties the output and fills it with each
// row position exactly once, in display order; when no order can be built
// it holds 0 .. n - 1. Dates that span several years are ordered one year
// after another on the calling thread.
//
// Sort kinds: 1/5 integer ascending/descending, 2/6 date, 3/11 time of day,
// 4 day of the year (ascending only), 7/8 trailing number then text, any
// other kind text (ascending only).

#include "fw/array.h"
#include "fw/platform.h"

// Keys are atoi of the text after removing all but digits and "-"
// ("1.234,50" reads 123450).
int SortIntColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output);
// Keys from CDate::Parse; a text that does not parse takes the row above's
// date. Returns 0 (output 0 .. n - 1) when the year buckets cannot be
// allocated, else 1.
int SortDateColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output);
// Keys hour * 100 + minute from CTimeOfDay::Parse, no time as 00:00; a text
// that does not parse takes the row above's time.
int SortTimeColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output);
// Month, day, then year (birthday order); an empty date first.
int SortDayOfYearColumn(const CStringArray& texts, CDWordArray& output);
int SortNumberTextColumn(const CStringArray& texts, BOOL ascending, CDWordArray& output);
// By the texts lower-cased and folded to ASCII; stable.
int SortTextColumn(const CStringArray& texts, CDWordArray& output);

// Dispatch by sort kind.
int SortColumnByKind(const CStringArray& texts, int kind, CDWordArray& output);

// Row-key mode: the same keys (time: hour * 60 + minute, -1 for no time),
// ordered by a stable sort by key, equal keys by row key (0 for rows beyond
// rowKeys), reversed for a descending kind.
int SortColumnByKindKeyed(const CStringArray& texts, int kind, const ULONGLONG* rowKeys, int rowKeyCount,
                          CDWordArray& output);
