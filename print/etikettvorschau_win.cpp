/*
 * Paints the sheet preview, fits it to A4 and turns clicks into a selection. Painting and hit
 * testing both take a fresh geometry from the client size and the public fields, so a click finds
 * the cell that was drawn. Nothing is cached, hence changed fields need only a repaint.
 */
#include "print/etikettvorschau.h"

namespace {

const COLORREF kSheetFrame = 0xA0A0A0;
const COLORREF kCellLine = 0xE0E0E0;
// A COLORREF keeps red in the lowest byte.
const COLORREF kSelectedFill = 0x0000FF;

}  // namespace

BEGIN_MESSAGE_MAP(CEtikettVorschau, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSheetPreviewGeometry CEtikettVorschau::GetGeometry() const
{
    RECT client = {};
    GetClientRect(&client);
    return ComputeSheetPreview(client, m_nMargins, m_nColumns, m_nRows);
}

void CEtikettVorschau::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const CSheetPreviewGeometry g = GetGeometry();
    if (g.sheet.right <= g.sheet.left || g.sheet.bottom <= g.sheet.top)
        return;
    HDC dc = dis->hDC;
    {
        // Declared before selectPen and so destroyed after it: a pen must not be deleted while it
        // is selected.
        CPen cellPen(PS_SOLID, 1, kCellLine);
        CDCState state(dc);
        ::FillRect(dc, &g.sheet, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::IntersectClipRect(dc, g.sheet.left, g.sheet.top, g.sheet.right, g.sheet.bottom);
        CDCSelect selectPen(dc, cellPen);
        CDCSelect selectBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
        for (int i = 0; i < g.columns * g.rows; ++i) {
            const RECT cell = GetSheetPreviewCell(g, i);
            ::Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
            if (m_bSelectable && i == m_nSelected) {
                // Leaves the cell's outline visible: for a cell from 10 to 50 the lines are at 10
                // and 49, the fill covers 11 to 48.
                const RECT inner = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
                ::FillRect(dc, &inner, CBrush(kSelectedFill));
            }
        }
    }
    ::FrameRect(dc, &g.sheet, CBrush(kSheetFrame));
}

void CEtikettVorschau::FitToA4()
{
    RECT client = {};
    GetClientRect(&client);
    const SIZE fitted = FitSizeToA4(SIZE{client.right - client.left, client.bottom - client.top});
    RECT window = {};
    GetWindowRect(&window);
    // SetWindowPos expects the outer size, so the border is added to the fitted client size.
    const int extraX = (window.right - window.left) - (client.right - client.left);
    const int extraY = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(nullptr, 0, 0, fitted.cx + extraX, fitted.cy + extraY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEtikettVorschau::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bSelectable)
        return;
    const int cell = HitTestSheetPreview(GetGeometry(), point);
    // A click beside the labels keeps the old selection.
    if (cell < 0)
        return;
    m_nSelected = cell;
    Invalidate();
}
