#pragma once
// Text rules of the kit's combo boxes, apart from any window (portable).
//
// Item texts of a bitmap combo carry a little mark-up: "<n>" and "<gray>"
// anywhere, then at the start, in this order, "<tab>", "<b>" and "<line>".

#include "fw/array.h"
#include "fw/cstring.h"

// Buckets of the auto-completing combo's duplicate search.
const int kAutoComboBucketCount = 37;

// Bucket of a text by its first character: a digit its value, an upper-case
// letter 'Z' - ch, a lower-case one 'z' - ch (so both cases of a letter
// meet), anything else (an empty text too) 36.
int AutoComboBucket(const CString& text);

struct ComboItemMarkup {
    CString m_Text;        // what is drawn
    bool m_bGray = false;  // "<gray>" anywhere
    bool m_bTab = false;   // "<tab>" at the start: indented
    bool m_bBold = false;  // "<b>" at the start, after "<tab>"
    bool m_bLine = false;  // "<line>" at the start, after "<b>": a separator
};

ComboItemMarkup ParseComboItemMarkup(const CString& text);

// The text a letter key is matched against: "<b>", "<tab>" and "<n>"
// removed everywhere.
CString ComboSearchText(const CString& text);

// The item a letter key selects: searched from the item after current (after
// item 0 when current is negative) to the end, then from the first item up
// to before current; the first whose search text starts with the letter in
// either case. -1 when none does or the key is no letter A-Z.
int FindComboLetterItem(const CStringArray& texts, int current, char letter);
