#pragma once
// Data exchange of the kit, in the manner of fw/ddx.h: each routine loads
// the control from the variable or saves the control into it, as the
// context's direction says. Entries are read by the rules of
// ui/dialogs/kitddx_logic.h.
//
// Combo boxes follow the item-data convention of ui/controls/combos.h: item data /
// 256 is the owner's value, the low byte an image index.

#include "base/date.h"
#include "fw/ctrls.h"
#include "fw/ddx.h"

// Date edit: loading shows CDate::Format. Saving reads the entry: a date is
// stored, a blank entry stores the empty date; a mistyped entry shows a
// message (ShowInvalidDateMessage), leaves the variable as it was and fails
// the exchange, so the dialog stays open with the edit focused.
void DDX_DateEdit(CDataExchange* dx, int id, CDate& date);
// The message of a mistyped date, through the base library's message box
// (ShowMessageText).
void ShowInvalidDateMessage();

// Number with a unit: loading writes "number unit"; saving stores the
// leading number (clamped to 32 bits), 0 when the entry has none.
void DDX_IntUnit(CDataExchange* dx, int id, int& value, LPCSTR unit);
void DDX_LongUnit(CDataExchange* dx, int id, long& value, LPCSTR unit);

// First item whose item data / 256 equals value; -1 when none.
int FindComboItemData(CComboBox* combo, unsigned value);
// Loading selects FindComboItemData (no selection when none); saving stores
// the selected item's data / 256, 0 without a selection. The selection goes
// through DDX_CBIndex.
void DDX_CBItemData(CDataExchange* dx, int id, unsigned& value);

// First item whose text begins with the number (its leading number equals
// value); -1 when none.
int FindComboNumber(CComboBox* combo, int value);
// Loading selects FindComboNumber; saving stores the selected item's leading
// number and keeps the variable without a selection.
void DDX_CBNumber(CDataExchange* dx, int id, int& value);
