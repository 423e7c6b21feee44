#pragma once
// The contact's fields in one place: the texts of the contact record
// (CAdress::feld, contacts/adress.h) and the columns that the lists, labels
// and envelopes show, with their titles and uses. Every count and index of
// a contact's fields comes from here.
//
// Both numbers are stored and never change:
//   field   its place among the texts of the local payload; online and in
//           the payload's keys "feld<field + 1>"
//   column  its place in the flags "ListField", "EtikettField" and
//           "PrintField<n>" (8 to a byte), and the value of "ListSort"
// A new column is one enumerator, one row at the end of kAdressColumns and
// one title string; the counts follow from the table.

#include <iterator>

#include "fw/cstring.h"
#include "fw/platform.h"

class CStammDaten;

// The texts of the record, by stored number.
enum AdressField : int {
    FIELD_NUMBER = 0,
    FIELD_COMPANY = 1,
    FIELD_COMPANY2 = 2,
    FIELD_NAME = 3,  // "first last"
    FIELD_STREET = 4,
    FIELD_CITY = 5,  // postcode and city
    FIELD_COUNTRY = 6,
    FIELD_PHONE = 7,
    FIELD_OFFICE = 8,
    FIELD_MOBILE = 9,
    FIELD_FAX = 10,
    FIELD_EMAIL = 11,
    FIELD_WEB = 12,
    FIELD_PHOTO = 13,   // the photo's file name
    FIELD_EXTRA1 = 14,  // extra fields 1..3; their captions are settings
    FIELD_EXTRA2 = 15,
    FIELD_EXTRA3 = 16,
    FIELD_MEMO = 17,
};

struct CAdressFieldRow {
    AdressField field;
    const char* key;  // the stored key
    int onlineWidth;  // characters of the online column
};

inline constexpr CAdressFieldRow kAdressFields[] = {
    {FIELD_NUMBER, "feld1", 30},
    {FIELD_COMPANY, "feld2", 60},
    {FIELD_COMPANY2, "feld3", 60},
    {FIELD_NAME, "feld4", 60},
    {FIELD_STREET, "feld5", 60},
    {FIELD_CITY, "feld6", 60},
    {FIELD_COUNTRY, "feld7", 60},
    {FIELD_PHONE, "feld8", 40},
    {FIELD_OFFICE, "feld9", 40},
    {FIELD_MOBILE, "feld10", 40},
    {FIELD_FAX, "feld11", 40},
    {FIELD_EMAIL, "feld12", 60},
    {FIELD_WEB, "feld13", 80},
    {FIELD_PHOTO, "feld14", 40},
    {FIELD_EXTRA1, "feld15", 60},
    {FIELD_EXTRA2, "feld16", 60},
    {FIELD_EXTRA3, "feld17", 60},
    {FIELD_MEMO, "feld18", 500},
};

constexpr int ADRESS_TEXT_COUNT = static_cast<int>(std::size(kAdressFields));

// The columns of lists, labels and envelopes, by stored number.
enum AdressColumn : int {
    COLUMN_NUMBER = 0,
    COLUMN_COMPANY = 1,
    COLUMN_COMPANY2 = 2,
    COLUMN_SALUTATION = 3,
    COLUMN_NAME = 4,  // formatted as the list's name order asks
    COLUMN_STREET = 5,
    COLUMN_CITY = 6,
    COLUMN_COUNTRY = 7,
    COLUMN_BIRTHDAY = 8,
    COLUMN_PHONE = 9,
    COLUMN_OFFICE = 10,
    COLUMN_MOBILE = 11,
    COLUMN_FAX = 12,
    COLUMN_EMAIL = 13,
    COLUMN_WEB = 14,
    COLUMN_EXTRA1 = 15,
    COLUMN_EXTRA2 = 16,
    COLUMN_EXTRA3 = 17,
    COLUMN_KIX = 18,  // the KIX code of street and city
};

