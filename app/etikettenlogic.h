#pragma once
// The labels page's state and printouts, apart from its window: the
// program-wide remembered checks and sort column, the group filter of its
// list, the checks kept when the page is left, and the print documents
// filled for the checked contacts on each medium.

#include <cstddef>
#include <vector>

#include "fw/platform.h"
#include "print/addresslabel.h"

class CAdress;
class CDruckMedium;
class CPrintDocument;

// The record ids checked when the labels page was last left; empty means
// that every contact is checked at the next visit. Lives for the run.
std::vector<DWORD>& RememberedLabelChecks();
// The labels list's sort column (-1 none), shared for the run; read from
// the settings at the first use.
int& LabelsListSortColumn();
bool& LabelsListSortLoaded();

// Record ids for lookups by id: sorted once, found by binary search.
class CLabelIdSet {
public:
    CLabelIdSet() = default;
    explicit CLabelIdSet(std::vector<DWORD> ids);
    bool Contains(DWORD id) const;
    bool IsEmpty() const { return m_ids.empty(); }
    size_t GetCount() const { return m_ids.size(); }

private:
    std::vector<DWORD> m_ids;
};

// Whether the labels list shows a contact under the group filter: -1 (and
// any other negative value) all, 0..99 the contacts of that group, 100 or
// more none.
bool IsInLabelsGroup(const CAdress& contact, int groupFilter);

// One row of the list as the leaving rules see it.
struct CLabelRowCheck {
    DWORD id = 0;
    bool checked = false;
};
// The remembered checks when the page is left: empty when every row is
// checked, or none; else the ids of the checked rows, once each, in list
// order (id 0 is left out).
std::vector<DWORD> RememberLabelChecks(const std::vector<CLabelRowCheck>& rows);

// The address texts of the checked ids, in their order: the store is read
// once in store order, and an id without a readable contact is dropped.
std::vector<CLabelAddress> GatherLabelAddresses(const std::vector<DWORD>& ids, const CDruckMedium& medium);

// The print documents for the addresses on a medium, after
// ResetPrintDocuments (which these call). Sheet labels into the portrait
// document from the start position (false for a sheet of no cells: then
// nothing is drawn); envelopes one per page, portrait for the normal feed,
// landscape standing; Dymo labels one per page of the label's size in the
// landscape document.
bool FillSheetLabelPrintout(const CDruckMedium& medium, int start, const std::vector<CLabelAddress>& addresses);
void FillEnvelopePrintout(const CDruckMedium& medium, bool normalFeed, const std::vector<CLabelAddress>& addresses);
void FillDymoPrintout(const CDruckMedium& medium, const std::vector<CLabelAddress>& addresses);
