/*
 * Produces a PDF document through one of two back ends, chosen in NewDocument: an external library
 * when it is usable, else code that writes the file format itself. In the own back end drawing
 * calls append operators to m_content, EndPage moves them to m_pageData, Finish builds the whole
 * file in m_output and Save writes it out. The calls are needed in that order: NewDocument,
 * drawing with EndPage after each page, Finish, Save. Callers give positions in points from the
 * page's top-left corner with y downwards; the drawing methods turn y round for PDF.
 */
#include "print/pdfwriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/charcodec.h"
#include "base/textextent.h"
#include "base/language.h"
#include "print/kix.h"
#include "print/pdffile.h"
#include "print/pdfpicture.h"
#include "print/quickpdf.h"
#include "print/printsettings.h"

namespace {

// These flags have the same values as DT_CENTER, DT_RIGHT, DT_VCENTER, DT_WORDBREAK, DT_SINGLELINE
// and DT_CALCRECT of Win32.
const UINT kCenter = 0x1;
const UINT kRight = 0x2;
const UINT kVCenter = 0x4;
const UINT kWordBreak = 0x10;
const UINT kSingleLine = 0x20;
const UINT kCalcRect = 0x400;
const UINT kIdsPictureNotLoaded = 29130;

// Numbers are formatted by hand: printf's %f follows the locale.

void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(std::string& out, const char* format, ...)
{
    // One call yields at most 255 bytes and cuts the rest, so text of open length, such as shown
    // strings and palettes, is appended directly.
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0)
        out.append(buffer, std::min<size_t>(size_t(length), sizeof buffer - 1));
}

// Own back end: font index 0 is Helvetica, 1 Helvetica-Bold.
int CharUnits(unsigned char c, int fontIndex)
{
    // The result is in thousandths of the font size; an index other than 1 counts as the regular
    // face.
    return GetHelveticaCharWidth(c, fontIndex == 1);
}

double Fraction(int channel)
{
    // Goes through hundredths so that the library gets the same rounded colour that AppendColor
    // writes.
    return PdfColorHundredths(channel) / 100.0;
}

// The library's names of the standard faces; others stay TrueType names.
CString LibraryFontName(const char* face, BOOL bold, int* standard)
{
    CString name(face);
    *standard = -1;
    if (name.CompareNoCase("helvetica") == 0) {
        // The name has to match the one NewDocument registers, so Helvetica, and a face called
        // Arial too, finds that entry and is not added again.
        name = "Arial";
        *standard = 4;
    } else if (name.CompareNoCase("times new roman") == 0) {
        name = "TimesRoman";
        *standard = 8;
    } else if (name.CompareNoCase("courier new") == 0 || name.CompareNoCase("courier") == 0) {
        name = "Courier";
        *standard = 0;
    }
    // The bold face has the number after the regular one, as with 4 and 5 in NewDocument.
    if (*standard >= 0 && bold)
        *standard += 1;
    if (bold)
        name += " [bold]";
    return name;
}

// A text string: a literal for plain ASCII, else UTF-16BE with its mark
// (readers take other bytes as PDFDocEncoding, not Windows-1252).
void AppendPdfTextString(std::string& out, const char* text)
{
    // Control characters and 0x7F also count as not plain and take the hexadecimal way below.
    bool ascii = true;
    for (const char* p = text; *p; ++p)
        ascii = ascii && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x7F;
    if (ascii) {
        out += '(';
        for (const char* p = text; *p; ++p) {
            // Unescaped brackets or backslashes would end or change the literal.
            if (*p == '\\' || *p == '(' || *p == ')')
                out += '\\';
            out += *p;
        }
        out += ')';
        return;
    }
    out += "<FEFF";
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Four hex digits per character, so the byte C4 alone gives <FEFF00C4>. Control characters
        // become blanks.
        const unsigned wide = c < 0x20 ? 0x20u : static_cast<unsigned>(Cp1252ToWideChar(c));
        AppendFormat(out, "%04X", wide);
    }
    out += '>';
}

}  // namespace

void Ascii85Encode(const uint8_t* data, size_t size, std::string& out)
{
    size_t i = 0;
    // Four bytes form one big-endian number, written as five base-85 digits, the highest first. A
    // group of zeros shrinks to a single z.
    for (; i + 4 <= size; i += 4) {
        uint32_t v = uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 | data[i + 3];
        if (v == 0) {
            out += 'z';
            continue;
        }
        char group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        out.append(group, 5);
    }
    const size_t rest = size - i;
    // A remainder of 1 to 3 bytes is padded with zeros and written as one character more than it
    // has bytes: the single byte 41 gives "5l". The z form is not allowed here, as it stands for
    // four whole bytes.
    if (rest > 0) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = v << 8 | (k < rest ? data[i + k] : 0);
        char group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        out.append(group, rest + 1);
    }
    out += "~>";
}

