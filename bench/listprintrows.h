/*
 * Fills the caller's list model from scratch, with each cell text worked out from the row number
 * alone, so runs of equal size lay out the same rows.
 */
#pragma once
// The rows of the list printout benchmarks (bench/listprint_bench.cpp
// natively, bench/listprint under Wine): the list page's eight default
// columns of n contacts, varied in length as real contacts are.
#include "ui/lists/listmodel.h"

inline void FillListPrintRows(CListModel& model, int rows)
{
    // The literal is split after \xDF because a following e would be read as another hex digit.
    static const char* const titles[] = {"Nummer", "Firma", "Name", "Stra\xDF"
                                                                    "e",
                                         "PLZ Ort", "Telefon", "E-Mail",
                                         "Geburtstag"};
    model.DeleteAllItems();
    model.m_bMarkup = TRUE;
    model.SetColumnCount(8);
    for (int i = 0; i < 8; ++i)
        model.DefineColumn(i, titles[i], kListFormatLeft, 0);
    model.Reserve(rows);
    CString text;
    for (int n = 0; n < rows; ++n) {
        // 100003 is prime, so numbers scatter without repeating for the first 100,003 rows: row 1
        // gives 17919, row 13 gives 12944.
        text.Format("%d", 10000 + (n * 7919) % 100003);
        const int item = model.AddItem(text);
        // Rows 0, 3, 6 and so on carry a company; the others leave the cell empty.
        model.SetCellText(item, 1, n % 3 ? "" : "M\xFCller & S\xF6hne GmbH");
        text.Format("Erika Mustermann-%d", (n * 7919) % 100003);
        model.SetCellText(item, 2, text);
        text.Format("Hauptstra\xDF"
                    "e %d",
                    n % 300);
        model.SetCellText(item, 3, text);
        text.Format("%05d Frankfurt am Main", 10000 + (n * 31) % 89999);
        model.SetCellText(item, 4, text);
        text.Format("+49 69 %07d", n);
        model.SetCellText(item, 5, text);
        text.Format("erika.%d@example.com", n);
        model.SetCellText(item, 6, text);
        // Days stop at 28, so every month gets a valid date: row 69 gives 14.10.2009.
        text.Format("%02d.%02d.%04d", 1 + n % 28, 1 + n % 12, 1940 + n % 70);
        model.SetCellText(item, 7, text);
    }
}
