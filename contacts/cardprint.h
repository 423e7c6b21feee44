#pragma once
// The gallery's two printouts as portable item lists, in tenths of a
// millimetre on A4 (2100 x 2970 upright, 2970 x 2100 across): the cards in
// columns, and the cards by initial letter with a strip of letter tabs at
// the right. The print layer turns the items into its print documents
// through the contact services (GetCardPrintService); until one
// is installed the page's print commands stay disabled.
//
// Geometry: the margins (mm) are clamped so that the print area holds at
// least the header and CARD_PRINT_MIN_ROWS lines and every column at least
// CARD_PRINT_MIN_COLUMN; the cards start two lines below the top of the
// area, the rows of a column are counted from there, and a card taller
// than a column is cut at the column's bottom.

#include <functional>
#include <vector>

#include "contacts/cardgallery.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum CardPrintKind : int {
    CARD_PRINT_TEXT = 0,
    CARD_PRINT_LINE = 1,
    CARD_PRINT_FRAME = 2,
    CARD_PRINT_IMAGE = 3,
    CARD_PRINT_PAGE_BREAK = 7,
};

// Text formats (the values of the Windows DrawText flags).
enum : UINT {
    CARD_DT_CENTER = 0x0001,
    CARD_DT_RIGHT = 0x0002,
    CARD_DT_VCENTER = 0x0004,
    CARD_DT_BOTTOM = 0x0008,
    CARD_DT_SINGLELINE = 0x0020,
    CARD_DT_NOPREFIX = 0x0800,
};

enum : int {
    CARD_PRINT_INNER_MARGIN = 50,
    CARD_PRINT_TAB_STRIP = 180,
    CARD_PRINT_MIN_ROWS = 8,
    CARD_PRINT_MIN_COLUMN = 200,
    CARD_PRINT_MIN_LINE = 10,
    IDS_PRINT_DEFAULT_TITLE = 29064,
    IDS_PRINT_PAGE = 29065,
};

struct CCardPrintItem {
    int kind = CARD_PRINT_TEXT;
    RECT rect = {0, 0, 0, 0};
    CString text;  // text; the image file for an image
    int points = 0;
    int bold = 0;
    COLORREF colour = 0;
    UINT format = 0;
    int penWidth = 0;  // frames only; 0 = the document's own
};

struct CCardPrintout {
    RECT pageLayout = {0, 0, 0, 0};
    std::vector<CCardPrintItem> items;
    int pages = 0;
};

// What the printouts need of the print side: the height of "0" at a point
// size, and a photo's file with its pixel size (false: no photo).
struct CCardPrintMeasure {
    std::function<int(int points)> lineHeight;
    std::function<bool(const CString& photo, CString& path, int& width, int& height)> image;
};

struct CCardPrintSettings {
    int orientation = 0;  // 0 upright, 1 across
    CString title;
    int columns = 3;
    int margins[4] = {10, 10, 10, 10};  // left, top, right, bottom in mm
    int showPhotos = 0;
};

void PrintGallery(const CCardGallery& gallery, const CCardPrintSettings& settings, const CCardPrintMeasure& measure,
                  CCardPrintout& out);
void PrintIndex(const CCardGallery& gallery, const CCardPrintSettings& settings, const CCardPrintMeasure& measure,
                CCardPrintout& out);

// The print area (tenths of a mm) of a page of the given size under the
// margins, with reserveRight tenths kept free at the right of it.
RECT ComputeCardPrintArea(int pageWidth, int pageHeight, const int margins[4], int lineHeight, int reserveRight);

// A line as printed: the leading "<icon>..</icon>" and every "<red>" and
// "<green>" removed.
CString StripCardLineTags(const CString& line);

// Which printout the page asks for.
enum CardPrintKindOfPage {
    CARD_PRINTOUT_GALLERY = 0,
    CARD_PRINTOUT_INDEX = 1
};
// The print side (IContactServices; null: printing is not available). show takes both printouts (upright and across) and the
// title (empty for the index printout); TRUE when they were shown.
struct CCardPrintService {
    CCardPrintMeasure measure;
    // Shows the printouts; title is empty for the index printout.
    std::function<BOOL(int kind, const CCardPrintout& portrait, const CCardPrintout& landscape,
                       const CString& title)>
        show;
};
