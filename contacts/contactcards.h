#pragma once
// The contacts page's commands on its cards, without the window: each
// reads the selected contact from the store by the card's record id, runs
// the operation and brings the card in line with what the store holds.
// A failed write is reported by the store (file errors) or by
// ShowLastCloudError (online store); the card then shows the stored record,
// and a card is removed only when its contact was deleted.

#include "contacts/cardfill.h"

class CAdress;
class CWnd;

enum : UINT {
    IDS_DELETE_CONTACT = 153,
    DELETE_CONTACT_STYLE = 0x131,  // OK and Cancel, exclamation, Cancel as default
};

struct CContactCards {
    CCardGallery& gallery;
    const CCtrlFields& fields;
    const CCardLabels& labels;
    CWnd* parent = nullptr;

    // A new contact (record already filled, e.g. from the clipboard, or
    // reset): member of the filtered group, edited and stored; its card is
    // added at the end and selected. The new card's index, -1 when nothing
    // was stored.
    int AddContact(CAdress& record, int groupFilter);
    // Editor (or run) on the selected contact; afterwards the card shows
    // the stored record. run gets the record read from the store and
    // returns TRUE when it changed and stored it.
    BOOL ChangeSelected(BOOL (*run)(CAdress& record, CWnd* parent));
    // Asks (message 153, Cancel as default), deletes the contact with its
    // photo and, when that succeeded, removes the card.
    BOOL DeleteSelected();
    // The selected contact read from the store; FALSE without a selection
    // or when it cannot be read.
    BOOL ReadSelected(CAdress& record) const;
    // The card of id rebuilt from the store (left as it is when the record
    // cannot be read); -1 when the card is not there.
    int RefreshCard(DWORD id);
};

// The editor run of CAdress::Edit from its first page.
BOOL RunContactEditor(CAdress& record, CWnd* parent);
