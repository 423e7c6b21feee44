#pragma once
// The page display list: drawing items in tenths of a millimetre on one page
// layout, split into pages by page-break items. Preview, printer and PDF
// output all draw the same list. The document owns its items and images.
//
// Print protocol of every feature that prints through the preview page:
// ResetPrintDocuments(); fill g_PrintDocPortrait and/or g_PrintDocLandscape;
// set g_LandscapeAvailable, g_LandscapeShown, g_PreviewFrameColor and
// g_PrintTitle; post command 32810 to the main window.

#include <memory>
#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// COLORREF of guide marks: drawn light grey on screen, never printed.
const COLORREF kNoColor = 0x010101;

enum PrintItemKind {
    kItemNone = 0,
    kItemLine = 1,
    kItemFrame = 2,
    kItemFilledRect = 3,
    kItemText = 5,
    kItemImage = 6,
    kItemPageBreak = 7,
};

class CPrintItem {
public:
    CPrintItem() { Reset(); }
    void Reset();

    int m_nKind;
    RECT m_rect;  // a line runs from (left, top) to (right, bottom)
    COLORREF m_color;
    CString m_strText;
    CString m_strFace;
    int m_nSize;  // points
    BOOL m_bBold;
    UINT m_nFormat;  // DrawText flags of a text item
    int m_nImageId;
    int m_nPenWidth;  // device units while printing
};

class CImage;
class CPdfWriter;

class CPrintImage {
public:
    CPrintImage();  // takes the next id of the image counter
    int m_nId;
    int m_nPdfHandle;  // the PDF writer's number while a PDF is written
    CString m_strFileName;
    // The decoded picture; null when the file could not be decoded (and in
    // the native build, which has no decoder).
    std::shared_ptr<CImage> m_pPicture;
};

// Decodes a picture file for the print document; null on failure.
std::shared_ptr<CImage> LoadPrintPicture(const char* fileName);

class CPrintDocument {
public:
    CPrintDocument();
    CPrintDocument(const CPrintDocument&) = delete;
    CPrintDocument& operator=(const CPrintDocument&) = delete;

    void Reset();

    // Building. NewItem appends an item with default fields; when memory runs
    // out nothing is appended and the caller's writes land in the default item.
    CPrintItem* NewItem();
    void AddLine(int x1, int y1, int x2, int y2);
    void AddFilledRect(COLORREF color, int left, int top, int right, int bottom);
    // An empty text adds nothing; "\r" is removed.
    void AddText(const char* text, const RECT* rect, UINT format, int size, BOOL bold);
    void SetFontFace(const char* face) { m_strFace = face; }
    // 0 for a missing file; one entry per file name (ignoring case).
    int AddImageFile(const char* fileName);
    // The entry with that id, else the empty default entry.
    CPrintImage* FindImage(int id);
    void AddImage(int imageId, int left, int top, int right, int bottom);
    // An outline entry for the page the next item lands on; a PDF of the
    // document gets an outline only when entries were added.
    void AddOutline(const char* title);
    int GetOutlineCount() const { return m_outlineTitles.GetSize(); }

    // Reading.
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const CPrintItem& GetItem(int index) const { return *m_items[static_cast<size_t>(index)]; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    int GetPageCount() const;
    int GetPageStart(int page) const;
    // Fits the page layout into the device rectangle (align flags: 1 centre
    // horizontally, 2 right, 4 centre vertically, 8 bottom).
    void FitToRect(UINT align, int left, int top, int right, int bottom);
    double GetScale() const { return m_dScale; }
    const RECT& GetTargetRect() const { return m_rcTarget; }

    // Output. The item transform maps the layout with the scale and the
    // target rectangle's top-left corner (FitToRect).
    RECT TransformRect(const RECT& rect) const;
    // True when the items are only page breaks, or there are none.
    bool IsEmpty() const;
#ifdef _WIN32
    void DrawItem(HDC dc, const CPrintItem& item);
    int DrawPage(HDC dc, int page, UINT align, int left, int top, int right, int bottom);
    // Prints through the print dialog; false on Cancel (silent) and on a
    // failure (the job is aborted and the user told).
    bool Print(BOOL landscape, HWND parent);
    // Writes the document as PDF, asking for the path unless ask is off and
    // a name is given; a failure other than Cancel is shown to the user.
    bool SavePdf(BOOL landscape, const char* fileName, BOOL ask);
#endif
    void DrawItemPdf(CPdfWriter& writer, const CPrintItem& item);
    bool WritePdf(CPdfWriter& writer, BOOL landscape);
    // SavePdf without dialog and message: writes the PDF to path (one blank
    // page for an empty document); on failure *error tells why.
    // A failed save leaves *error empty and the OS error in *osError.
    bool WritePdfFile(BOOL landscape, const char* path, CString* error, DWORD* osError = nullptr,
                      CPdfWriter* writer = nullptr);

    // Measuring, in tenths of a millimetre; sizes in points.
    // Height of the text's lines by the Helvetica-Bold width table; sets the
    // rectangle's right edge from the widest line. Needs no device.
    static int MeasureText(const char* text, RECT* rect, int size);
    // Word wrap to width, measured with the document's face at 12 points.
    int WrapText(const char* text, CStringArray& lines, int width) const;
    void GetAverageCharSize(SIZE* size, int fontSize) const;

    // Fields that callers set directly.
    COLORREF m_clrFrame;
    COLORREF m_clrBackground;
    RECT m_rcPage;       // page layout
    COLORREF m_clrText;  // of new text items
    COLORREF m_clrLine;  // of new lines
    BOOL m_bFitTexts;    // the PDF writer shortens texts that do not fit
    BOOL m_bPageRange;   // the print dialog offers a page range
    int m_nPenWidth;     // of new lines and filled rectangles
    BOOL m_bPrinting;    // pen widths above 1 apply only while printing
    CString m_strFace;   // of new text items

private:
    int TextWidth(const CString& text) const;

    CStringArray m_outlineTitles;
    std::vector<int> m_outlinePages;
    CPrintItem m_defaultItem;
    std::unique_ptr<CPrintImage> m_defaultImage;
    std::vector<std::unique_ptr<CPrintItem>> m_items;
    std::vector<std::unique_ptr<CPrintImage>> m_images;
    double m_dScale;
    RECT m_rcTarget;
};

// The application's two documents and the print state of the preview page.
extern CPrintDocument g_PrintDocPortrait;
extern CPrintDocument g_PrintDocLandscape;
extern bool g_LandscapeAvailable;
extern bool g_LandscapeShown;
extern COLORREF g_PreviewFrameColor;
extern CString g_PrintTitle;
// Image ids count up from 1 for the whole run.
extern int g_NextImageId;

void ResetPrintDocuments();