// Counts exactly what Ascii85Encode appends, because Finish writes /Length ahead of the data. The
// two must change together. Ten bytes without a zero group give 5 + 5 + 3 and 2 for the end mark,
// 15 in all.
size_t Ascii85Length(const uint8_t* data, size_t size)
{
    size_t length = 2;
    size_t i = 0;
    for (; i + 4 <= size; i += 4)
        length += (data[i] | data[i + 1] | data[i + 2] | data[i + 3]) ? 5 : 1;
    if (size > i)
        length += size - i + 1;
    return length;
}

int PdfColorHundredths(int channel)
{
    // Rounded so that full intensity is reached: 255 gives 996, then 1001 / 10 = 100; 128 gives
    // 500, then 50.
    return (channel * 1000 / 256 + 5) / 10;
}

std::string PdfFraction(int hundredths)
{
    char buffer[16];
    // Takes values from 0 up; the padding turns 5 into 0.05 and not 0.5. Integers keep the locale
    // out.
    std::snprintf(buffer, sizeof buffer, "%d.%02d", hundredths / 100, hundredths % 100);
    return buffer;
}

CPdfWriter::CPdfWriter(CQuickPdf* library)
    : m_bFitTexts(FALSE), m_bLibrary(false), m_clrText(0), m_nFontIndex(0), m_nFontSize(10),
      m_nPageWidth(595), m_nPageHeight(842), m_dwSaveError(0), m_pLibrary(library)
{
}

int CPdfWriter::NewDocument(int width, int height)
{
    // Without a library passed to the constructor the shared one is used, and kept for later
    // documents.
    CQuickPdf& library = m_pLibrary ? *m_pLibrary : GetQuickPdf();
    m_pLibrary = &library;
    // Decided once per document; the later methods follow this flag, so it must not change between
    // two NewDocument calls.
    m_bLibrary = library.IsUsable();
    m_output.clear();
    m_content.clear();
    m_pageData.clear();
    m_pageEnds.clear();
    // Names and ids are parallel arrays with one index, so they are emptied and filled together.
    m_fontNames.RemoveAll();
    m_fontIds.RemoveAll();
    m_imageFiles.RemoveAll();
    m_outlineTitles.RemoveAll();
    m_outlinePages.clear();
    m_strError.Empty();
    m_nPageWidth = width;
    m_nPageHeight = height;
    m_nFontIndex = 0;
    m_nFontSize = 10;
    m_clrText = 0;
    if (m_bLibrary) {
        library.NewDocument();
        if (width == 842 || height == 842)
            library.SetPageSize(height < width ? "A4 Landscape" : "A4");
        else
            library.SetPageDimensions(width, height);
        library.SetMeasurementUnits(0);
        library.SetOrigin(0);
        // Regular at 0 and bold at 1, as in the own back end, so that the index SelectFont falls
        // back on names a registered font in both.
        m_fontNames.Add("Arial");
        m_fontIds.Add(static_cast<DWORD>(library.AddStandardFont(4)));
        m_fontNames.Add("Arial [bold]");
        m_fontIds.Add(static_cast<DWORD>(library.AddStandardFont(5)));
    }
    return 1;
}

// The operator decides what is coloured: rg sets the colour of fills and text, RG that of strokes.
void CPdfWriter::AppendColor(COLORREF color, const char* op)
{
    m_content += PdfFraction(PdfColorHundredths(GetRValue(color)));
    m_content += ' ';
    m_content += PdfFraction(PdfColorHundredths(GetGValue(color)));
    m_content += ' ';
    m_content += PdfFraction(PdfColorHundredths(GetBValue(color)));
    m_content += ' ';
    m_content += op;
    m_content += "\r\n";
}

void CPdfWriter::SetTextColor(COLORREF color)
{
    // Remembered because FillRect and DrawKixBars change the fill colour in the content and have
    // to put this one back.
    m_clrText = color;
    if (m_bLibrary)
        m_pLibrary->SetTextColor(Fraction(GetRValue(color)), Fraction(GetGValue(color)), Fraction(GetBValue(color)));
    else
        AppendColor(color, "rg");
}

void CPdfWriter::SetStrokeColor(COLORREF color)
{
    if (m_bLibrary)
        m_pLibrary->SetLineColor(Fraction(GetRValue(color)), Fraction(GetGValue(color)), Fraction(GetBValue(color)));
    else
        AppendColor(color, "RG");
}

