/*
 * Turns the marked-up lines of the manual into positioned text, rules, outline entries and page
 * breaks of a print document, then writes that document as a PDF. LayoutManual picks a CManualPage
 * call by each line's prefix; CManualPage tracks the page number and the vertical position m_y,
 * which grows downwards in tenths of a millimetre. A footer is added only when its page is left,
 * so Finish must follow the last line or the last page stays without one.
 */
#include "print/manuallayout.h"

#include "base/unistdiofile.h"
#include "print/printdoc.h"

namespace {

// Tenths of a millimetre on A4 portrait.
const int kPageWidth = 2100;
const int kLeft = 250;
const int kRight = kPageWidth - 220;
const int kTop = 220;
const int kBottom = 2970 - 260;
const int kFooterTop = 2970 - 190;
const int kBodySize = 11;
const int kChapterSize = 20;
const int kSectionSize = 13;
const int kBulletIndent = 50;
const UINT kNoPrefix = 0x800;
const UINT kCentre = 0x1;
const UINT kSingleLine = 0x20;
const COLORREF kHeadingColor = RGB(0, 51, 153);
const COLORREF kBodyColor = RGB(30, 30, 30);
const COLORREF kRuleColor = RGB(160, 160, 160);

// The integer divisions round down: 11 points give 11 * 3528 * 135 / 100 / 1000 = 52, or 5.2 mm a
// line, and 20 points give 95.
int LineHeight(int points)
{
    // Points to tenths of a millimetre, with 35 % leading.
    return points * 3528 * 135 / 100 / 1000;
}

class CManualPage {
public:
    explicit CManualPage(CPrintDocument& doc) : m_doc(doc) {}

    int Pages() const { return m_nPage; }

    void TitlePage(const CString& title, const CString& subtitle)
    {
        m_doc.m_clrText = kHeadingColor;
        RECT r = {kLeft, 900, kRight, 1100};
        m_doc.AddText(title, &r, kCentre | kSingleLine | kNoPrefix, 36, TRUE);
        m_doc.m_clrLine = kRuleColor;
        m_doc.AddLine(kLeft + 300, 1130, kRight - 300, 1130);
        m_doc.m_clrText = kBodyColor;
        r = RECT{kLeft, 1160, kRight, 1300};
        m_doc.AddText(subtitle, &r, kCentre | kSingleLine | kNoPrefix, 16, FALSE);
        // m_y stays at kTop here, so this flag has to tell Chapter that the page is used, and
        // Footer that it gets no number.
        m_bTitlePage = true;
    }

    void Chapter(const CString& title)
    {
        // A chapter that meets an untouched first page stays on it, so a text without a title page
        // gets no blank page in front.
        if (m_bTitlePage || m_y > kTop)
            NewPage();
        // Comes after the possible NewPage, so that the outline entry is added behind the page
        // break, together with its heading.
        m_doc.AddOutline(title);
        Heading(title, kChapterSize);
        m_doc.m_clrLine = kRuleColor;
        m_doc.AddLine(kLeft, m_y, kRight, m_y);
        m_y += 60;
    }

    void Section(const CString& title)
    {
        // A heading keeps at least three lines of text below it.
        if (m_y + LineHeight(kSectionSize) + 3 * LineHeight(kBodySize) > kBottom)
            NewPage();
        else if (m_y > kTop)
            m_y += 30;
        m_doc.AddOutline(title);
        Heading(title, kSectionSize);
        m_y += 10;
    }

    // Wraps the text first and then places it line by line, so a long paragraph can run on over a
    // page break. The width for WrapText is scaled from 11 to 12 points: the 1630 units of plain
    // text become 1778.
    void Paragraph(const CString& text, bool bullet)
    {
        const int left = bullet ? kLeft + kBulletIndent : kLeft;
        CStringArray lines;
        // WrapText measures at 12 points.
        m_doc.WrapText(text, lines, (kRight - left) * 12 / kBodySize);
        m_doc.m_clrText = kBodyColor;
        const int height = LineHeight(kBodySize);
        for (int i = 0; i < lines.GetSize(); ++i) {
            if (m_y + height > kBottom)
                NewPage();
            if (bullet && i == 0) {
                RECT dot = {kLeft + 10, m_y, left, m_y + height};
                m_doc.AddText("\x95", &dot, kSingleLine | kNoPrefix, kBodySize, FALSE);
            }
            RECT r = {left, m_y, kRight, m_y + height};
            m_doc.AddText(lines[i], &r, kSingleLine | kNoPrefix, kBodySize, FALSE);
            m_y += height;
        }
        m_y += height / 3;
    }

    void Finish() { Footer(); }

private:
    void Heading(const CString& title, int points)
    {
        const int height = LineHeight(points);
        m_doc.m_clrText = kHeadingColor;
        RECT r = {kLeft, m_y, kRight, m_y + height};
        m_doc.AddText(title, &r, kSingleLine | kNoPrefix, points, TRUE);
        m_y += height + 10;
    }

    void Footer()
    {
        if (m_nPage == 1 && m_bTitlePage)
            return;
        CString label;
        label.Format("Seite %d", m_nPage);
        m_doc.m_clrText = kBodyColor;
        RECT r = {kLeft, kFooterTop, kRight, kFooterTop + LineHeight(9)};
        m_doc.AddText(label, &r, kCentre | kSingleLine | kNoPrefix, 9, FALSE);
    }

    void NewPage()
    {
        // Must run before the members change, since Footer prints m_nPage and checks m_bTitlePage
        // for the page being left.
        Footer();
        m_doc.NewItem()->m_nKind = kItemPageBreak;
        ++m_nPage;
        m_y = kTop;
        m_bTitlePage = false;
    }

    CPrintDocument& m_doc;
    int m_nPage = 1;
    int m_y = kTop;
    bool m_bTitlePage = false;
};

}  // namespace

int LayoutManual(const CStringArray& lines, CPrintDocument& doc)
{
    doc.m_rcPage = RECT{0, 0, 2100, 2970};
    doc.SetFontFace("Arial");
    CManualPage page(doc);
    CString title, subtitle;
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        line.Trim();
        if (line.IsEmpty())
            continue;
        // The two-character marks are tested before their one-character beginnings, otherwise "=+"
        // would count as a title and "##" as a chapter.
        if (line.Left(2) == "=+") {
            subtitle = line.Mid(2).Trim();
            page.TitlePage(title, subtitle);
        } else if (line[0] == '=') {
            // Only kept for now: the title is drawn when a "=+" line arrives, so it has to stand
            // before that line.
            title = line.Mid(1).Trim();
        } else if (line.Left(2) == "##") {
            page.Section(line.Mid(2).Trim());
        } else if (line[0] == '#') {
            page.Chapter(line.Mid(1).Trim());
        } else if (line.Left(2) == "- ") {
            page.Paragraph(line.Mid(2).Trim(), true);
        } else {
            page.Paragraph(line, false);
        }
    }
    page.Finish();
    return page.Pages();
}

bool BuildManualPdf(const char* textPath, const char* pdfPath, CString* error)
{
    CUniStdioFile file;
    if (!file.Open(textPath, CFile::modeRead | CFile::typeText)) {
        if (error)
            error->Format("cannot open %s", textPath);
        return false;
    }
    CStringArray lines;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    file.Close();
    CPrintDocument doc;
    LayoutManual(lines, doc);
    CString why;
    if (!doc.WritePdfFile(FALSE, pdfPath, &why)) {
        if (error)
            error->Format("cannot write %s%s%s", pdfPath, why.IsEmpty() ? "" : ": ", why.GetString());
        return false;
    }
    return true;
}
