#pragma once
// The catalogue of standard label sheets of two makers: a fixed table whose
// row number (1..49) a sheet-labels medium keeps as its subtype.

enum : int {
    kStandardSheetCount = 49,
    IDS_MAKER_AVERY = 162,  // "Avery/Zweckform"
    IDS_MAKER_HERMA = 239,  // "Herma"
};

struct CStandardSheet {
    int makerId;  // string id of the maker's name
    int article;
    int width;  // one label, tenths of a millimetre
    int height;
    int columns;
    int rows;
};

// Row number 1..49, else null.
const CStandardSheet* GetStandardSheet(int number);

// What choosing the sheet sets on A4: the grid centred, margins in whole mm
// (left = right, top = bottom, never negative), its columns and rows. False
// for a number outside the table.
struct CSheetMargins {
    int left, top, right, bottom;
    int columns, rows;
};
bool ComputeSheetMargins(int number, CSheetMargins& out);
