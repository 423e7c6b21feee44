#pragma once
// Person names: a contact's name is one text, split into first and last name
// by a few rules that know the name particles of the program language, and
// composed again in one of four orders. First names are looked up in the
// lists "w.csv" (female) and "m.csv" (male) of the program folder, one name
// per line, loaded on first use.

#include "fw/cstring.h"

enum PersonNameOrder {
    nameOrderFirst = 0,      // first name only
    nameOrderLast = 1,       // last name only
    nameOrderFirstLast = 2,  // "first last"
    nameOrderLastFirst = 3,  // "last, first"
};

// With a comma: last name before it, first name after it. Otherwise the last
// word is the last name, from a name particle of the program language on
// ("von" German; "van", "de" Dutch and French) when one stands before it.
void SplitPersonName(const CString& fullName, CString& firstName, CString& lastName);
// The parts trimmed and composed by order; other orders return fullName.
CString FormatPersonName(const CString& fullName, int order);

// 2 female, 1 male, 0 in neither or both lists; case does not matter.
int GetGenderFromFirstName(const CString& firstName);
// Forgets the loaded lists. Only for tests.
void ResetFirstNameListsForTest();
