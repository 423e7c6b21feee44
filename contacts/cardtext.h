#pragma once
// The texts of the contact card and the dial dialog, built apart from the
// windows: the card's mark-up with its dial numbers and print lines, the
// memo as mark-up, and the dial dialog's entries. Every contact text enters
// the mark-up escaped, so no field can add a tag, a button or a link: only
// the e-mail address and the web address are links, as the card makes them.

#include "base/arrays.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CAdress;

enum : UINT {
    IDB_CARD_ADDRESS = 152,
    IDB_CARD_CONTACT = 258,
    IDB_CARD_MORE = 155,
    IDS_LABEL_PHONE = 182,
    IDS_LABEL_OFFICE = 183,
    IDS_LABEL_MOBILE = 184,
    IDS_LABEL_FAX = 185,
    IDS_LABEL_EMAIL = 186,
    IDS_LABEL_INTERNET = 187,
    IDS_LABEL_BIRTHDAY = 188,
};

struct CCardText {
    CString heading;           // "<h1><b>" and the first of company, line 2, name
    CString text;              // the "Kontakt" tab
    CStringArray dialNumbers;  // phone, office, mobile: those not empty
    CStringArray printLines;   // plain lines, "label\tvalue" where labelled
};
// extraCaptions: the captions of the three extra fields.
void BuildCardText(const CAdress& contact, const CString extraCaptions[3], CCardText& card);

// The memo for the "Memo" tab: "<" and "\r" removed, line breaks as "<br>".
CString MakeMemoMarkup(const CString& memo);

// The dial number of button index (its position among the card's buttons);
// empty when there is no such button.
CString GetCardDialNumber(const CCardText& card, int index);

// The dial dialog's view of a contact.
struct CDialEntries {
    CString addressText;      // company, name, street (each "<br>"), city
    CString calledParty;      // the name, else the company
    CStringArray entries;     // "Telefon: <as stored>"
    CStringArray fieldTexts;  // the stored texts of the entries
    CStringArray numbers;     // what is dialled for each entry
};
void BuildDialEntries(const CAdress& contact, CDialEntries& dial);
// Only digits, blanks, "(", ")" and "+" are kept.
CString MakeDialNumber(const CString& text);
// The entry a preset number selects: the last one whose stored text equals
// it, else the last one whose entry text contains it, else 0.
int FindPresetEntry(const CDialEntries& dial, const CString& preset);