// How a label or an envelope prints a column.
enum AdressPrint : int {
    PRINT_LINE,        // its text as a line
    PRINT_CAPITALS,    // a line, upper-cased on a medium printing in capitals
    PRINT_SALUTATION,  // the letter form, on the name's line when both are chosen
    PRINT_NAME,        // first name first
    PRINT_CAPTIONED,   // "<caption>: <text>"
    PRINT_BARCODE,     // the code apart from the lines, never a line
};

// The list's sort kinds of the columns (ui/lists/listsort.h).
enum : int {
    SORT_TEXT = 0,
    SORT_NUMBER = 1,
    SORT_DAY_OF_YEAR = 4
};

// Which columns a fresh choice holds.
enum : unsigned {
    DEFAULT_LIST = 1,    // the list without a usable stored choice
    DEFAULT_MEDIUM = 2,  // a print medium without stored fields
    DEFAULT_DESIGN = 4,  // a label design before a medium is copied in
};

struct CAdressColumnRow {
    AdressColumn column;
    int field;     // the text shown as it is; -1 for a column made otherwise
    UINT titleId;  // list heading and field name of the label dialogs
    int sortKind;
    AdressPrint print;
    UINT captionId;     // PRINT_CAPTIONED: the caption before the text
    unsigned defaults;  // DEFAULT_* bits
};

inline constexpr CAdressColumnRow kAdressColumns[] = {
    {COLUMN_NUMBER, FIELD_NUMBER, 1040, SORT_NUMBER, PRINT_LINE, 0, DEFAULT_LIST},
    {COLUMN_COMPANY, FIELD_COMPANY, 1041, SORT_TEXT, PRINT_LINE, 0, DEFAULT_LIST | DEFAULT_MEDIUM | DEFAULT_DESIGN},
    {COLUMN_COMPANY2, FIELD_COMPANY2, 1042, SORT_TEXT, PRINT_LINE, 0, 0},
    {COLUMN_SALUTATION, -1, 1043, SORT_TEXT, PRINT_SALUTATION, 0, DEFAULT_DESIGN},
    {COLUMN_NAME, -1, 1044, SORT_TEXT, PRINT_NAME, 0, DEFAULT_LIST | DEFAULT_MEDIUM | DEFAULT_DESIGN},
    {COLUMN_STREET, FIELD_STREET, 1045, SORT_TEXT, PRINT_LINE, 0, DEFAULT_LIST | DEFAULT_MEDIUM | DEFAULT_DESIGN},
    {COLUMN_CITY, FIELD_CITY, 1046, SORT_TEXT, PRINT_CAPITALS, 0, DEFAULT_LIST | DEFAULT_MEDIUM | DEFAULT_DESIGN},
    {COLUMN_COUNTRY, FIELD_COUNTRY, 1047, SORT_TEXT, PRINT_CAPITALS, 0, DEFAULT_MEDIUM | DEFAULT_DESIGN},
    {COLUMN_BIRTHDAY, -1, 1048, SORT_DAY_OF_YEAR, PRINT_LINE, 0, DEFAULT_LIST},
    {COLUMN_PHONE, FIELD_PHONE, 1049, SORT_TEXT, PRINT_CAPTIONED, 182, DEFAULT_LIST},
    {COLUMN_OFFICE, FIELD_OFFICE, 1050, SORT_TEXT, PRINT_CAPTIONED, 183, 0},
    {COLUMN_MOBILE, FIELD_MOBILE, 1051, SORT_TEXT, PRINT_CAPTIONED, 184, 0},
    {COLUMN_FAX, FIELD_FAX, 1052, SORT_TEXT, PRINT_CAPTIONED, 185, 0},
    {COLUMN_EMAIL, FIELD_EMAIL, 1053, SORT_TEXT, PRINT_LINE, 0, DEFAULT_LIST},
    {COLUMN_WEB, FIELD_WEB, 1054, SORT_TEXT, PRINT_LINE, 0, 0},
    {COLUMN_EXTRA1, FIELD_EXTRA1, 1055, SORT_TEXT, PRINT_LINE, 0, 0},
    {COLUMN_EXTRA2, FIELD_EXTRA2, 1056, SORT_TEXT, PRINT_LINE, 0, 0},
    {COLUMN_EXTRA3, FIELD_EXTRA3, 1057, SORT_TEXT, PRINT_LINE, 0, 0},
    {COLUMN_KIX, -1, 1058, SORT_TEXT, PRINT_BARCODE, 0, 0},
};