void CPdfWriter::DrawLine(int x1, int y1, int x2, int y2)
{
    // y is measured from the page's bottom in PDF: on an 842 point page y1 = 100 becomes 742. Ends
    // below the page are pulled up to its lower edge.
    const int h = m_nPageHeight;
    if (m_bLibrary) {
        m_pLibrary->SetLineWidth(1);
        m_pLibrary->DrawLine(x1, std::max(0, h - y1), x2, std::max(0, h - y2));
        return;
    }
    AppendFormat(m_content, "%d %d m\r\n%d %d l\r\nS\r\n", x1, std::max(0, h - y1), x2, std::max(0, h - y2));
}

void CPdfWriter::DrawRect(int left, int top, int right, int bottom)
{
    if (m_bLibrary) {
        // The library takes the upper edge, the re operator below the lower one: top 100 and
        // bottom 150 on 842 points give 742 here and 692 there, both with height 50.
        m_pLibrary->DrawBox(left, m_nPageHeight - top, right - left, bottom - top, 0);
        return;
    }
    AppendFormat(m_content, "%d %d %d %d re\r\nS\r\n", left, m_nPageHeight - bottom, right - left, bottom - top);
}

void CPdfWriter::FillRect(COLORREF color, int left, int top, int right, int bottom)
{
    if (m_bLibrary) {
        m_pLibrary->SetFillColor(Fraction(GetRValue(color)), Fraction(GetGValue(color)), Fraction(GetBValue(color)));
        m_pLibrary->DrawBox(left, m_nPageHeight - top, right - left, bottom - top, 1);
        return;
    }
    AppendColor(color, "rg");
    AppendFormat(m_content, "%d %d %d %d re\r\nf\r\n", left, m_nPageHeight - bottom, right - left, bottom - top);
    // Text and fills share one colour in PDF, so without this the next text would appear in the
    // rectangle's colour.
    AppendColor(m_clrText, "rg");
}

bool CPdfWriter::RegisterFont(const char* face, BOOL bold)
{
    // The own back end has just the two Helvetica faces and uses them for whatever face is asked
    // for.
    if (!m_bLibrary)
        return true;
    int standard;
    const CString name = LibraryFontName(face, bold, &standard);
    if (LibraryFontIndex(name) >= 0)
        return true;
    m_pLibrary->CompressFonts(1);
    const int id = standard >= 0 ? m_pLibrary->AddStandardFont(standard)
                                 : m_pLibrary->AddTrueTypeFont(name, g_bPdfEmbedTrueTypeFonts ? 1 : 0);
    // Nothing was added to the lists yet, so they stay in step and SelectFont goes on with its
    // fallback.
    if (id == 0)
        return false;
    m_fontNames.Add(name);
    m_fontIds.Add(static_cast<DWORD>(id));
    return true;
}

