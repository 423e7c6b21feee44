#pragma once
// The checks and guesses of the contact editor's pages, kept apart from the
// windows so that they run and are tested without a screen: the next free
// contact number, the number and duplicate checks when the "Adresse" page
// is left, the birth-year question, the salutation guess from the first
// name, the edit limits and the size check before a record is stored, and
// the group states of the "Gruppen" page.

#include "base/arrays.h"
#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CAdress;

enum : UINT {
    IDS_NUMBER_USED = 176,
    IDS_DUPLICATE_CONTACT = 253,
    IDS_BIRTH_YEAR = 254,
    IDS_RECORD_TOO_LARGE = 29650,
};

// The largest contact number the editor proposes; a number at or above it
// leaves the next one there instead of overflowing.
const int kMaxContactNumber = 0x7FFFFFFF;

// The leading decimal integer of a number text as atoi reads it (blanks,
// a sign, digits), saturated to the int range instead of overflowing.
int ReadLeadingNumber(const CString& text);
// next raised past the number's leading integer; never above the maximum.
void RaiseNextNumber(int& next, const CString& number);

// What the editor's opening walk over the store collects.
struct CEditorScan {
    CMyStringArray cities;     // non-empty feld6, in store order, repeats kept
    CMyStringArray countries;  // non-empty feld7
    int nextNumber = 1;
};
// Reads every contact; the next number is tracked only when trackNumber.
void ScanContactsForEditor(CEditorScan& scan, BOOL trackNumber);
// Keeps the first of texts equal but for case (as CompareNoCase sees
// them), in their order; a hash of the lower-cased text, so the editor's
// city list of a large store is not compared pair by pair.
void RemoveRepeatsNoCase(CMyStringArray& texts);

// The walk when the "Adresse" page is left with a changed number.
struct CNumberCheck {
    BOOL used = FALSE;      // another contact has the number (any case)
    int nextNumber = 1;     // 1 + the largest leading integer, at least 1
    DWORD candidateId = 0;  // a new contact's possible duplicate
};
// isNew: any contact counts as another; else one with another id.
// searchDuplicate: look for a contact of the same company, else the same
// name (ignoring case); the first one found is kept.
CNumberCheck CheckContactNumber(const CString& number, DWORD recordId, BOOL isNew, BOOL searchDuplicate,
                                const CString& company, const CString& name);

// Message 176 with the next free number.
CString MakeNumberUsedMessage(int nextNumber);
// Message 253 followed by the candidate's number, company lines, name,
// street, city and country. The contact's texts are escaped: none of them
// can add a tag, a button or a link.
CString MakeDuplicateMessage(const CAdress& candidate);

// TRUE when a set birth date lies in today's year.
BOOL IsBirthDateInYear(const CDate& birth, const CDate& today);

// The salutation the name edit's focus loss proposes, or -1 for no change:
// nothing after a choice by hand, nothing for "Familie", "Herr & Frau" and
// "Fräulein", nothing for "Herr" or "Frau" with the name unchanged (case
// ignored); otherwise the first name's gender: 1 gives 0, 2 gives 1.
int GuessSalutation(int salutation, const CString& oldName, const CString& newName, BOOL chosenByHand);

// The most characters an edit of a field takes: the column width, and
// for the memo locally what keeps the record within the store's 60,000
// bytes with every other text at its full width.
int GetEditLimit(int index, BOOL online);
// FALSE when storing the record would cut it: its local payload passes
// 60,000 bytes, or (online) a text is longer than its column.
BOOL RecordFitsStore(CAdress& record, BOOL online);

// The group states of the "Gruppen" page: per group 0 not a member, 1 a
// member, 2 mixed (the contacts added differ).
class CGroupStates {
public:
    CGroupStates();
    void SetFromFlags(const int* flags);
    void AddRecord(const CAdress& record);
    // With one record added every flag follows its state; otherwise states
    // 0 and 1 are written and 2 keeps the flag. TRUE when a flag changed.
    BOOL ApplyToRecord(CAdress& record) const;

    int m_nStates[100];
    int m_nRecordCount = 0;
};
