#pragma once
// The decisions of the basic settings dialog and the start-password prompt
// apart from their windows: the start-page choices, what the two password
// fields ask for, and the settings the dialog reads and stores.
//
// The start password is kept only as its salted hash (CStammDaten), so the
// dialog cannot show it. While one is stored both password fields start
// with a placeholder: left as it is the password stays, both fields emptied
// remove it, the same new text in both sets it.

#include "fw/cstring.h"
#include "fw/platform.h"

class CStammDaten;

enum {
    START_PAGE_CHOICES = 5
};

// The choices of the start-page list in their order: the text id and the
// item data (value * 256 + 255; the low byte 255 shows no image).
UINT StartPageChoiceText(int index);
DWORD StartPageItemData(int index);
// The choice whose value is startPage + 1, or -1 when none has it (the
// settings page, 1, is not offered).
int FindStartPageChoice(int startPage);
// "StartAtView" of the chosen item's data; no selection gives -1.
int StartPageOfChoice(bool selected, DWORD itemData);

// What the two fields hold in place of a stored password. Its letters are
// control characters, which no one types into a password field.
extern const char kPasswordPlaceholder[];

enum PasswordEdit {
    PASSWORD_MISMATCH,  // the two fields differ: message 166, nothing stored
    PASSWORD_KEEP,      // the stored password (or none) stays
    PASSWORD_REMOVE,
    PASSWORD_SET,
};
PasswordEdit DecidePasswordEdit(BOOL stored, const CString& password, const CString& repetition);

// The dialog's values: the three extra-field captions, the password fields
// and "StartAtView".
struct CBasicSettings {
    CString m_strCaption[3];
    BOOL m_bPasswordStored = FALSE;
    CString m_strPassword;
    CString m_strRepetition;
    int m_nStartPage = -1;
};

// The values from the settings; the password fields get the placeholder
// when a password is stored, else stay empty.
void LoadBasicSettings(CStammDaten& settings, CBasicSettings& values);
// Stores the captions, the password change and "StartAtView". FALSE (with
// nothing stored) for fields that differ or when a write fails.
BOOL SaveBasicSettings(CStammDaten& settings, const CBasicSettings& values);
