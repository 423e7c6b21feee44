/*
 * Turns parsed PDF pages into GDI calls and runs the print job. Both document classes own a reader
 * and share one path: RenderPage hands the DC to RenderInto, which builds a canvas for that one
 * page and lets RenderPdfPage call back into it for lines, rectangles, text and pictures. A
 * document has to be loaded or opened first, as the page methods check their state member before
 * they use the reader. Print calls the same RenderInto with the printer's DC, once per page
 * between StartPage and the end of the page.
 */
#include "print/pdfdocument.h"

#include <commdlg.h>

#include <cmath>
#include <map>
#include <vector>

#include "base/language.h"
#include "fw/gdi.h"
#include "fw/image.h"
#include "fw/wnd.h"
#include "print/pdfrender.h"
#include "print/printdialog.h"

namespace {

const UINT kIdsAppTitle = 128;
const UINT kIdsPrintFailed = 29129;

// Null stands for EndPage itself; Print looks at this pointer at the end of each page.
PdfPageEndFunction s_pageEnd = nullptr;

// Nearest whole pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

// GDI calls this for a matching font; found carries the address of the caller's bool. One hit is
// enough, so it returns 0 to end the enumeration.
int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Helvetica itself where the system has it, else its clone Nimbus Sans,
// else Arial (the same metrics), chosen once per run.
const char* HelveticaFace()
{
    // The lambda runs on the first call only. The pointers it can yield are string literals, so
    // the kept pointer stays valid.
    static const char* face = [] {
        HDC screen = ::GetDC(nullptr);
        const char* chosen = "Arial";
        for (const char* candidate : {"Helvetica", "Nimbus Sans"}) {
            LOGFONTA wanted = {};
            // With DEFAULT_CHARSET the face is looked for in all character sets, so a hit depends
            // on the name alone.
            wanted.lfCharSet = DEFAULT_CHARSET;
            lstrcpynA(wanted.lfFaceName, candidate, LF_FACESIZE);
            bool found = false;
            ::EnumFontFamiliesExA(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
            if (found) {
                chosen = candidate;
                break;
            }
        }
        ::ReleaseDC(nullptr, screen);
        return chosen;
    }();
    return face;
}

// The page's operations drawn with GDI. Helvetica is drawn with the face
// HelveticaFace chooses; every character is placed at its exact advance so that
// rounded pixel widths never add up along a line.
class CGdiPdfCanvas : public CPdfCanvas {
public:
    // These modes hold for the life of the canvas. The transparent background keeps text from
    // painting a box over what lies under it, and baseline alignment lets Text pass the PDF
    // baseline as it is.
    explicit CGdiPdfCanvas(HDC dc) : m_dc(dc), m_state(dc)
    {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    }
    CGdiPdfCanvas(const CGdiPdfCanvas&) = delete;
    CGdiPdfCanvas& operator=(const CGdiPdfCanvas&) = delete;

    void Line(double x1, double y1, double x2, double y2, COLORREF color, double width) override
    {
        // A width of 0.3 rounds to 0, so the lower bound of one pixel keeps thin lines drawn.
        const CPen pen(PS_SOLID, std::max(1, Round(width)), color);
        CDCSelect select(m_dc, pen);
        ::MoveToEx(m_dc, Round(x1), Round(y1), nullptr);
        ::LineTo(m_dc, Round(x2), Round(y2));
    }

    void FrameRect(double left, double top, double right, double bottom, COLORREF color, double width) override
    {
        const CPen pen(PS_SOLID, std::max(1, Round(width)), color);
        CDCSelect selectPen(m_dc, pen);
        // Rectangle fills its inside with the selected brush; the hollow one leaves the page
        // visible there. Rectangle also stops one pixel short on the right and at the bottom,
        // hence the + 1 on those edges.
        CDCSelect selectBrush(m_dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(m_dc, Round(left), Round(top), Round(right) + 1, Round(bottom) + 1);
    }

    void FillRect(double left, double top, double right, double bottom, COLORREF color) override
    {
        // FillRect leaves out the right and bottom edges, so two rectangles that share the edge x
        // = 50 meet without painting that column twice.
        RECT r = {Round(left), Round(top), Round(right), Round(bottom)};
        ::FillRect(m_dc, &r, CBrush(color));
    }

    void Text(double x, double baseline, const std::string& text, bool bold, double size, COLORREF color) override
    {
        // Written as !(size > 0) so that a NaN is turned away too.
        if (text.empty() || !(size > 0) || size > 4000)
            return;
        const int height = std::max(1, Round(size));
        // One font per pixel height and weight: 12 pixels regular has key 24, bold has 25. The
        // first use of a key puts an empty CFont in the map, which is filled just below.
        CFont& font = m_fonts[height * 2 + (bold ? 1 : 0)];
        if (!font.GetSafeHandle())
            MakeFont(font, -height, bold);
        const std::vector<int>& units = Advances(bold);
        std::vector<INT> dx(text.size());
        double position = 0;
        int placed = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            position += units[static_cast<unsigned char>(text[i])] * size / 1000.0;
            // Each advance is the rounded end position less the pixels already given out. Three
            // characters 5.4 wide end at 5.4, 10.8 and 16.2 and get 5, 6 and 5, together 16;
            // rounding each alone would give 15.
            dx[i] = Round(position) - placed;
            placed += dx[i];
        }
        CDCSelect select(m_dc, font);
        ::SetTextColor(m_dc, color);
        ::ExtTextOutA(m_dc, Round(x), Round(baseline), 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx.data());
    }

    void Image(const CPdfImage& image, double left, double top, double right, double bottom) override
    {
        // The size is the difference of rounded edges, not a rounded difference, so pictures that
        // share an edge leave no gap.
        const int w = Round(right) - Round(left);
        const int h = Round(bottom) - Round(top);
        if (w <= 0 || h <= 0)
            return;
        ::SetStretchBltMode(m_dc, HALFTONE);
        // The reader keeps JPEG data compressed, so it is decoded here. If that fails the picture
        // is left out and the page goes on.
        if (image.jpeg) {
            CImage picture;
            if (SUCCEEDED(picture.Load(image.data.data(), image.data.size())))
                picture.StretchBlt(m_dc, Round(left), Round(top), w, h, SRCCOPY);
            return;
        }
        // RGB rows from the top as a top-down 24-bit DIB.
        const int stride = (image.width * 3 + 3) & ~3;
        // DIB rows are padded to four bytes: 5 pixels take 15 bytes and get a stride of 16. The
        // vector starts zeroed, so the padding is defined.
        std::vector<BYTE> bits(size_t(stride) * size_t(image.height));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = &image.data[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
                BYTE* q = &bits[size_t(y) * size_t(stride) + size_t(x) * 3];
                // The reader stores red, green, blue; a DIB wants blue first.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width;
        // The minus sign says that the first row is the top one; a positive height would turn the
        // picture upside down.
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        ::StretchDIBits(m_dc, Round(left), Round(top), w, h, 0, 0, image.width, image.height, bits.data(), &info,
                        DIB_RGB_COLORS, SRCCOPY);
    }

private:
    // A negative height asks GDI for that em size instead of the cell height, and the em is what a
    // PDF font size measures.
    static void MakeFont(CFont& font, int height, bool bold)
    {
        font.CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, HelveticaFace());
    }

    // Advance widths in thousandths of an em, measured once at an em of
    // 1000 pixels.
    const std::vector<int>& Advances(bool bold)
    {
        std::vector<int>& units = m_units[bold ? 1 : 0];
        if (units.empty()) {
            // If the measuring call fails, 556 stays for each character, so text still advances.
            // The table is then no longer empty and is not measured again.
            units.assign(256, 556);
            CFont font;
            // At an em of 1000 pixels a pixel width is already in thousandths: 278 at size 12
            // becomes 278 * 12 / 1000 = 3.336 pixels in Text.
            MakeFont(font, -1000, bold);
            // Declared after font, so it is destroyed first; a font must not be deleted while a DC
            // has it selected.
            CDCSelect select(m_dc, font);
            INT widths[256] = {};
            if (::GetCharWidth32A(m_dc, 0, 255, widths)) {
                for (int c = 0; c < 256; ++c)
                    units[size_t(c)] = widths[c];
            }
        }
        return units;
    }

    HDC m_dc;
    // The fonts go after the DC's state is back.
    std::map<int, CFont> m_fonts;
    std::vector<int> m_units[2];
    // Has to stay the last member: destruction runs in reverse order, so this goes before m_fonts.
    CDCState m_state;
};

bool RenderInto(CPdfReader& reader, HDC dc, int page, int dpi)
{
    if (!dc || dpi <= 0)
        return false;
    CGdiPdfCanvas canvas(dc);
    return RenderPdfPage(reader, page, dpi, canvas);
}

}  // namespace

bool CPdfDocument::Load(const char* path)
{
    Close();
    if (!path || !m_reader.LoadFile(path))
        return false;
    m_strFileName = path;
    m_nDocument = 1;
    return true;
}

void CPdfDocument::Close()
{
    // A failed LoadFile has already emptied the reader through its Fail, so only a loaded one
    // needs closing.
    if (m_nDocument)
        m_reader.Close();
    m_nDocument = 0;
    m_strFileName.Empty();
}

void CPdfDocument::GetFirstPageSize(int& width, int& height) const
{
    width = height = 0;
    double w = 0, h = 0;
    if (m_nDocument && m_reader.GetPageSize(1, w, h)) {
        // The fraction is cut off, not rounded: 595.28 points become 595.
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

bool CPdfDocument::RenderPage(CDC* dc, int page, int dpi)
{
    return m_nDocument && dc && RenderInto(m_reader, dc->GetSafeHdc(), page, dpi);
}

int CPdfDocument::GetOutlines(CStringArray& texts, CDWordArray& pages) const
{
    // Emptied even without a document. Afterwards texts and pages run in step, and page 0 marks an
    // entry whose target page was not found.
    texts.RemoveAll();
    pages.RemoveAll();
    if (!m_nDocument)
        return 0;
    for (const CPdfOutlineEntry& entry : m_reader.GetOutlines()) {
        texts.Add(entry.title);
        pages.Add(static_cast<DWORD>(entry.page));
    }
    return static_cast<int>(texts.GetSize());
}

bool CPdfDirectFile::Open(const char* path)
{
    // An open file stays open and path is not looked at; Close has to come before another file can
    // be opened.
    if (m_nHandle > 0)
        return true;
    if (!path || !m_reader.LoadFile(path))
        return false;
    m_strFileName = path;
    m_nHandle = 1;
    return true;
}

void CPdfDirectFile::Close()
{
    if (m_nHandle > 0)
        m_reader.Close();
    m_nHandle = 0;
    m_strFileName.Empty();
}

void CPdfDirectFile::GetPageSize(int page, int& width, int& height) const
{
    width = height = 0;
    double w = 0, h = 0;
    if (m_nHandle > 0 && m_reader.GetPageSize(page, w, h)) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

bool CPdfDirectFile::RenderPage(CDC* dc, int page, int dpi)
{
    return m_nHandle > 0 && dc && RenderInto(m_reader, dc->GetSafeHdc(), page, dpi);
}

bool CPdfDirectFile::Print(CWnd* parent)
{
    const int count = m_nHandle > 0 ? m_reader.GetPageCount() : 0;
    if (count == 0)
        return false;
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    // The dialog returns a DC for the chosen printer. Copies and collation are left to the driver,
    // so the loop below sends each page once.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE;
    if (count > 1) {
        pd.nMinPage = 1;
        // The dialog's page fields are 16 bits wide, so a larger count is cut to 65535 here.
        pd.nMaxPage = static_cast<WORD>(std::min(count, 0xFFFF));
        pd.nFromPage = 1;
        pd.nToPage = pd.nMaxPage;
    } else {
        pd.Flags |= PD_NOPAGENUMS;
    }
    PreparePrintDevMode(pd, FALSE);
    const BOOL chosen = ShowPrintDialog(&pd);
    // Both memory blocks belong to the caller after the dialog, also after Cancel. The DC exists
    // by now and does not need them.
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    if (!chosen || !pd.hDC) {
        if (pd.hDC)
            ::DeleteDC(pd.hDC);
        return false;
    }
    HDC dc = pd.hDC;
    ::SetMapMode(dc, MM_TEXT);
    const bool range = count > 1 && (pd.Flags & PD_PAGENUMS);
    // A chosen range is cut to the file: 3 to 20 in a file of 10 pages prints 3 to 10. Without a
    // range the real count is used, not the 16-bit one.
    const int from = range ? std::max<int>(1, pd.nFromPage) : 1;
    const int to = range ? std::min<int>(count, pd.nToPage) : count;
    const CString name = GetTranslatedString(kIdsAppTitle);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    bool ok = ::StartDocA(dc, &info) > 0;
    if (ok) {
        const int printable = ::GetDeviceCaps(dc, HORZRES);
        for (int page = from; page <= to && ok; ++page) {
            if (::StartPage(dc) <= 0) {
                ok = false;
                break;
            }
            int w = 0, h = 0;
            GetPageSize(page, w, h);
            // Fits the page width to the printable width: 4800 pixels for 612 points give 4800 *
            // 72 / 612 = 564 dpi. Multiplying first keeps the precision. A page without a size
            // gets 0, which RenderInto refuses.
            const int dpi = w > 0 ? printable * 72 / w : 0;
            RenderInto(m_reader, dc, page, dpi);
            if ((s_pageEnd ? s_pageEnd : ::EndPage)(dc) <= 0)
                ok = false;
        }
        // A job that failed half-way is dropped, not printed in part.
        if (ok)
            ok = ::EndDoc(dc) > 0;
        else
            ::AbortDoc(dc);
    }
    ::DeleteDC(dc);
    // Cancel has returned long before this point, so only a failed job brings up the message.
    if (!ok)
        ShowPrintMessage(GetTranslatedString(kIdsPrintFailed));
    return ok;
}

void SetPdfPageEndFunctionForTest(PdfPageEndFunction function)
{
    s_pageEnd = function;
}
