#pragma once
// The rules of the list page (page kind 3) without a window: which contact
// columns the list shows, their sort kinds, the remembered sort column, the
// count line, the rows of the store under a group filter, the deletion of
// several contacts with their photos, and the CSV and HTML files of the
// shown list.
//
// The list's cells are contact texts, never mark-up: the exports write
// them as they are (CSV quoted, HTML escaped).

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/adressfields.h"
#include "store/stammdaten.h"
#include "ui/lists/listmodel.h"

class CAdress;

enum : UINT {
    IDS_ONE_CONTACT = 243,
    IDS_N_CONTACTS = 244,
    IDS_LIST_DELETE_QUESTION = 156,
    IDS_CSV_EXPORTED = 159,
};

enum : int {
    LIST_DEFAULT_SORT = COLUMN_SALUTATION,
    LIST_REFILL_FROM = 200,  // deleting this many rows or more refills the list
};

// The flags the list uses: the stored ones, or the columns of DEFAULT_LIST
// when none is set or neither COLUMN_COMPANY nor COLUMN_NAME is.
void EffectiveListFields(const AdressColumnFlags& stored, AdressColumnFlags& out);
// The contact column of each list column, in contact-column order.
std::vector<int> ListColumnsOfFields(const AdressColumnFlags& fields);
// The column's sort kind; 0 (text) outside the columns.
int ListSortKindOf(int contactColumn);
// The list column showing the contact column; 0 when it is not shown.
int ListColumnOfContactColumn(const std::vector<int>& columns, int contactColumn);
// The contact column of a list column; -1 outside the list's columns.
int ContactColumnOfListColumn(const std::vector<int>& columns, int listColumn);

// "ListSort" (global): the contact column the list sorts by;
// LIST_DEFAULT_SORT when missing or outside the columns.
int LoadListPageSort(CStammDaten& settings);
// Stores a contact column; FALSE (nothing written) outside the columns.
BOOL SaveListPageSort(CStammDaten& settings, int contactColumn);
// Stores the options as the list options command does: "ListNameDrehen",
// "ListAllGroup", "ListField" and "ListGroup".
BOOL SaveListOptions(CStammDaten& settings, const CListOptions& options);

// "1 Kontakt" / "%d Kontakte"; with a group filter "<group>:  <count>".
CString MakeListCountText(int rows, int groupFilter);

// Whether the contact belongs under the group filter (-1: every contact).
bool IsInGroupFilter(const CAdress& contact, int groupFilter);
// The list's cells of one contact, in list-column order.
void GetListCells(const CAdress& contact, const std::vector<int>& columns, BOOL lastNameFirst,
                  std::vector<CString>& cells);
// Every contact of the store under the filter as a row of the model: item
// data the record id, image the list symbol, cells as GetListCells. The
// model's columns are set up first (titles from titles, sort kinds as
// ListSortKindOf); the rows are not sorted.
void FillListModel(CListModel& model, const std::vector<int>& columns, const std::vector<CString>& titles,
                   BOOL lastNameFirst, int groupFilter);

// Deleting several contacts: what was really deleted.
struct CListDeleteResult {
    std::vector<DWORD> deleted;  // record ids, in the order asked
    std::vector<CString> photosDeleted;
    BOOL ok = TRUE;  // FALSE: a delete or the flush failed
};
// Deletes the records in one batch of store writes, stopping at the first
// failure. Only after the batch was flushed without failure are the photos
// of the deleted contacts removed, each once (names compared ignoring
// case), and only those no remaining contact names.
CListDeleteResult DeleteContactList(const std::vector<DWORD>& ids);
