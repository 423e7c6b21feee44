/*
 * Converts between a CDruckMedium and what the medium dialogs show: label designs, sample labels,
 * cell sizes, link texts and address positions. The functions work on the medium they are given;
 * the one changing state kept here is the sample contact, which SetLabelSample stores and
 * GetSampleAddress reads. In m_nLayout, layoutColumns and layoutRows are counts for a sheet but
 * the width and height in millimetres for Dymo labels and envelopes.
 */
#include "print/mediumdesign.h"

#include <algorithm>
#include <iterator>

#include "base/language.h"
#include "print/printdoc.h"

namespace {

const UINT kIdsUnitMm = 231;
const UINT kIdsManual = 1252;         // "Manuell einstellen...", then the Dymo types
const UINT kIdsFirstEnvelope = 1236;  // "Benutzerdefiniert", "DIN lang", "DIN C6"

// The sample as handed in; used while given.
struct CLabelSample {
    bool given = false;
    CAddressTexts texts;
};

CLabelSample& Sample()
{
    static CLabelSample sample;
    return sample;
}

// Each chosen column adds its title as one line, with line breaks only between the lines. Barcode
// columns are left out, and capitals changes only the columns marked PRINT_CAPITALS.
CLabelAddress ColumnNameSample(const AdressColumnFlags& flags, BOOL capitals)
{
    CString lines;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        const AdressPrint print = GetAdressColumn(i).print;
        if (!flags[i] || print == PRINT_BARCODE)
            continue;
        CString line = GetAdressColumnTitle(i);
        if (capitals && print == PRINT_CAPITALS)
            line.MakeUpper();
        if (!lines.IsEmpty())
            lines += "\n";
        lines += line;
    }
    return MakeLabelAddress(lines, CString());
}

// The address box is the first four entries of m_nLayout, in the order in which GetDefaultBox
// fills them.
void SetBox(CDruckMedium& medium, const int box[4])
{
    std::copy(box, box + 4, medium.m_nLayout);
}

bool SameBox(const CDruckMedium& medium, const int box[4])
{
    return std::equal(box, box + 4, medium.m_nLayout);
}

}  // namespace

const int kLabelFontSizes[17] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 36};

// Leaves width and height alone, as they belong to the preview and CopyTo does not write them back
// either. The flags become exactly 0 or 1.
void CLabelDesign::CopyFrom(const CDruckMedium& medium)
{
    fontSize = medium.m_nLayout[CDruckMedium::layoutFontSize];
    senderFontSize = medium.m_nSenderFontSize;
    sender = medium.m_strSender;
    face = medium.m_strFontFace;
    printSender = medium.m_bPrintSender ? 1 : 0;
    std::copy(std::begin(medium.m_nFields), std::end(medium.m_nFields), fields);
    capitals = medium.m_bCapitals ? 1 : 0;
}

void CLabelDesign::CopyTo(CDruckMedium& medium) const
{
    medium.m_nLayout[CDruckMedium::layoutFontSize] = fontSize;
    medium.m_nSenderFontSize = senderFontSize;
    medium.m_strSender = sender;
    medium.m_strFontFace = face;
    medium.m_bPrintSender = printSender ? TRUE : FALSE;
    std::copy(std::begin(fields), std::end(fields), medium.m_nFields);
    medium.m_bCapitals = capitals ? TRUE : FALSE;
}

void SetLabelSample(const CAddressTexts* sample)
{
    // Null also clears the stored texts, and GetSampleAddress then falls back to the column names.
    Sample().given = sample != nullptr;
    Sample().texts = sample ? *sample : CAddressTexts();
}

CLabelAddress GetSampleAddress(const AdressColumnFlags& flags, BOOL capitals)
{
    if (!Sample().given)
        return ColumnNameSample(flags, capitals);
    CString lines, kix;
    ComposeAddressLines(Sample().texts, flags, capitals, lines, kix);
    return MakeLabelAddress(lines, kix);
}

void DrawSampleLabel(CPrintDocument* doc, const CLabelDesign& design, bool inset, RECT rect)
{
    const CLabelAddress address = GetSampleAddress(design.fields, design.capitals);
    // An empty text stands for a sender line that is switched off, whatever sender the design
    // still holds.
    DrawLabelAddress(doc, address, design.face, design.fontSize, design.printSender ? design.sender.GetString() : "",
                     design.senderFontSize, inset, rect);
}

void DrawSampleLabel(CPrintDocument* doc, const CDruckMedium& medium, bool inset, RECT rect)
{
    CLabelDesign design;
    design.CopyFrom(medium);
    DrawSampleLabel(doc, design, inset, rect);
}

// The space between the margins, times 10 for tenths, is divided by the count: 200 mm over 3
// columns give 2000 / 3 = 666, or 66.6 mm. Counts below 1 are taken as 1 to avoid a division by
// zero, and long long keeps extreme margins from overflowing. Margins wider than the sheet end at
// the lower limit of 10.
SIZE GetSheetCellSize(const CDruckMedium& medium)
{
    const int* n = medium.m_nLayout;
    const int columns = std::max(1, n[CDruckMedium::layoutColumns]);
    const int rows = std::max(1, n[CDruckMedium::layoutRows]);
    const long long width =
        (CDruckMedium::kSheetWidth - (long long)n[CDruckMedium::layoutRight] - n[CDruckMedium::layoutLeft]) * 10 /
        columns;
    const long long height =
        (CDruckMedium::kSheetHeight - (long long)n[CDruckMedium::layoutBottom] - n[CDruckMedium::layoutTop]) * 10 /
        rows;
    SIZE size;
    size.cx = (LONG)std::max(10LL, std::min(width, 2100LL));
    size.cy = (LONG)std::max(10LL, std::min(height, 2970LL));
    return size;
}

