#pragma once
// Contact operations beside the CAdress members: group edit of several
// contacts, the paste hint, the text-list helpers and the error box of the
// online store.


#include "base/arrays.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

enum : UINT {
    IDS_ADRESS_CAPTION = 136,
    IDS_PHOTO_NOT_SAVED = 138,
    IDS_NO_PHONE_NUMBER = 161,
    IDS_NAME_OR_COMPANY = 170,
    IDS_PHOTO_TOO_LARGE = 213,
    IDS_GROUP_EDIT_TITLE = 257,
    IDD_PASTE_HINT = 282,
    PHOTO_MAX_WIDTH = 250,
    PHOTO_MAX_HEIGHT = 300,
};

// The groups of the contacts with the given ids, edited on one page; only
// changed records are written. TRUE when at least one contact changed and
// every write succeeded; a failed write is reported.
BOOL EditGroupsOfContacts(const CMyDWordArray& ids, CWnd* parent);
// The write step of it: group i set for states[i] 1, cleared for 0, kept
// for 2. changed receives the number of contacts written.
BOOL ApplyGroupStates(const CMyDWordArray& ids, const int* states, int* changed);

// HinweisDlg with the paste hint while "PasteHinweis" is on. Returns 0.
int ShowPasteHint();

// The online store's error text (the contact services) when the store is
// in use and its last result is above 1.
void ShowLastCloudError();

BOOL ReadTextLines(const CString& path, CStringArray& lines);
BOOL WriteTextLines(const CString& path, const CStringArray& lines);
CString GetClipboardText();
