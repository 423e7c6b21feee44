#pragma once
// Reading PDF files for the screen and the printer, over the program's own
// reader (print/pdfreader.h): CPdfDocument holds a whole file for the
// viewer - page size, outline, pages drawn into a device context -
// CPdfDirectFile opens a file to print all or some of its pages through
// the print dialog.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "print/pdfreader.h"

class CDC;
class CWnd;

class CPdfDocument {
public:
    CPdfDocument() = default;
    ~CPdfDocument() { Close(); }
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Drops a loaded document first; false when the file cannot be read
    // or lies outside what the reader takes.
    bool Load(const char* path);
    void Close();
    bool IsLoaded() const { return m_nDocument != 0; }
    int GetPageCount() const { return m_nDocument ? m_reader.GetPageCount() : 0; }
    // The first page's size in whole points (0, 0 without a document); all
    // pages are taken to have it.
    void GetFirstPageSize(int& width, int& height) const;
    // Draws a page (from 1) at the DC's origin at dpi dots per inch.
    bool RenderPage(CDC* dc, int page, int dpi);
    // Titles and pages of the outline in file order; the count.
    int GetOutlines(CStringArray& texts, CDWordArray& pages) const;

    CString m_strFileName;
    int m_nDocument = 0;  // 1 while a document is loaded

private:
    CPdfReader m_reader;
};

class CPdfDirectFile {
public:
    CPdfDirectFile() = default;
    ~CPdfDirectFile() { Close(); }
    CPdfDirectFile(const CPdfDirectFile&) = delete;
    CPdfDirectFile& operator=(const CPdfDirectFile&) = delete;

    bool Open(const char* path);
    void Close();
    // Whole points; 0, 0 without a file or outside its pages.
    void GetPageSize(int page, int& width, int& height) const;
    bool RenderPage(CDC* dc, int page, int dpi);
    // Through the print dialog: every page, or the chosen range of a file
    // of two or more pages; false after Cancel (silent) or a printer error
    // (the job is aborted and the user told).
    bool Print(CWnd* parent);

    CString m_strFileName;
    int m_nHandle = 0;  // above 0 while a file is open

private:
    CPdfReader m_reader;
};

#ifdef _WIN32
// Ends a printed page (EndPage); tests put a failing one in its place.
// nullptr restores EndPage.
typedef int(WINAPI* PdfPageEndFunction)(HDC);
void SetPdfPageEndFunctionForTest(PdfPageEndFunction function);
#endif
