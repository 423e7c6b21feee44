#pragma once
// CPdfViewer: an owner-drawn button control that shows every page of a PDF
// file one under the other, scrollable, keeping the two most recently
// needed pages as bitmaps.

#include "fw/ctrls.h"
#include "fw/gdi.h"
#include "fw/msgmap.h"
#include "print/pdfdocument.h"
#include "print/pdfviewerlogic.h"

class CPdfViewer : public CButton {
public:
    CPdfViewer();
    ~CPdfViewer() override;

    // Resets the scroll position and the cache; false when the file cannot
    // be read (the control then stays white). The owner repaints.
    bool LoadFile(const char* path);
    bool Print();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int GetPageHeight() const { return m_nPageHeight; }
    int GetPageCount() const { return m_nPageCount; }
    int GetMaxScroll() const { return m_nMaxScroll; }
    // Scroll position in pixels, kept within the range; repaints.
    void SetScrollPosition(int position);
    // The scroll position as page and offset; set before the first layout
    // it is taken by that layout. A new layout (another size) keeps it.
    CPdfPagePosition GetPagePosition() const;
    void SetPagePosition(const CPdfPagePosition& position);
    // How many pages were rendered since the last load (for tests).
    int GetRenderCount() const { return m_nRenders; }

    int m_nScrollPos = 0;
    int m_nMaxPageWidth = 800;
    int m_nSeparatorStyle = 0;  // 0 a frame around each page, 1 a line under it
    COLORREF m_crFrame = 0xE0E0E0;
    CString m_strFileName;
    CPdfDocument m_Document;

    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Relayout();
    void UpdateScrollBar();
    void DrawPage(HDC dc, int index, int x, int y);
    CBitmap RenderBitmap(HDC reference, int page);
    void DrawPageFrame(HDC dc) const;
    void DrawPageLabel(HDC dc, int page) const;
    void DropBitmaps();

    CBitmap m_pages[2];
    int m_nCachedFirst = -2;
    int m_nPointWidth = 0;
    int m_nPointHeight = 0;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nPageLeft = 0;
    int m_nPageCount = 0;
    int m_nMaxScroll = 0;
    int m_nScrollBarMax = -1;
    bool m_bLayout = true;
    bool m_bPendingPosition = false;
    CPdfPagePosition m_PendingPosition;
    int m_nRenders = 0;
};