int CPdfWriter::LibraryFontIndex(const CString& name) const
{
    for (INT_PTR i = 0; i < m_fontNames.GetSize(); ++i) {
        if (m_fontNames[i].CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void CPdfWriter::SelectFont(const char* face, BOOL bold, int size)
{
    int index = bold ? 1 : 0;
    if (m_bLibrary) {
        int standard;
        CString name = LibraryFontName(face, bold, &standard);
        int found = LibraryFontIndex(name);
        // A bold face that was not registered falls back on the regular one of that name, and
        // failing that on index 1.
        if (found < 0 && bold)
            found = LibraryFontIndex(face);
        if (found >= 0)
            index = found;
    }
    SetFontIndex(index, size);
}

void CPdfWriter::SetFontIndex(int index, int size)
{
    // Without the library the index becomes the font name in the content, /F0 or /F1; Finish
    // defines no others.
    m_nFontIndex = index;
    m_nFontSize = size;
    if (m_bLibrary && index >= 0 && index < m_fontIds.GetSize()) {
        m_pLibrary->SelectFont(static_cast<int>(m_fontIds[index]));
        m_pLibrary->SetTextSize(size);
    }
}

int CPdfWriter::TextUnits(const char* text, int length) const
{
    // Summed as whole units and divided once by the caller, so no rounding error builds up over
    // the characters.
    int units = 0;
    for (int i = 0; i < length; ++i)
        units += CharUnits(static_cast<unsigned char>(text[i]), m_nFontIndex);
    return units;
}

int CPdfWriter::GetTextWidth(const char* text)
{
    if (m_bLibrary)
        return static_cast<int>(m_pLibrary->GetTextWidth(text));
    // Rounded down to whole points: 2558 units at size 10 give 25.
    return TextUnits(text, static_cast<int>(std::strlen(text))) * m_nFontSize / 1000;
}

// The longest prefix (at least one character) no wider than width. Widths
// of prefixes grow with their length, so the library is asked by halving;
// the own table is summed once.
int CPdfWriter::FittingLength(const char* text, int length, int width)
{
    if (length < 2)
        return length;
    if (!m_bLibrary) {
        int units = 0;
        // Starts at 1, so one character is returned even when it is too wide; otherwise a caller
        // cutting text piece by piece would not advance.
        int fit = 1;
        for (int i = 0; i < length; ++i) {
            units += CharUnits(static_cast<unsigned char>(text[i]), m_nFontIndex);
            if (units * m_nFontSize / 1000 > width)
                break;
            fit = i + 1;
        }
        return fit;
    }
    // Measures up to the terminating zero, so length has to be the length of the whole string.
    if (GetTextWidth(text) <= width)
        return length;
    int low = 1, high = length - 1;  // the answer lies in [low, high]
    while (low < high) {
        // Rounded up on purpose: with low 3 and high 4, rounding down would try 3 again and again
        // and the loop would not end.
        const int mid = (low + high + 1) / 2;
        if (GetTextWidth(CString(text, mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// A line that does not fit is cut visibly: the longest prefix that leaves
// room for "..." and then "..." (itself cut when not even that fits).
CString CPdfWriter::FitLine(const CString& line, int width)
{
    if (line.IsEmpty() || GetTextWidth(line) <= width)
        return line;
    const CString dots = "...";
    // At size 10 the dots take 3 * 278 * 10 / 1000 = 8 points, so a width of 50 leaves 42 for the
    // text.
    const int room = width - GetTextWidth(dots);
    int keep = room > 0 ? FittingLength(line, line.GetLength(), room) : 0;
    // FittingLength returns at least one character, fitting or not, so its result is measured
    // again.
    if (keep > 0 && GetTextWidth(line.Left(keep)) > room)
        keep = 0;
    if (keep == 0)
        return dots.Left(FittingLength(dots, dots.GetLength(), width));
    return line.Left(keep) + dots;
}

int CPdfWriter::DrawTextLine(const char* text, int y, const RECT& rect, UINT format)
{
    CString line(text);
    if (m_bFitTexts)
        line = FitLine(line, rect.right - rect.left);
    // Measured after the cut, so that alignment uses the text really drawn.
    const int width = GetTextWidth(line);
    int x = rect.left;
    // Right wins over centre when both flags are set. A line wider than the rectangle starts at
    // its left edge and runs out on the right. Centred, 40 points between 100 and 200 start at
    // 130.
    if (format & kRight)
        x = std::max<int>(rect.left, rect.right - width);
    else if (format & kCenter)
        x = std::max<int>(rect.left, rect.left + (rect.right - rect.left - width) / 2);
    if (m_bLibrary) {
        m_pLibrary->DrawText(x, y, line);
        return m_nFontSize;
    }
    std::string escaped;
    escaped.reserve(static_cast<size_t>(line.GetLength()) + 8);
    for (int i = 0; i < line.GetLength(); ++i) {
        const char c = line[i];
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    // y is the baseline, measured up from the page's bottom. The text itself follows separately
    // because AppendFormat would cut a long one.
    AppendFormat(m_content, "BT\r\n/F%d %d Tf\r\n%d %d Td\r\n(", m_nFontIndex, m_nFontSize, x, y);
    m_content += escaped;
    m_content += ") Tj\r\nET\r\n";
    return m_nFontSize;
}

int CPdfWriter::DrawText(const char* text, RECT* rect, UINT format)
{
    // Measured up from the page's bottom, topPdf is the rectangle's lower edge and bottomPdf its
    // upper edge, so bottomPdf is the larger.
    const int topPdf = m_nPageHeight - rect->bottom;
    int bottomPdf = m_nPageHeight - rect->top;
    const int size = m_nFontSize;
    if (format & kSingleLine) {
        // Measuring changes just the right edge and draws nothing; the line's height is the return
        // value.
        if (format & kCalcRect) {
            rect->right = rect->left + GetTextWidth(text);
            return size;
        }
        if (format & kVCenter) {
            // A rectangle from 100 to 130 on 842 points gives 712 and 742. Size 10 leaves 20 free,
            // so the upper edge drops to 732 and the baseline lies at 722.
            const int free = bottomPdf - size - topPdf;
            if (free > 1)
                bottomPdf -= free / 2;
        }
        return DrawTextLine(text, bottomPdf - size, *rect, format);
    }
    CStringArray lines;
    int count = WrapLines(text, rect->right - rect->left, lines, (format & kWordBreak) != 0);
    // A fifth of the size is added as spacing, rounded down: size 10 gives 12, size 12 gives 14.
    const int lineHeight = size + size * 200 / 1000;
    // Lines that would leave the rectangle are dropped: a height of 40 at 12 per line keeps 3. One
    // line stays even in a lower rectangle.
    if (m_bFitTexts)
        count = std::max(1, std::min(count, (bottomPdf - topPdf) / std::max(1, lineHeight)));
    if (format & kCalcRect) {
        int widest = 0;
        for (int i = 0; i < count; ++i)
            widest = std::max(widest, GetTextWidth(lines[i]));
        rect->right = rect->left + widest;
        return count * lineHeight;
    }
    for (int i = 0; i < count && i < lines.GetSize(); ++i)
        DrawTextLine(lines[i], bottomPdf - size - i * lineHeight, *rect, format);
    return count * lineHeight;
}

int CPdfWriter::WrapLines(const char* text, int width, CStringArray& lines, BOOL wordBreak)
{
    lines.RemoveAll();
    const int blank = GetTextWidth(" ");
    CString line;
    CString word;
    // Room for a blank is always counted. With a blank of 2 and a width of 50, a line of 30 takes
    // a word of 15 (47) but not one of 20 (52).
    auto fits = [&]() { return GetTextWidth(line) + GetTextWidth(word) + blank <= width; };
    auto appendWord = [&]() {
        if (!line.IsEmpty())
            line += ' ';
        line += word;
    };
    for (const char* p = text ? text : "";; ++p) {
        const char c = *p;
        // Dropped, so CR LF counts as one line break.
        if (c == '\r')
            continue;
        // The terminating zero acts like a blank, so the last word is placed before the loop ends.
        if (c == ' ' || c == '\0') {
            if (wordBreak && !fits()) {
                lines.Add(line);
                // The word moves to the next line whole; it is not split, even when it is wider
                // than the width.
                line = word;
            } else {
                appendWord();
            }
            word.Empty();
            if (c == '\0')
                break;
        } else if (c == '\n') {
            // The word did not fit and the line break ends its line too, so two lines are finished
            // at once.
            if (wordBreak && !fits()) {
                lines.Add(line);
                lines.Add(word);
            } else {
                appendWord();
                // Added even when empty, which keeps blank lines of the text.
                lines.Add(line);
            }
            line.Empty();
            word.Empty();
        } else {
            word += c;
        }
    }
    // A text that ends in a line break gets no extra empty line.
    if (!line.IsEmpty())
        lines.Add(line);
    return static_cast<int>(lines.GetSize());
}

namespace {

// Points with two decimals and a decimal point whatever the locale.
void AppendPoints(std::string& out, double value)
{
    // Rounded to the nearest hundredth, halves away from zero: 7.256 gives 726 and then "7.26 ".
    // The blank at the end separates the operands.
    long hundredths = static_cast<long>(value * 100 + (value < 0 ? -0.5 : 0.5));
    if (hundredths < 0) {
        // The sign is written by hand, as -50 / 100 is 0 and would lose it.
        out += '-';
        hundredths = -hundredths;
    }
    AppendFormat(out, "%ld.%02ld ", hundredths / 100, hundredths % 100);
}

}  // namespace

void CPdfWriter::DrawKixBars(const char* code, int left, int top, int size, COLORREF color)
{
    const std::string bars = GetKixBarStates(code);
    // No bars means nothing is drawn and the colours stay untouched.
    if (bars.empty())
        return;
    const double unit = double(size) / kKixUnitsPerEm;  // points per font unit
    const double baseline = top + kKixAscent * unit;    // y downwards
    if (!m_bLibrary)
        AppendColor(color, "rg");
    else
        m_pLibrary->SetFillColor(Fraction(GetRValue(color)), Fraction(GetGValue(color)), Fraction(GetBValue(color)));
    for (size_t i = 0; i < bars.size(); ++i) {
        const char state = bars[i];
        // Each bar stands in the middle of its pitch, with half of the gap on either side.
        const double x = left + (double(i) * kKixPitch + (kKixPitch - kKixBarWidth) / 2) * unit;
        // F reaches from the bottom to the full height, D from the bottom to the tracker's top, A
        // from the tracker's bottom to the full height. Other states give the tracker alone.
        const int bottomUnits = state == 'F' || state == 'D' ? 0 : kKixTrackerBottom;
        const int topUnits = state == 'F' || state == 'A' ? kKixFullHeight : kKixTrackerTop;
        const double yTop = baseline - topUnits * unit;
        const double height = (topUnits - bottomUnits) * unit;
        const double width = kKixBarWidth * unit;
        if (m_bLibrary) {
            m_pLibrary->DrawBox(x, m_nPageHeight - yTop, width, height, 1);
            continue;
        }
        AppendPoints(m_content, x);
        // The re operator wants the lower edge, so the height is subtracted as well; DrawBox above
        // takes the upper edge.
        AppendPoints(m_content, m_nPageHeight - yTop - height);
        AppendPoints(m_content, width);
        AppendPoints(m_content, height);
        m_content += "re\r\nf\r\n";
    }
    if (!m_bLibrary)
        AppendColor(m_clrText, "rg");
}

int CPdfWriter::AddImage(const char* fileName)
{
    if (m_bLibrary)
        return m_pLibrary->AddImageFromFile(fileName, 0);
    m_imageFiles.Add(fileName);
    // Numbers start at 1 and name the image /Im1, /Im2 and so on in the content. The file is not
    // opened before Finish, so a picture that cannot be read shows up there.
    return static_cast<int>(m_imageFiles.GetSize());
}

void CPdfWriter::DrawImage(int number, int left, int top, int width, int height)
{
    // The image's lower edge. One that would reach below the page is moved up whole: top 800 and
    // height 100 on 842 points give -58, hence 0.
    const int y = std::max(0, m_nPageHeight - height - top);
    if (m_bLibrary) {
        if (number < 1)
            return;
        m_pLibrary->SelectImage(number);
        m_pLibrary->DrawImage(left, y + height, width, height);
        return;
    }
    // A number no image was registered under would name a missing object.
    if (number < 1 || number > m_imageFiles.GetSize())
        return;
    // PDF images fill a unit square; cm scales it to width by height and shifts it to its place. q
    // and Q confine that to this image.
    AppendFormat(m_content, "q\r\n%d 0 0 %d %d %d cm\r\n/Im%d Do\r\nQ\r\n", width, height, left, y, number);
}

void CPdfWriter::SetTextUnderline(bool on)
{
    // The own back end draws no underline and ignores the call.
    if (m_bLibrary)
        m_pLibrary->SetTextUnderline(on ? 1 : 0);
}

void CPdfWriter::EndPage(bool last)
{
    if (m_bLibrary) {
        // NewPage opens another page at once, so after the last one it would leave an empty page.
        if (!last)
            m_pLibrary->NewPage();
        return;
    }
    // m_pageEnds holds the end of each page in m_pageData: pages of 100 and 250 bytes give 100 and
    // 350. A page without content gets no entry and so does not appear in the file.
    if (!m_content.empty()) {
        m_pageData += m_content;
        m_pageEnds.push_back(m_pageData.size());
        m_content.clear();  // keeps its room: the next page is usually alike
    }
}

bool CPdfWriter::Finish()
{
    if (m_bLibrary)
        return true;
    m_strError.Empty();
    const int imageCount = static_cast<int>(m_imageFiles.GetSize());
    // Pictures are loaded before anything is written, so a failure leaves m_output empty and
    // m_strError with the reason.
    std::vector<CPdfPicture> pictures(static_cast<size_t>(imageCount));
    for (int k = 0; k < imageCount; ++k) {
        if (!LoadPdfPicture(m_imageFiles[k], pictures[size_t(k)])) {
            if (!FormatTranslatedString(m_strError, kIdsPictureNotLoaded, m_imageFiles[k].GetString()))
                m_strError.Format("Die Grafikdatei:\n%s\nkonnte nicht geladen werden", m_imageFiles[k].GetString());
            m_output.clear();
            return false;
        }
    }
    // Readers refuse a page tree without pages.
    if (m_pageEnds.empty())
        m_pageEnds.push_back(m_pageData.size());

    std::string& out = m_output;
    out.clear();
    std::vector<size_t> offsets;
    // Has to be called right before each object, and objects must be written in the order of their
    // numbers: the cross-reference table below numbers these offsets 1, 2, 3 and so on.
    auto begin = [&]() { offsets.push_back(out.size()); };

    out += "%PDF-1.4\r\n";
    begin();
    out += "1 0 obj\r\n<< /Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n";
    begin();
    const int n = static_cast<int>(m_pageEnds.size());
    const int outlineCount = static_cast<int>(m_outlinePages.size());
    int paletteTotal = 0;
    for (const CPdfPicture& picture : pictures)
        paletteTotal += picture.HasPalette() ? 1 : 0;
    // Objects follow a fixed order: 1 to 3, a page and its content in turn, resources, two fonts,
    // images, palettes, outline entries. With two pages, one palette image and one entry,
    // resources are 8, fonts 9 and 10, the image 11, its palette 12 and the entry 13.
    const int firstOutline = 2 * n + 4 + 3 + imageCount + paletteTotal;
    if (outlineCount == 0)
        out += "2 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n";
    else
        AppendFormat(out, "2 0 obj\r\n<< /Type /Outlines\r\n/First %d 0 R\r\n/Last %d 0 R\r\n/Count %d\r\n>>\r\nendobj\r\n",
                     firstOutline, firstOutline + outlineCount - 1, outlineCount);
    begin();
    out += "3 0 obj\r\n<< /Type /Pages\r\n/Kids [";
    for (int i = 0; i < n; ++i)
        AppendFormat(out, "%d 0 R\r\n", 4 + 2 * i);
    AppendFormat(out, "]\r\n/Count %d\r\n>>\r\nendobj\r\n", n);

    // One allocation for the whole file: page faults of a growing buffer
    // cost more than the encoding.
    size_t estimate = 4096;
    // ASCII85 turns 4 bytes into at most 5. This is just a reservation; a low estimate costs time,
    // not correctness.
    estimate += m_pageData.size() / 4 * 5 + size_t(n) * 256;
    for (const CPdfPicture& picture : pictures)
        estimate += picture.data.size() / 4 * 5 + picture.palette.size() * 3 + 512;
    out.reserve(estimate);

    const int resources = 2 * n + 4;
    for (int i = 0; i < n; ++i) {
        begin();
        AppendFormat(out, "%d 0 obj\r\n<< /Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 %d %d]\r\n/Contents %d 0 R\r\n/Resources %d 0 R\r\n>>\r\nendobj\r\n",
                     4 + 2 * i, m_nPageWidth, m_nPageHeight, 5 + 2 * i, resources);
        // A page's bytes run from the previous page's end to its own.
        const size_t start = i == 0 ? 0 : m_pageEnds[size_t(i) - 1];
        const size_t size = m_pageEnds[size_t(i)] - start;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(m_pageData.data()) + start;
        begin();
        AppendFormat(out, "%d 0 obj\r\n<< /Length %d\r\n/Filter /ASCII85Decode >>\r\nstream\r\n", 5 + 2 * i,
                     static_cast<int>(Ascii85Length(bytes, size)));
        Ascii85Encode(bytes, size, out);
        out += "endstream\r\nendobj\r\n";
    }
    // Swapping gives the memory back, which clear would not. m_pageEnds still refers to the data,
    // so Finish can run once per NewDocument.
    std::string().swap(m_pageData);

    std::vector<int> paletteObject(static_cast<size_t>(imageCount), 0);
    int palettes = 0;
    for (int k = 0; k < imageCount; ++k) {
        // Pictures without a palette keep 0 and use up no number, so numbers follow the order in
        // which the palettes are written below.
        if (pictures[size_t(k)].HasPalette())
            paletteObject[size_t(k)] = resources + 3 + imageCount + palettes++;
    }
    begin();
    AppendFormat(out, "%d 0 obj\r\n<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n", resources);
    AppendFormat(out, "/F%d %d 0 R\r\n", 0, resources + 1);
    AppendFormat(out, "/F%d %d 0 R\r\n", 1, resources + 2);
    out += ">>\r\n";
    if (imageCount > 0) {
        out += "/XObject <<\r\n";
        for (int k = 1; k <= imageCount; ++k)
            AppendFormat(out, "/Im%d %d 0 R\r\n", k, resources + 2 + k);
        out += ">>\r\n";
    }
    if (palettes > 0) {
        out += "/ColorSpace <<\r\n";
        for (int object : paletteObject) {
            if (object)
                AppendFormat(out, "/Cs%d %d 0 R\r\n", object, object);
        }
        out += ">>\r\n";
    }
    out += ">>\r\nendobj\r\n";

    // The order matches the font indices 0 and 1. WinAnsiEncoding is the Windows-1252 set in which
    // the texts are written.
    const char* const fonts[2] = {"Helvetica", "Helvetica-Bold"};
    for (int f = 0; f < 2; ++f) {
        begin();
        AppendFormat(out, "%d 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F%d\r\n/BaseFont /%s\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n",
                     resources + 1 + f, f, fonts[f]);
    }

    // Collected here and written after the last image, where their object numbers lie.
    std::vector<std::string> paletteTexts;
    for (int k = 0; k < imageCount; ++k) {
        CPdfPicture& picture = pictures[size_t(k)];
        std::string colorSpace = "/DeviceRGB";
        std::string filter = "/ASCII85Decode";
        std::string data;
        if (picture.HasPalette()) {
            std::string palette;
            // Indexed takes the highest index, not the number of colours: 256 colours give 255.
            AppendFormat(palette, "[ /Indexed /DeviceRGB %d <", picture.paletteCount - 1);
            for (int c = 0; c < picture.paletteCount; ++c) {
                if (c > 0)
                    palette += ' ';
                const uint8_t* rgb = &picture.palette[size_t(c) * 3];
                AppendFormat(palette, "%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
            }
            palette += ">]";
            paletteTexts.push_back(std::move(palette));
            colorSpace.clear();
            AppendFormat(colorSpace, "%d 0 R", paletteObject[size_t(k)]);
            Ascii85Encode(picture.data.data(), picture.data.size(), data);
        } else if (picture.jpeg) {
            // JPEG data goes into the file as it is, since DCTDecode reads it directly; the colour
            // space comes from the picture.
            colorSpace = picture.colorSpace;
            filter = "/DCTDecode";
        } else {
            Ascii85Encode(picture.data.data(), picture.data.size(), data);
        }
        const std::vector<uint8_t>& raw = picture.jpeg ? picture.data : std::vector<uint8_t>();
        const size_t length = picture.jpeg ? raw.size() : data.size();
        begin();
        AppendFormat(out, "%d 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im%d\r\n/Width %d\r\n/Height %d\r\n/ColorSpace %s\r\n/BitsPerComponent 8\r\n/Filter %s\r\n/Length %lu\r\n>>\r\nstream\r\n",
                     resources + 2 + 1 + k, k + 1, picture.width, picture.height, colorSpace.c_str(), filter.c_str(),
                     static_cast<unsigned long>(length));
        if (picture.jpeg)
            out.append(reinterpret_cast<const char*>(raw.data()), raw.size());
        else
            out += data;
        out += "\r\nendstream\r\nendobj\r\n";
        // Frees each picture once it is written, so its data and the growing file are not held
        // together longer than needed.
        std::vector<uint8_t>().swap(picture.data);
    }
    for (size_t p = 0; p < paletteTexts.size(); ++p) {
        begin();
        AppendFormat(out, "%d 0 obj\r\n", resources + 3 + imageCount + static_cast<int>(p));
        out += paletteTexts[p];
        out += "\r\nendobj\r\n";
    }

    for (int k = 0; k < outlineCount; ++k) {
        begin();
        const int object = firstOutline + k;
        AppendFormat(out, "%d 0 obj\r\n<< /Title ", object);
        AppendPdfTextString(out, m_outlineTitles[k]);
        AppendFormat(out, "\r\n/Parent 2 0 R\r\n");
        // The entries form one flat chain below object 2; the first has no /Prev and the last no
        // /Next.
        if (k > 0)
            AppendFormat(out, "/Prev %d 0 R\r\n", object - 1);
        if (k + 1 < outlineCount)
            AppendFormat(out, "/Next %d 0 R\r\n", object + 1);
        // Kept within the pages that exist, so the target is a page object: page 3 gives 4 + 2 * 2
        // = 8.
        const int page = std::min(std::max(m_outlinePages[size_t(k)], 1), n);
        AppendFormat(out, "/Dest [%d 0 R /XYZ null null null]\r\n>>\r\nendobj\r\n", 4 + 2 * (page - 1));
    }

    const size_t xref = out.size();
    // One more than the objects written, for entry 0, the head of the free list.
    const int entries = static_cast<int>(offsets.size()) + 1;
    AppendFormat(out, "xref\r\n0 %d\r\n", entries);
    // An entry must be exactly 20 bytes including its line end, because readers find entry i by
    // multiplication; the format in the loop keeps to that too.
    out += "0000000000 65535 f\r\n";
    for (size_t offset : offsets)
        AppendFormat(out, "%010lu 00000 n\r\n", static_cast<unsigned long>(offset));
    AppendFormat(out, "trailer\r\n<< /Size %d\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n%d\r\n%%%%EOF\r\n", entries,
                 static_cast<int>(xref));
    return true;
}

void CPdfWriter::AddOutline(const char* title, int page)
{
    // With the library, outline entries are ignored.
    if (m_bLibrary)
        return;
    m_outlineTitles.Add(title ? title : "");
    // Counted from 1 and stored unchecked, as the number of pages is not known before Finish.
    m_outlinePages.push_back(page);
}

bool CPdfWriter::Save(const char* path)
{
    m_dwSaveError = 0;
    if (m_bLibrary) {
        const bool saved = m_pLibrary->SaveToFile(path) != 0;
        // The document is removed even when saving failed, so another try needs a new document. In
        // the own back end m_output stays and can be saved again.
        m_pLibrary->RemoveDocument(m_pLibrary->SelectedDocument());
        return saved;
    }
    // Writes what Finish built. Just this way passes m_dwSaveError on; a failure in the library
    // leaves it 0.
    return WritePdfFileReplacing(path, m_output, &m_dwSaveError);
}
