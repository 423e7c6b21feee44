#pragma once
// Comparison of list cells by a column's sort kind. Each text becomes a key
// once; keys of one kind form a strict weak order, so any sort over them is
// well defined. Ties between equal keys are broken by the caller (positions).
//
// Kinds: 0 text (folded to ASCII, case-insensitive); 1/5 integer
// ascending/descending ("," and "." removed); 2/6 date; 3/11 time of day;
// 4 day of the year (month, day; the year ignored); 7/8 trailing number
// ascending/descending, equal numbers by text (case-sensitive, ascending);
// 9/10 "date time" ascending/descending, empty texts last (9) or first (10);
// any other kind puts every text equal.

#include "fw/cstring.h"
#include "fw/platform.h"

const int kListSortKindCount = 12;

struct CListSortKey {
    LONGLONG m_nKey = 0;  // number, date, time or a combined date-time key
    CString m_strText;    // kinds 0, 7 and 8 (kind 0: folded), texts of no column model
};

// The key of one cell text for a sort kind.
CListSortKey MakeListSortKey(int kind, const CString& text);
// -1, 0 or 1 between two keys of the same kind, without a position tie-break.
int CompareListSortKeys(int kind, const CListSortKey& a, const CListSortKey& b);
// Whether equal keys of the kind are ordered by position (1 ascending, -1
// reversed) or stay equal (0).
int GetListTieDirection(int kind);

// The full comparison of two cells at positions posA and posB: the kind's
// order, then the position tie-break when tieByPosition is set.
int CompareListTexts(int kind, const CString& a, const CString& b, int posA, int posB, BOOL tieByPosition);
// A list without columns: the case-insensitive comparison of the raw texts.
int CompareListTextsNoColumns(const CString& a, const CString& b);
