#pragma once
// The property sheet's geometry in dialog units of its UI font, kept apart
// from the window code (ui/dialogs/propsheetx_win.cpp) so that it can be checked
// natively: where the pages move when the framework's tab control gives way
// to the kit's tab strip and title, how large the sheet becomes, and where
// the buttons sit in the grey band at the bottom.

#include "fw/cstring.h"
#include "fw/array.h"
#include "fw/geometry.h"
#include "fw/platform.h"

enum : UINT {
    IDC_SHEET_TABSTRIP = 49330,
    IDC_SHEET_TITLE = 49331,
    IDC_SHEET_HELPPANE = 49321,
    IDC_SHEET_TABCONTROL = 12320,  // the framework's tab control
    IDC_SHEET_APPLY = 12321,
};

// Dialog units by the font's average character width and line height; a
// metric of 0 leaves n as it is.
struct CSheetUnits {
    int m_nAveCharWidth = 0;
    int m_nLineHeight = 0;
    int X(int n) const;
    int Y(int n) const;
};

struct CSheetGeometryIn {
    RECT m_Tab{};      // the framework's tab control, sheet client coordinates
    RECT m_Display{};  // TCM_ADJUSTRECT (TRUE) of an empty rectangle: display area to control edges
    RECT m_Page{};     // the active page
    RECT m_Client{};   // the sheet's client rectangle
    BOOL m_bLeftList = FALSE;
    BOOL m_bHelpPane = FALSE;
};

struct CSheetGeometryOut {
    int m_dx = 0, m_dy = 0;  // shift of the tab control and the pages
    int m_nWidth = 0;        // client width of the sheet
    int m_nHeight = 0;       // window height of the sheet
    RECT m_TitleBand{};      // left-list mode only
};

CSheetGeometryOut ComputeSheetGeometry(const CSheetGeometryIn& in, const CSheetUnits& du);

// The horizontal shift of the buttons in the band: the growth of the window
// width (less the help pane's width with one), never below 0, minus 4.
int GetSheetButtonShift(int oldWindowWidth, int newWindowWidth, BOOL helpPane, const CSheetUnits& du);

// A button of height h centred vertically in the band [bandTop, bandBottom).
int CentreInBand(int bandTop, int bandBottom, int h);

// The title of a page: its page title when there is one, else the caption
// of its tab; empty for an index outside both.
CString GetSheetPageTitle(const CStringArray& pageTitles, const CStringArray& tabCaptions, int index);
