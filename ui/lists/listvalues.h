#pragma once
// Values the report lists keep per item data value instead of per row, so
// they survive sorting and refilling: the check states of the check list in
// its check-by-data mode and the row colour indexes of the report list.
// Rows with the same data value share one entry.

#include <unordered_map>

#include "fw/platform.h"

class CListDataValues {
public:
    // 0 for a value without an entry.
    int Get(LPARAM data) const;
    // Overwrites an entry or adds one.
    void Set(LPARAM data, int value) { m_values[data] = value; }
    void Clear() { m_values.clear(); }
    int GetCount() const { return static_cast<int>(m_values.size()); }

private:
    std::unordered_map<LPARAM, int> m_values;
};

// The next check state of a click: 0 -> 1 -> 2 -> 0 with three states
// (any other state restarts at 1), else 1 from 0 or less and 0 otherwise.
int GetNextListCheckState(int state, BOOL threeStates);

// Background of an unselected row by its colour index: with allRowColors
// GetRowColor (white for a negative index), else the strong row colours
// 0-7, white outside.
COLORREF GetListRowBackground(int colorIndex, BOOL allRowColors);
