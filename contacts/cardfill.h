#pragma once
// The contacts page's cards without its window: the text lines of one
// contact's card under the card display settings, and the fill of a
// gallery from the store under the group filter and a search text.
//
// Contact texts are escaped (base/textconv.h EscapeMarkupText) before they
// become card lines, so no contact text can form one of the gallery's
// line tags.

#include "contacts/cardgallery.h"
#include "fw/cstring.h"
#include "store/stammdaten.h"

class CAdress;

enum : UINT {
    IDS_CARD_PHONE = 142,
    IDS_CARD_OFFICE = 143,
    IDS_CARD_MOBILE = 144,
    IDS_CARD_NUMBER = 145,
    IDS_CARD_FAX = 146,
    IDS_CARD_EMAIL = 147,
    IDS_CARD_INTERNET = 148,
    IDS_CARD_BIRTHDAY = 149,
    CARD_CAPTION_MAX = 8,
};

// The label texts of the cards, translated once per fill, and the three
// extra-field captions as cards show them.
struct CCardLabels {
    CString phone, office, mobile, number, fax, email, internet, birthday;
    CString captions[3];

    // Labels from the string table; captions from the settings.
    static CCardLabels Load();
    // Labels from the string table with the given captions.
    static CCardLabels LoadWithCaptions(const CString& c1, const CString& c2, const CString& c3);
};

// A caption longer than 8 characters: its first 8 and ".".
CString ShortenCardCaption(const CString& caption);
// The label text with its one "%s" replaced by value (no other directive
// of a translated text is read).
CString FormatCardLabel(const CString& label, const CString& value);

void BuildCardLines(const CAdress& record, const CCtrlFields& fields, const CCardLabels& labels,
                    CStringArray& lines);

// The card of record: added (index -1, the new card's index returned) or
// rebuilt at index (index returned; -1 when it is outside the cards).
int AddOrUpdateCard(CCardGallery& gallery, const CAdress& record, const CCtrlFields& fields,
                    const CCardLabels& labels, int index);

// TRUE when record belongs in a gallery under the filter (-1 all, else the
// group) and the lower-cased search text (empty matches all).
BOOL IsCardShown(const CAdress& record, int groupFilter, const CString& lowerSearch);

// Every shown contact of the store becomes a card; the cards are sorted.
// Returns the number of cards.
int FillGallery(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels, int groupFilter,
                const CString& searchText);

// The fill of the start-up's first page, made on a worker thread while the
// frame is made and shows: FillGallery of the local store file without a search
// text, for a start that does not use the online store. Between the start
// and the take (or the discard) the store is the worker's: the caller
// makes no other use of it. A second start while one is pending does
// nothing.
void StartGalleryPrefill(const CCtrlFields& fields, const CCardLabels& labels, int groupFilter);
// Waits for a pending prefill and ends it. TRUE when it was made for these
// settings: its cards are then gallery's (the cards it had are gone), as
// FillGallery would have made them, and the file errors it met are shown.
// FALSE (gallery unchanged) for other settings or without a prefill.
BOOL TakeGalleryPrefill(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels,
                        int groupFilter, const CString& searchText);
// Waits for a pending prefill and drops its cards.
void DiscardGalleryPrefill();
// TRUE from a start to the take or the discard.
BOOL HasGalleryPrefill();
