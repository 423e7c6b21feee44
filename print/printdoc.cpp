/*
 * Builds, measures and scales the page display list. Drawing items come from NewItem and copy the
 * document's current colour, pen or face where one applies, so changing those fields affects later
 * items only. Pages are not stored: the page count and page starts are found by counting break
 * items in list order. FitToRect has to run before drawing, because it sets the scale and target
 * rectangle that the item transform reads.
 */
#include "print/printdoc.h"

#include <new>

#include "base/textextent.h"
#include "base/tokenizer.h"
#include "fw/osenv.h"

// A constant initialiser, so the counter is set before the constructors of the two documents below
// take ids for their default images.
int g_NextImageId = 1;
CPrintDocument g_PrintDocPortrait;
CPrintDocument g_PrintDocLandscape;
bool g_LandscapeAvailable = false;
bool g_LandscapeShown = false;
COLORREF g_PreviewFrameColor = 0xA0A0A0;
CString g_PrintTitle;

namespace {

// One point is 1/72 inch, or 254 / 72 = 3.5278 tenths of a millimetre.
const double kMM10PerPoint = 3.5278;

}  // namespace

void CPrintItem::Reset()
{
    m_nKind = kItemNone;
    m_rect = RECT{0, 0, 0, 0};
    m_color = 0;
    m_strText.Empty();
    m_strFace = "Arial";
    m_nSize = 10;
    m_bBold = FALSE;
    m_nFormat = 0;
    m_nImageId = 0;
    m_nPenWidth = 1;
}

CPrintImage::CPrintImage()
    : m_nId(g_NextImageId++), m_nPdfHandle(0)
{
}

CPrintDocument::CPrintDocument()
    : m_defaultImage(new CPrintImage)
{
    Reset();
}

// The default image and the id counter survive a reset: FindImage always has an entry to return,
// and an id from before the reset cannot match an image added later.
void CPrintDocument::Reset()
{
    m_items.clear();
    m_images.clear();
    m_outlineTitles.RemoveAll();
    m_outlinePages.clear();
    m_rcPage = RECT{0, 0, 2100, 2970};
    m_dScale = 1;
    m_rcTarget = RECT{0, 0, 0, 0};
    m_clrFrame = 0;
    m_clrBackground = 0xFFFFFF;
    m_clrText = 0;
    m_clrLine = 0;
    m_bFitTexts = FALSE;
    m_bPageRange = FALSE;
    m_bPrinting = FALSE;
    m_nPenWidth = 1;
    m_strFace = "Arial";
}

// Each item has its own allocation, so the returned pointer stays valid while the list grows,
// until Reset. The shared default item is cleared first so that it carries nothing over from an
// earlier failure.
CPrintItem* CPrintDocument::NewItem()
{
    try {
        m_items.push_back(std::make_unique<CPrintItem>());
        return m_items.back().get();
    } catch (const std::bad_alloc&) {
        m_defaultItem.Reset();
        return &m_defaultItem;
    }
}

void CPrintDocument::AddLine(int x1, int y1, int x2, int y2)
{
    CPrintItem* item = NewItem();
    item->m_nKind = kItemLine;
    item->m_rect = RECT{x1, y1, x2, y2};
    item->m_color = m_clrLine;
    item->m_nPenWidth = m_nPenWidth;
}

void CPrintDocument::AddFilledRect(COLORREF color, int left, int top, int right, int bottom)
{
    CPrintItem* item = NewItem();
    item->m_nKind = kItemFilledRect;
    item->m_rect = RECT{left, top, right, bottom};
    item->m_color = color;
    item->m_nPenWidth = m_nPenWidth;
}

void CPrintDocument::AddText(const char* text, const RECT* rect, UINT format, int size, BOOL bold)
{
    if (!text || !*text)
        return;
    CPrintItem* item = NewItem();
    item->m_nKind = kItemText;
    item->m_strText = text;
    item->m_strText.Remove('\r');
    item->m_rect = *rect;
    item->m_nFormat = format;
    item->m_nSize = size;
    item->m_bBold = bold;
    item->m_strFace = m_strFace;
    item->m_color = m_clrText;
}

// A file already listed returns its id without being decoded again. A picture that fails to decode
// still keeps its entry and id. When memory runs out the default entry takes the file, and
// FindImage reaches it because its id is not in the list.
int CPrintDocument::AddImageFile(const char* fileName)
{
    if (!fileName || !*fileName || !fw::FileExists(fileName))
        return 0;
    for (const auto& image : m_images) {
        if (image->m_strFileName.CompareNoCase(fileName) == 0)
            return image->m_nId;
    }
    CPrintImage* image;
    try {
        m_images.push_back(std::make_unique<CPrintImage>());
        image = m_images.back().get();
    } catch (const std::bad_alloc&) {
        image = m_defaultImage.get();
    }
    image->m_strFileName = fileName;
    image->m_pPicture = LoadPrintPicture(fileName);
    return image->m_nId;
}

CPrintImage* CPrintDocument::FindImage(int id)
{
    for (const auto& image : m_images) {
        if (image->m_nId == id)
            return image.get();
    }
    return m_defaultImage.get();
}

void CPrintDocument::AddImage(int imageId, int left, int top, int right, int bottom)
{
    CPrintItem* item = NewItem();
    item->m_nKind = kItemImage;
    item->m_nImageId = imageId;
    item->m_rect = RECT{left, top, right, bottom};
}

int CPrintDocument::GetPageCount() const
{
    int pages = 1;
    for (const auto& item : m_items) {
        if (item->m_nKind == kItemPageBreak)
            ++pages;
    }
    return pages;
}

