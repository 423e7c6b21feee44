/*
 * Translates the contacts' printout items into print document items, in the order given, and
 * measures text for their layout. The fill functions set the page rectangle first and then append
 * to the document without clearing it, so the caller passes a fresh or reset one. Measuring goes
 * through the static CPrintDocument::MeasureText, so no document object is needed.
 */
#include "app/printhooks.h"

#include "print/printdoc.h"

void FillContactPrintout(const std::vector<ContactPrintItem>& items, CPrintDocument& doc)
{
    // A4 upright in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm.
    doc.m_rcPage = RECT{0, 0, 2100, 2970};
    for (const ContactPrintItem& item : items) {
        if (item.kind == ContactPrintItem::kPageBreak) {
            doc.NewItem()->m_nKind = kItemPageBreak;
            continue;
        }
        doc.AddText(item.text, &item.rect, item.format, item.size, item.bold);
    }
}

void FillCardPrintout(const CCardPrintout& printout, CPrintDocument& doc)
{
    doc.m_rcPage = printout.pageLayout;
    for (const CCardPrintItem& item : printout.items) {
        const RECT& r = item.rect;
        switch (item.kind) {
        case CARD_PRINT_TEXT:
            // AddText takes no colour, so the colour is set on the document before the call; lines
            // below work the same way.
            doc.m_clrText = item.colour;
            doc.AddText(item.text, &r, item.format, item.points, item.bold);
            break;
        case CARD_PRINT_LINE:
            doc.m_clrLine = item.colour;
            doc.AddLine(r.left, r.top, r.right, r.bottom);
            break;
        case CARD_PRINT_FRAME: {
            CPrintItem* frame = doc.NewItem();
            frame->m_nKind = kItemFrame;
            frame->m_rect = r;
            frame->m_color = item.colour;
            // A width of zero or less means the document's current pen width.
            frame->m_nPenWidth = item.penWidth > 0 ? item.penWidth : doc.m_nPenWidth;
            break;
        }
        case CARD_PRINT_IMAGE:
            // An id of 0 means there is no picture to place, and the item is skipped.
            if (const int id = doc.AddImageFile(item.text))
                doc.AddImage(id, r.left, r.top, r.right, r.bottom);
            break;
        case CARD_PRINT_PAGE_BREAK:
            doc.NewItem()->m_nKind = kItemPageBreak;
            break;
        default:
            break;
        }
    }
    // Back to black, so the last item's colours do not carry over to whatever is added to the
    // document next.
    doc.m_clrText = 0;
    doc.m_clrLine = 0;
}

int CPrintDocumentMetrics::GetLineHeight(int size)
{
    RECT r = {0, 0, 0, 0};
    return CPrintDocument::MeasureText("ABC", &r, size);
}

int CPrintDocumentMetrics::GetTextWidth(const CString& text, int size)
{
    // The width is read from the rectangle MeasureText adjusts, while the line height above is its
    // return value.
    RECT r = {0, 0, 0, 0};
    CPrintDocument::MeasureText(text, &r, size);
    return r.right - r.left;
}

CCardPrintMeasure MakeCardPrintMeasure()
{
    CCardPrintMeasure measure;
    measure.lineHeight = [](int points) {
        RECT r = {0, 0, 0, 0};
        return CPrintDocument::MeasureText("0", &r, points);
    };
    return measure;
}