constexpr int ADRESS_COLUMN_COUNT = static_cast<int>(std::size(kAdressColumns));

// The flags of one choice of columns, indexed by column.
typedef int AdressColumnFlags[ADRESS_COLUMN_COUNT];

namespace adressfields_detail {

// Whether key is "feld<number>".
constexpr bool IsFieldKey(const char* key, int number)
{
    const char prefix[] = "feld";
    for (int i = 0; i < 4; ++i) {
        if (key[i] != prefix[i])
            return false;
    }
    int value = 0;
    int i = 4;
    for (; key[i] >= '0' && key[i] <= '9'; ++i)
        value = value * 10 + (key[i] - '0');
    return i > 4 && key[i] == '\0' && value == number;
}

constexpr bool FieldRowsInOrder()
{
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        if (kAdressFields[i].field != i || !IsFieldKey(kAdressFields[i].key, i + 1) ||
            kAdressFields[i].onlineWidth <= 0)
            return false;
    }
    return true;
}

constexpr bool ColumnRowsInOrder()
{
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        const CAdressColumnRow& row = kAdressColumns[i];
        if (row.column != i || row.field < -1 || row.field >= ADRESS_TEXT_COUNT)
            return false;
        if ((row.print == PRINT_CAPTIONED) != (row.captionId != 0))
            return false;
        for (int j = 0; j < i; ++j) {
            if (row.field >= 0 && kAdressColumns[j].field == row.field)
                return false;
        }
    }
    return true;
}

}  // namespace adressfields_detail

static_assert(adressfields_detail::FieldRowsInOrder(), "field rows in stored order, keyed feld<field + 1>");
static_assert(adressfields_detail::ColumnRowsInOrder(), "column rows in stored order, each field shown by one column at most");

// The row of a column 0..ADRESS_COLUMN_COUNT - 1.
inline const CAdressColumnRow& GetAdressColumn(int column)
{
    return kAdressColumns[column];
}

// The online column width of a field; 0 outside the fields.
int GetAdressFieldWidth(int field);

// 1 for each column whose defaults hold the DEFAULT_* bit, else 0.
void GetAdressColumnDefaults(unsigned which, AdressColumnFlags flags);

// The column's title; empty outside the columns.
CString GetAdressColumnTitle(int column);
// The same, the extra fields' captions from the settings in place of
// their titles: what the lists and the field choices show.
CString GetAdressColumnCaption(CStammDaten& settings, int column);
// Which extra field 0..2 a column shows; -1 for every other column.
int GetAdressExtraIndex(int column);

// One address as a label composes it: each column's text as the list shows
// it (the salutation and the code apart), the salutation's letter form and
// the KIX code. The contact record fills it, the printing composes it.
struct CAddressTexts {
    CString columns[ADRESS_COLUMN_COUNT];
    bool hasSalutation = false;
    CString salutation;  // letter form
    CString kix;
};

// Appends a non-empty line to "\n"-joined lines; an empty one adds nothing.
void AppendAddressLine(CString& lines, const CString& line);

// The lines of the chosen columns joined with "\n" and the code apart: the
// salutation on the name's line when both are chosen, captioned columns as
// "<caption>: <text>", capital columns upper-cased with capitals; empty
// texts give no line.
void ComposeAddressLines(const CAddressTexts& texts, const AdressColumnFlags& flags, BOOL capitals, CString& lines,
                         CString& kix);