// Takes a zero-based page and returns the index after that page's opening break. For text, break,
// line, break, text the starts are 0, 2 and 4, and page 3 gives 5, the item count. A page
// therefore runs from its start up to the start of the next.
int CPrintDocument::GetPageStart(int page) const
{
    if (page <= 0)
        return 0;
    int breaks = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<size_t>(i)]->m_nKind == kItemPageBreak && ++breaks == page)
            return i + 1;
    }
    return GetItemCount();
}

void CPrintDocument::FitToRect(UINT align, int l, int t, int r, int b)
{
    const int layoutWidth = m_rcPage.right - m_rcPage.left;
    const int layoutHeight = m_rcPage.bottom - m_rcPage.top;
    m_rcTarget = RECT{l, t, r, b};
    if (layoutWidth <= 0 || layoutHeight <= 0) {
        // An empty layout has no scale to fit; draw it unscaled.
        m_dScale = 1;
        return;
    }
    const double ky = static_cast<double>(b - t) / layoutHeight;
    const double kx = static_cast<double>(r - l) / layoutWidth;
    // The smaller factor keeps the whole layout visible. A 2100 x 2970 layout in 595 x 842 gives
    // kx = 0.2833 and ky = 0.2835, so the width fills up and the height becomes 841. Equal factors
    // leave the full rectangle as target.
    m_dScale = kx < ky ? kx : ky;
    if (kx > ky) {
        const int w = static_cast<int>(layoutWidth * m_dScale);
        int left = l;
        if (align & 2)
            left = r - w;
        else if (align & 1)
            left = l + (r - w - l) / 2;
        m_rcTarget = RECT{left, t, left + w, b};
    } else if (kx < ky) {
        const int h = static_cast<int>(layoutHeight * m_dScale);
        int top = t;
        if (align & 8)
            top = b - h;
        else if (align & 4)
            top = t + (b - t - h) / 2;
        m_rcTarget = RECT{l, top, r, top + h};
    }
}

// Line height is the size plus a fifth in whole points, truncated per line: size 10 gives 12
// points, or 42 tenths, so three lines return 126. The rectangle's bottom is left alone.
int CPrintDocument::MeasureText(const char* text, RECT* rect, int size)
{
    CString clean(text);
    clean.Remove('\r');
    CTokenizer lines(clean, "\n");
    int widest = 0;
    for (int i = 0; i < lines.m_nCount; ++i) {
        int width = GetHelveticaBoldWidth(lines.GetItem(i));
        if (width > widest)
            widest = width;
    }
    rect->right = rect->left + static_cast<int>(widest / 1000.0 * size * kMM10PerPoint);
    return lines.m_nCount * static_cast<int>((size + size * 200 / 1000) * kMM10PerPoint);
}

int CPrintDocument::TextWidth(const CString& text) const
{
    SIZE size;
    GetTextSizeMM10(&size, m_strFace, 12, FALSE, text);
    return size.cx;
}

int CPrintDocument::WrapText(const char* text, CStringArray& lines, int width) const
{
    lines.RemoveAll();
    // The width of an "A" is reserved for the joining blank, even on an empty line. If it measures
    // 40, a line of 150 and a word of 120 need 310 and wrap at width 300.
    const int space = TextWidth("A");
    CString line;
    CString word;
    auto fits = [&]() { return TextWidth(line) + TextWidth(word) + space <= width; };
    auto appendWord = [&]() {
        if (!line.IsEmpty())
            line += ' ';
        line += word;
    };

    for (const char* p = text ? text : "";; ++p) {
        const char c = *p;
        // The terminator counts as a blank so that the last word is flushed too. A word wider than
        // the limit is never split; it becomes a line of its own.
        if (c == ' ' || c == '\0') {
            if (fits()) {
                appendWord();
            } else {
                if (!line.IsEmpty())
                    lines.Add(line);
                line = word;
            }
            word.Empty();
            if (c == '\0')
                break;
        } else if (c == '\n') {
            if (fits()) {
                appendWord();
                lines.Add(line);
            } else {
                // An empty line before an over-long word would print as a gap.
                if (!line.IsEmpty())
                    lines.Add(line);
                lines.Add(word);
            }
            line.Empty();
            word.Empty();
        } else {
            word += c;
        }
    }
    // After a final newline the line is empty, so no blank line is added at the end, whereas two
    // newlines in a row do keep one between them.
    if (!line.IsEmpty())
        lines.Add(line);
    return static_cast<int>(lines.GetSize());
}

void CPrintDocument::GetAverageCharSize(SIZE* size, int fontSize) const
{
    GetTextSizeMM10(size, m_strFace, fontSize, FALSE, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // The sample holds 26 letters and 10 digits. Only the width is averaged; the height stays that
    // of the line.
    size->cx /= 36;
}

void ResetPrintDocuments()
{
    g_PrintDocPortrait.Reset();
    g_PrintDocLandscape.Reset();
    // Must follow Reset, which gives every document the upright layout.
    g_PrintDocLandscape.m_rcPage = RECT{0, 0, 2970, 2100};
    g_LandscapeAvailable = false;
    g_LandscapeShown = false;
    g_PreviewFrameColor = 0xA0A0A0;
    g_PrintTitle.Empty();
}

void CPrintDocument::AddOutline(const char* title)
{
    m_outlineTitles.Add(title ? title : "");
    // Page numbers here start at 1: after one break the entry points to page 2. Titles and pages
    // are parallel lists and must grow together.
    m_outlinePages.push_back(GetPageCount());
}
