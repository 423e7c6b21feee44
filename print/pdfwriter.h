#pragma once
// CPdfWriter: the drawing operations of a print document as a PDF. Two back
// ends, chosen by NewDocument: the QuickPDF library when it is usable (every
// call goes to the library, which also makes the file), else a PDF 1.4 file
// of our own built in memory: ASCII85 page contents, the standard fonts
// Helvetica (/F0) and Helvetica-Bold (/F1) in WinAnsiEncoding, images
// (palette, RGB or JPEG as it is), cross-reference table and trailer.
//
// Coordinates are points from the page's top-left corner, y downwards; the
// writer turns them into PDF space with y' = page height - y.
//
// Life of a writer (one save): NewDocument; drawing and EndPage calls;
// Finish (the own back end assembles the file: GetOutput holds it); Save.
// NewDocument starts over at any time.
//
// Own file, object by object (n pages, K images, P palettes, R = 2n + 4):
//   1 catalog, 2 outlines, 3 page tree,
//   4 + 2i page i, 5 + 2i its content (ASCII85),
//   R resources, R + 1 /F0, R + 2 /F1,
//   R + 3 .. R + 2 + K images /Im1../ImK,
//   R + 3 + K .. palettes (/Cs<object number>),
//   then the outline entries, when there are any,
//   then xref with n + ... + 1 entries (the free entry first) and trailer.

#include <cstdint>
#include <string>
#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CQuickPdf;

// PDF's ASCII85 filter: 4 bytes to 5 characters from '!', "z" for four
// zero bytes, a short last group with (bytes + 1) characters, then "~>".
void Ascii85Encode(const uint8_t* data, size_t size, std::string& out);
// The length Ascii85Encode appends, end marker included.
size_t Ascii85Length(const uint8_t* data, size_t size);

// A COLORREF channel as PDF fraction in hundredths (255 -> 100, 128 -> 50).
int PdfColorHundredths(int channel);
// "0.50": the fraction with a decimal point whatever the locale.
std::string PdfFraction(int hundredths);

class CPdfWriter {
public:
    // The library object decides the back end; null: GetQuickPdf().
    explicit CPdfWriter(CQuickPdf* library = nullptr);
    CPdfWriter(const CPdfWriter&) = delete;
    CPdfWriter& operator=(const CPdfWriter&) = delete;

    int NewDocument(int width, int height);
    bool UsesLibrary() const { return m_bLibrary; }

    void SetTextColor(COLORREF color);
    void SetStrokeColor(COLORREF color);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int left, int top, int right, int bottom);
    void FillRect(COLORREF color, int left, int top, int right, int bottom);

    bool RegisterFont(const char* face, BOOL bold);
    void SelectFont(const char* face, BOOL bold, int size);
    void SetFontIndex(int index, int size);
    int GetTextWidth(const char* text);

    // DrawText-style flags: DT_CENTER 1, DT_RIGHT 2, DT_VCENTER 4,
    // DT_WORDBREAK 0x10, DT_SINGLELINE 0x20, DT_CALCRECT 0x400. Returns the
    // height used; with DT_CALCRECT only the rectangle's right edge is set.
    int DrawText(const char* text, RECT* rect, UINT format);
    // One line at baseline y (PDF space) inside the rectangle's columns.
    int DrawTextLine(const char* text, int y, const RECT& rect, UINT format);
    int WrapLines(const char* text, int width, CStringArray& lines, BOOL wordBreak);

    // A text in the "KIX Barcode" face as filled bars of the face's
    // geometry at size points; left and top as for DrawText.
    void DrawKixBars(const char* code, int left, int top, int size, COLORREF color);

    int AddImage(const char* fileName);
    // An outline entry (a table-of-contents line) leading to a page from 1;
    // the own back end only. Without entries the outline stays empty.
    void AddOutline(const char* title, int page);
    void DrawImage(int number, int left, int top, int width, int height);

    // Ends the page being drawn: the own back end keeps a non-empty content
    // as a finished page; the library gets a new page unless it is the last.
    void EndPage(bool last = false);
    // Library only: texts are drawn without underline.
    void SetTextUnderline(bool on);
    int GetPageCount() const { return static_cast<int>(m_pageEnds.size()); }
    const std::string& GetPageContent() const { return m_content; }

    // Assembles the own file; false (and GetError) when an image file
    // cannot be loaded. A document without pages gets one blank page.
    bool Finish();
    const std::string& GetOutput() const { return m_output; }
    const CString& GetError() const { return m_strError; }
    // Writes to a temporary file beside the path, then replaces the path;
    // false with the old file intact when any step fails.
    bool Save(const char* path);
    // The OS error of the last failed own save (0 for the library's).
    DWORD GetSaveError() const { return m_dwSaveError; }

    BOOL m_bFitTexts;

private:
    int TextUnits(const char* text, int length) const;
    int FittingLength(const char* text, int length, int width);
    CString FitLine(const CString& line, int width);
    int LibraryFontIndex(const CString& name) const;
    void AppendColor(COLORREF color, const char* op);

    CDWordArray m_fontIds;
    bool m_bLibrary;
    std::string m_content;
    CStringArray m_fontNames;
    std::string m_pageData;          // the finished pages' contents, one after another
    std::vector<size_t> m_pageEnds;  // where each finished page ends in it
    CStringArray m_imageFiles;
    CStringArray m_outlineTitles;
    std::vector<int> m_outlinePages;
    COLORREF m_clrText;
    int m_nFontIndex;
    int m_nFontSize;
    int m_nPageWidth;
    int m_nPageHeight;
    std::string m_output;  // grows geometrically
    CString m_strError;
    DWORD m_dwSaveError;
    CQuickPdf* m_pLibrary;
};