namespace {

// A length in tenths as "%.1f" gives it in the C locale: "99.1", "-0.5".
CString FormatTenths(int tenths)
{
    const long long value = tenths;
    // The sign is written apart because -5 has the whole part 0, which alone would lose the minus.
    // In long long even the smallest int can be negated.
    const long long whole = (value < 0 ? -value : value) / 10, tenth = (value < 0 ? -value : value) % 10;
    CString text;
    text.Format("%s%lld.%lld", value < 0 ? "-" : "", whole, tenth);
    return text;
}

}  // namespace

CString FormatSheetTitle(int subtype)
{
    const CStandardSheet* sheet = GetStandardSheet(subtype);
    CString title;
    if (!sheet) {
        title.Format("<link>%s</link>", GetTranslatedString(kIdsManual).GetString());
        return title;
    }
    // The sizes are whole tenths of a millimetre: written digit by digit, so
    // the C locale's decimal separator never reaches the title.
    CString inner;
    inner.Format("%s %d  - %s x %s %s", GetTranslatedString(UINT(sheet->makerId)).GetString(), sheet->article,
                 FormatTenths(sheet->width).GetString(), FormatTenths(sheet->height).GetString(),
                 GetTranslatedString(kIdsUnitMm).GetString());
    title.Format("<link>%s</link>", inner.GetString());
    return title;
}

CString FormatSheetArticle(const CStandardSheet& sheet)
{
    CString text;
    text.Format("%d", sheet.article);
    return text;
}

CString FormatSheetCount(const CStandardSheet& sheet)
{
    CString text;
    text.Format("%d x %d", sheet.columns, sheet.rows);
    return text;
}

CString FormatSheetSize(const CStandardSheet& sheet)
{
    CString text;
    text.Format(" (%.1lf x %.1lf %s)", sheet.width / 10.0, sheet.height / 10.0,
                GetTranslatedString(kIdsUnitMm).GetString());
    return text;
}

// Sheet numbers start at 1, and GetStandardSheet must return a sheet for each up to
// kStandardSheetCount. Only the first entries of numbers, as many as the result says, are written.
int ListMakerSheets(int makerId, int numbers[kStandardSheetCount])
{
    int count = 0;
    for (int i = 1; i <= kStandardSheetCount; ++i) {
        if (GetStandardSheet(i)->makerId == makerId)
            numbers[count++] = i;
    }
    return count;
}

CString FormatDymoTypeLink(const CDruckMedium& medium)
{
    // A subtype outside 0 to 3 is shown as manual. Type 2 takes text 1252 + 2 = 1254; the size
    // follows behind the link for types 1 to 3 only.
    const int type = medium.m_nSubType >= 0 && medium.m_nSubType <= 3 ? medium.m_nSubType : 0;
    CString text;
    text.Format("<link>%s</link>", GetTranslatedString(kIdsManual + UINT(type)).GetString());
    if (type >= 1) {
        CString size;
        size.Format(" - %d x %d %s", medium.m_nLayout[CDruckMedium::layoutColumns],
                    medium.m_nLayout[CDruckMedium::layoutRows], GetTranslatedString(kIdsUnitMm).GetString());
        text += size;
    }
    return text;
}

// Type 0 changes only the subtype and keeps the current layout; a type out of range changes
// nothing.
void ApplyDymoType(CDruckMedium& medium, int type)
{
    if (type < 0 || type > 3)
        return;
    medium.m_nSubType = type;
    if (type >= 1)
        medium.SetDymoType(type);
}

// The position is not stored but recognised by comparing the box with both defaults; a box that
// matches neither is manual. Left wins should the two defaults be equal.
int GetAddressPosition(const CDruckMedium& medium)
{
    int box[4];
    medium.GetDefaultBox(false, box);
    if (SameBox(medium, box))
        return kAddressLeft;
    medium.GetDefaultBox(true, box);
    if (SameBox(medium, box))
        return kAddressRight;
    return kAddressManual;
}

void ApplyAddressPosition(CDruckMedium& medium, int position)
{
    if (position != kAddressLeft && position != kAddressRight)
        return;
    int box[4];
    medium.GetDefaultBox(position == kAddressRight, box);
    SetBox(medium, box);
}

void ApplyEnvelopeFormat(CDruckMedium& medium, int format, int width, int height, int position)
{
    medium.m_nSubType = format;
    medium.m_nLayout[CDruckMedium::layoutColumns] = width;
    medium.m_nLayout[CDruckMedium::layoutRows] = height;
    int box[4];
    // Format and size are set before this, so the default box is asked of the new envelope. Unlike
    // in ApplyAddressPosition, kAddressManual counts as right here. Clamp runs last, after both
    // size and box are in place.
    medium.GetDefaultBox(position != kAddressLeft, box);
    SetBox(medium, box);
    medium.Clamp();
}

CString FormatEnvelopeLink(const CDruckMedium& medium)
{
    // A subtype outside 0 to 2 is named as format 0; subtype 2 takes text 1236 + 2 = 1238.
    const int format = medium.m_nSubType >= 0 && medium.m_nSubType <= 2 ? medium.m_nSubType : 0;
    CString text;
    text.Format("<link>%s - %d x %d %s</link>", GetTranslatedString(kIdsFirstEnvelope + UINT(format)).GetString(),
                medium.m_nLayout[CDruckMedium::layoutColumns], medium.m_nLayout[CDruckMedium::layoutRows],
                GetTranslatedString(kIdsUnitMm).GetString());
    return text;
}
