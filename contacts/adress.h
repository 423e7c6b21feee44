#pragma once
// CAdress: the contact record, record type 11 in table "t3_adressen". The
// fields are declared once, in Exchange, which serves the online schema, one
// online row and the local payload (store/vardata2.h); the texts and the
// columns made of them are numbered in store/adressfields.h.
//
// Local payload (byte form), in stored order; integers 4 bytes little-endian,
// texts their bytes and a zero byte (store/varbuffer.h):
//
//   field         size        meaning
//   created       4           day | month << 8 | year << 16, 0 = none
//   anrede        4           salutation 0..5 (readers clamp)
//   gebdat        4           birth date as created
//   gruppen       13          flag i = bit i % 8 of byte i / 8
//   count         4           number of texts that follow (18 written)
//   feld1..       n + 1 each  the texts, "count" of them (at most 18 read)
//   symbol        4           list symbol + 1, 0 = none
//   blackstatus   4           carried unchanged
//   home          4           1 = tile on the home page
//   posx, posy    4 each      tile position (posx -1 = not placed)
//
// With g_bVersion2Layout set (the take-over of the previous version reads
// its records) the texts are the old 17 (no second company line: old text k
// is text k for k 1-2, text k + 1 for k 3-17) and home, posx and posy are
// left out.

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/adressfields.h"
#include "store/vardata2.h"

class CWnd;

enum : int {
    ADRESS_RECORD_TYPE = 11,
    ADRESS_GROUP_COUNT = 100,
    ANREDE_NONE = 2,
};

constexpr int ADRESS_PHOTO_WIDTH = kAdressFields[FIELD_PHOTO].onlineWidth;

extern const char kAdressTable[];  // "t3_adressen"

// The previous version's layout while its records are read; set and cleared
// only by the take-over.
extern int g_bVersion2Layout;

// Clamped salutation index 0..5.
int ClampAnrede(int anrede);
// The salutation word (strings 1072..1077) and its letter form (1166..1171);
// empty for index 2.
CString GetAnredeWord(int anrede);
CString GetAnredeLetterForm(int anrede);

class CAdress : public CVarData2 {
public:
    CAdress();

    void Reset() override;
    void Exchange(CVarExchange& ex) override;

    // The text of a field; empty outside the fields.
    CString GetField(UINT index) const;
    void SetField(UINT index, const CString& text);
    CDate GetCreated() const { return created; }
    CDate GetBirthday() const { return gebdat; }
    int GetAnrede() const { return ClampAnrede(anrede); }

    CString GetNameFirstLast() const;
    CString GetNameLastFirst() const;
    // A column of the lists and labels; empty outside the columns.
    CString GetColumnText(int column, BOOL lastNameFirst) const;
    // What labels and envelopes print for a column.
    CString GetPrintText(int column, BOOL capitals) const;
    CString MakeKixCode() const;
    // The texts of the flagged columns a label composes (adressblock.cpp).
    void GetAddressTexts(const AdressColumnFlags& flags, CAddressTexts& texts) const;
    // The address a label or envelope shows for the field flags of a print
    // medium (adressblock.cpp): lines joined with "\n", empty lines left
    // out, and the KIX code (COLUMN_KIX) apart, so no field text is ever
    // taken for a barcode.
    void GetAddressLines(const AdressColumnFlags& flags, BOOL capitals, CString& lines, CString& kix) const;
    // The same as one text, the KIX code as a last line "[KIXCODE:code]".
    CString GetAddressBlock(const AdressColumnFlags& flags, BOOL capitals) const;
    // Sample contact of the medium dialogs' previews.
    void SetSampleData();
    int GetListSymbol() const;
    // lowerText already lower-cased (Windows-1252); an empty one is found
    // in every record.
    BOOL ContainsText(const CString& lowerText) const;

    // The photo file name when it is a plain file name (IsPlainPhotoName),
    // else empty: the contact then has no photo.
    CString GetPhotoName() const;

    // Operations on one contact (adressops.cpp, handover.cpp). Edit stores
    // the record itself, so that the photo files follow the stored record:
    // TRUE after OK and a successful store.
    BOOL Edit(CWnd* parent, int startPage);
    // The record first, then its photo when no other contact names it.
    BOOL DeleteWithPhoto();
    BOOL CopyToClipboard();
    // TRUE when the record was filled from the clipboard's address text.
    BOOL PasteFromClipboard();
    // The contact card; after its choice to edit, Edit on the page it chose.
    BOOL ShowDetails(CWnd* parent);
    // The dial dialog, or message 161 when there is no phone, office or
    // mobile number.
    BOOL Call(const CString& preset, CWnd* parent);
    BOOL InsertAppointment();
    BOOL OpenInWordProcessor();

    CDate created;
    int anrede = 0;
    CDate gebdat;
    CString feld[ADRESS_TEXT_COUNT];
    int gruppen[ADRESS_GROUP_COUNT];
    int symbol = -1;
    int blackstatus = 0;
    int home = 0;
    int posx = -1;
    int posy = 0;

private:
    void ExchangeTexts(CVarExchange& ex, int count);
    void ExchangeVersion2Texts(CVarExchange& ex, int count);
    void ExchangeText(CVarExchange& ex, int field, const char* key);
};
