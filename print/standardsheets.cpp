/*
 * Holds the table of label sheets and works out how a chosen one sits on A4. ComputeSheetMargins
 * fetches the row through GetStandardSheet, multiplies label size by count to get the space used,
 * and lets HalfRestMM split the rest between opposite edges.
 */
#include "print/standardsheets.h"

namespace {

// A row's position is its number, so inserting, removing or reordering rows would make stored
// numbers mean other sheets; new rows belong at the end, with kStandardSheetCount raised to match.
// Sizes repeat, as with articles 3474 and 8644, so a size does not identify a row.
const CStandardSheet kSheets[kStandardSheetCount] = {
    {IDS_MAKER_AVERY, 3420, 700, 169, 3, 17},
    {IDS_MAKER_AVERY, 3421, 700, 254, 3, 11},
    {IDS_MAKER_AVERY, 3422, 700, 350, 3, 8},
    {IDS_MAKER_AVERY, 3423, 1050, 350, 2, 8},
    {IDS_MAKER_AVERY, 3424, 1050, 480, 2, 6},
    {IDS_MAKER_AVERY, 3425, 1050, 570, 2, 5},
    {IDS_MAKER_AVERY, 3426, 1050, 700, 2, 4},
    {IDS_MAKER_AVERY, 3427, 1050, 740, 2, 4},
    {IDS_MAKER_AVERY, 3474, 700, 370, 3, 8},
    {IDS_MAKER_AVERY, 3475, 700, 360, 3, 8},
    {IDS_MAKER_AVERY, 3477, 1050, 410, 2, 7},
    {IDS_MAKER_AVERY, 3479, 700, 320, 3, 9},
    {IDS_MAKER_AVERY, 3481, 700, 410, 3, 7},
    {IDS_MAKER_AVERY, 3484, 1050, 370, 2, 8},
    {IDS_MAKER_AVERY, 3489, 700, 297, 3, 10},
    {IDS_MAKER_AVERY, 3490, 700, 360, 3, 8},
    {IDS_MAKER_AVERY, 3651, 525, 297, 4, 10},
    {IDS_MAKER_AVERY, 3652, 700, 423, 3, 7},
    {IDS_MAKER_AVERY, 3653, 1050, 423, 2, 7},
    {IDS_MAKER_AVERY, 3657, 485, 245, 4, 10},
    {IDS_MAKER_AVERY, 3658, 646, 338, 3, 8},
    {IDS_MAKER_AVERY, 3659, 970, 423, 2, 6},
    {IDS_MAKER_AVERY, 3660, 970, 677, 2, 4},
    {IDS_MAKER_AVERY, 3661, 700, 677, 3, 4},
    {IDS_MAKER_AVERY, 3664, 700, 338, 3, 8},
    {IDS_MAKER_AVERY, 3665, 1050, 338, 2, 8},
    {IDS_MAKER_AVERY, 3666, 380, 212, 5, 14},
    {IDS_MAKER_AVERY, 3667, 485, 169, 4, 16},
    {IDS_MAKER_AVERY, 3668, 525, 212, 4, 14},
    {IDS_MAKER_AVERY, 4732, 356, 169, 5, 16},
    {IDS_MAKER_AVERY, 4780, 485, 254, 4, 10},
    {IDS_MAKER_AVERY, 4781, 970, 423, 2, 6},
    {IDS_MAKER_AVERY, 4782, 970, 677, 2, 4},
    {IDS_MAKER_HERMA, 4265, 635, 466, 3, 6},
    {IDS_MAKER_HERMA, 4479, 889, 338, 2, 8},
    {IDS_MAKER_HERMA, 4666, 889, 466, 2, 6},
    {IDS_MAKER_HERMA, 4677, 635, 381, 3, 7},
    {IDS_MAKER_HERMA, 4678, 991, 381, 2, 7},
    {IDS_MAKER_HERMA, 4645, 635, 339, 3, 8},
    {IDS_MAKER_HERMA, 4472, 787, 1397, 2, 2},
    {IDS_MAKER_HERMA, 4653, 991, 931, 2, 3},
    {IDS_MAKER_HERMA, 4667, 960, 508, 2, 5},
    {IDS_MAKER_HERMA, 4268, 991, 570, 2, 5},
    {IDS_MAKER_HERMA, 4269, 991, 677, 2, 4},
    {IDS_MAKER_HERMA, 8638, 700, 360, 3, 8},
    {IDS_MAKER_HERMA, 8644, 700, 370, 3, 8},
    {IDS_MAKER_HERMA, 8628, 970, 423, 2, 6},
    {IDS_MAKER_HERMA, 8634, 700, 423, 3, 7},
    {IDS_MAKER_HERMA, 4267, 991, 338, 2, 8},
};

int HalfRestMM(int page, int used)
{
    // Halved in tenths, then cut to whole millimetres. Article 3420 uses 17 * 169 = 2873 of 2970
    // in height; the rest of 97 gives 48 and then 4 mm.
    const int margin = (page - used) / 2 / 10;
    // Labels that fill the page exactly, such as 3 * 700 = 2100, give 0; the clamp covers a grid
    // larger than the page.
    return margin < 0 ? 0 : margin;
}

}  // namespace

const CStandardSheet* GetStandardSheet(int number)
{
    // Numbers count from 1 and the array from 0; the range test runs before the index is formed.
    return number >= 1 && number <= kStandardSheetCount ? &kSheets[number - 1] : nullptr;
}

bool ComputeSheetMargins(int number, CSheetMargins& out)
{
    const CStandardSheet* sheet = GetStandardSheet(number);
    // An unknown number leaves out untouched, so the caller's former values stay.
    if (!sheet)
        return false;
    // Article 4265 uses 3 * 635 = 1905 of 2100, which makes left and right 9 mm each.
    out.left = out.right = HalfRestMM(2100, sheet->width * sheet->columns);
    out.top = out.bottom = HalfRestMM(2970, sheet->height * sheet->rows);
    out.columns = sheet->columns;
    out.rows = sheet->rows;
    return true;
}
