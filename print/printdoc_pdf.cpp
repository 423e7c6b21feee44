/*
 * Renders the display list through a PDF writer. WritePdfFile chooses between a single blank page
 * and WritePdf, then saves the result. WritePdf starts the document, fits the layout to a page
 * measured in points, hands over images and fonts, and only then draws the items in list order.
 * Image handles are kept in the document's own image entries, so they are valid only for the
 * writer of the current run.
 */
#include <memory>

#include "print/kix.h"
#include "print/pdfwriter.h"
#include "print/printdoc.h"

namespace {

// Same bit as DT_NOPREFIX, which the screen and printer drawing also adds to its text flags.
const UINT kNoPrefix = 0x800;

}  // namespace

RECT CPrintDocument::TransformRect(const RECT& r) const
{
    // Fractions are cut off: at scale 0.2833 and origin 0, a coordinate of 1000 lands on 283.
    const double s = m_dScale;
    const int l = m_rcTarget.left;
    const int t = m_rcTarget.top;
    return RECT{l + static_cast<LONG>(r.left * s), t + static_cast<LONG>(r.top * s),
                static_cast<LONG>(r.right * s + l), static_cast<LONG>(r.bottom * s + t)};
}

bool CPrintDocument::IsEmpty() const
{
    for (const auto& item : m_items) {
        if (item->m_nKind != kItemPageBreak)
            return false;
    }
    return true;
}

void CPrintDocument::DrawItemPdf(CPdfWriter& writer, const CPrintItem& item)
{
    const RECT r = TransformRect(item.m_rect);
    switch (item.m_nKind) {
    case kItemLine:
        if (item.m_color == kNoColor)
            return;
        writer.SetStrokeColor(item.m_color);
        writer.DrawLine(r.left, r.top, r.right, r.bottom);
        break;
    case kItemFrame:
        if (item.m_color == kNoColor)
            return;
        writer.SetStrokeColor(item.m_color);
        writer.DrawRect(r.left, r.top, r.right, r.bottom);
        break;
    case kItemFilledRect:
        writer.FillRect(item.m_color, r.left, r.top, r.right, r.bottom);
        break;
    case kItemText: {
        // This face is drawn as bars and needs no font. WritePdf uses the same test when
        // registering fonts, so both places must change together.
        if (IsKixFace(item.m_strFace)) {
            writer.DrawKixBars(item.m_strText, r.left, r.top, item.m_nSize, item.m_color);
            break;
        }
        writer.SelectFont(item.m_strFace, item.m_bBold, item.m_nSize);
        writer.SetTextColor(item.m_color);
        writer.SetTextUnderline(false);
        RECT textRect = r;
        writer.DrawText(item.m_strText, &textRect, item.m_nFormat | kNoPrefix);
        break;
    }
    case kItemImage: {
        if (item.m_nImageId < 1)
            return;
        // An unknown id finds the default entry, which has no PDF handle.
        const CPrintImage* image = FindImage(item.m_nImageId);
        if (image->m_nPdfHandle < 1)
            return;
        writer.DrawImage(image->m_nPdfHandle, r.left, r.top, r.right - r.left, r.bottom - r.top);
        break;
    }
    default:
        break;
    }
}

bool CPrintDocument::WritePdf(CPdfWriter& writer, BOOL landscape)
{
    const int width = landscape ? 842 : 595;
    const int height = landscape ? 595 : 842;
    writer.NewDocument(width, height);
    writer.m_bFitTexts = m_bFitTexts;
    for (int i = 0; i < m_outlineTitles.GetSize(); ++i)
        writer.AddOutline(m_outlineTitles[i], m_outlinePages[static_cast<size_t>(i)]);
    // Flags 1 and 4 together centre the layout both ways. This replaces any earlier scale and
    // target, so a later screen or printer drawing has to fit again.
    FitToRect(5, 0, 0, width, height);
    m_defaultImage->m_nPdfHandle = 0;
    for (const auto& image : m_images) {
        // Clears the handle of an earlier run; DrawItemPdf skips images whose handle is below 1.
        image->m_nPdfHandle = 0;
        if (!image->m_strFileName.IsEmpty())
            image->m_nPdfHandle = writer.AddImage(image->m_strFileName);
    }
    for (const auto& item : m_items) {
        if (item->m_nKind == kItemText && !IsKixFace(item->m_strFace))
            writer.RegisterFont(item->m_strFace, item->m_bBold);
    }
    for (const auto& item : m_items) {
        if (item->m_nKind == kItemPageBreak)
            writer.EndPage();
        else
            DrawItemPdf(writer, *item);
    }
    // The last page has no break item behind it and is closed here: two breaks make two calls in
    // the loop and this third one.
    writer.EndPage(true);
    return writer.Finish();
}

bool CPrintDocument::WritePdfFile(BOOL landscape, const char* path, CString* error, DWORD* osError,
                                  CPdfWriter* writer)
{
    // Owns the writer only when the caller passed none; a passed writer stays the caller's and can
    // be queried after the call.
    std::unique_ptr<CPdfWriter> own;
    if (!writer) {
        own.reset(new CPdfWriter);
        writer = own.get();
    }
    bool built;
    if (IsEmpty()) {
        // Nothing to draw: the file asked for holds one blank page.
        writer->NewDocument(landscape ? 842 : 595, landscape ? 595 : 842);
        built = writer->Finish();
    } else {
        built = WritePdf(*writer, landscape);
    }
    if (!built) {
        if (error)
            *error = writer->GetError();
        return false;
    }
    // Build and save failures are told apart by the error text, so it is emptied here even if the
    // caller's string held something.
    if (!writer->Save(path)) {
        if (error)
            error->Empty();
        if (osError)
            *osError = writer->GetSaveError();
        return false;
    }
    return true;
}
