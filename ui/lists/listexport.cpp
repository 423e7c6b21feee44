#include "ui/lists/listexport.h"

#include <functional>

#include "base/unistdiofile.h"
#include "ui/lists/listmarkup.h"

namespace {

const char kFont[] = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";

void AppendCsvField(CString& out, const CString& text)
{
    out += '"';
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

CString FontTag(const char* color)
{
    CString tag;
    tag.Format("<font size=2 face=\"Ms Sans Serif,Arial\" color=%s>", color);
    return tag;
}

const char* HtmlAlign(int listFormat)
{
    if (listFormat == kListFormatRight)
        return "right";
    if (listFormat == kListFormatCenter)
        return "center";
    return "left";
}

const char* HtmlAlignOfDrawFormat(UINT format)
{
    if (format & kListDtRight)
        return "right";
    if (format & kListDtCenter)
        return "center";
    return "left";
}

void AppendHtmlCell(CString& out, const CString& raw, int listFormat)
{
    CString text = raw;
    const bool bold = TakeListTag(text, "<b>");
    TakeListTag(text, "<tab>");
    CString font = kFont;
    if (TakeListTag(text, "<green>"))
        font = FontTag("#008100");
    else if (TakeListTag(text, "<red>"))
        font = FontTag("#df0000");
    else if (TakeListTag(text, "<blue>"))
        font = FontTag("#000081");
    if (TakeListTag(text, "<proz>"))
        text += "%";
    const char* align = HtmlAlign(listFormat);
    CString line;
    if (bold)
        line.Format("<td align=%s>&nbsp;%s<b>%s</b></font>&nbsp;</td>\n", align, (const char*)font,
                    (const char*)EscapeListHtml(text));
    else
        line.Format("<td align=%s>&nbsp;%s%s</font>&nbsp;</td>\n", align, (const char*)font,
                    (const char*)EscapeListHtml(text));
    out += line;
}

void AppendHtmlRow(CString& out, const CListModel& model, int item)
{
    const int columns = model.GetColumnCount();
    const CString& first = model.GetCellRef(item, 0);
    CString rest;
    CString line;
    switch (GetListRowKind(first, &rest)) {
    case kListRowGroup:
        line.Format("<tr bgcolor=#90c0f0><td colspan=%d>&nbsp;<b>%s%s</font></b></td></tr>\n", columns, kFont,
                    (const char*)EscapeListHtml(rest));
        break;
    case kListRowSubgroup:
        line.Format("<tr bgcolor=#f0f0f0><td colspan=%d>&nbsp;%s%s</font></td></tr>\n", columns, kFont,
                    (const char*)EscapeListHtml(rest));
        break;
    case kListRowLine:
        line.Format("<tr bgcolor=#f0f0f0><td colspan=%d><hr size=1 color=#000000></td></tr>\n", columns);
        break;
    default:
        if (first.IsEmpty()) {
            line.Format("<tr><td colspan=%d>&nbsp;</td></tr>\n", columns);
            break;
        }
        out += "<tr bgcolor=#f0f0f0>\n";
        for (int i = 0; i < columns; ++i)
            AppendHtmlCell(out, model.GetCellRef(item, i), model.GetColumn(i).m_nFormat);
        out += "</tr>\n";
        return;
    }
    out += line;
}

// Receives the text in pieces of about kChunk bytes, so that a file export
// of a long list never holds the whole text.
typedef std::function<void(CString& text)> ChunkSink;
const int kChunk = 1 << 16;

void FlushIfFull(CString& out, const ChunkSink& sink)
{
    if (sink && out.GetLength() >= kChunk) {
        sink(out);
        out.Empty();
    }
}

void BuildCsv(const CListModel& model, CString& out, const ChunkSink& sink)
{
    const int columns = model.GetColumnCount();
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            out += ';';
        AppendCsvField(out, model.GetColumn(i).m_strTitle);
    }
    out += '\n';
    for (int item = 0; item < model.GetItemCount(); ++item) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                out += ';';
            AppendCsvField(out, model.GetDisplayText(item, i));
        }
        out += '\n';
        FlushIfFull(out, sink);
    }
}

void BuildHtml(const CListModel& model, const CListSumLine* sumLine, CString& out, const ChunkSink& sink)
{
    const int columns = model.GetColumnCount();
    out += "<html>\n<head>\n<title>\nKontakte\n</title>\n</head>\n<body>\n<p align=center>\n";
    out.AppendFormat("%s<b>%s</b></font></p>\n", kFont, "Kontakte");
    out += "<p align=center><table border=0 cellpadding=2 cellspacing=1>\n";
    out += "<tr bgcolor=#e0e0e0>\n";
    for (int i = 0; i < columns; ++i)
        out.AppendFormat("<td align=center>%s%s</font></td>\n", kFont,
                         (const char*)EscapeListHtml(model.GetColumn(i).m_strTitle));
    out += "</tr>\n";
    for (int item = 0; item < model.GetItemCount(); ++item) {
        AppendHtmlRow(out, model, item);
        FlushIfFull(out, sink);
    }
    if (sumLine) {
        out += "<tr bgcolor=#e0e0e0>\n";
        for (int i = 0; i < columns; ++i)
            out.AppendFormat("<td align=%s>&nbsp;%s%s</font>&nbsp;</td>\n", HtmlAlignOfDrawFormat(sumLine->GetFormat(i)),
                             kFont, (const char*)EscapeListHtml(sumLine->GetText(i)));
        out += "</tr>\n";
    }
    out += "</table></p>\n</body>\n</html>\n";
}

template <class Build>
BOOL WriteAnsiTextFile(const char* fileName, const Build& build)
{
    CUniStdioFile file;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    file.m_nWriteEncoding = CUniStdioFile::encodingAnsi;
    BOOL ok = TRUE;
    CString out;
    build(out, [&](CString& chunk) { ok = file.WriteString(chunk) && ok; });
    ok = file.WriteString(out) && ok;
    file.Close();
    return ok;
}

}  // namespace

CString EscapeListHtml(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

CString BuildListCsv(const CListModel& model)
{
    CString out;
    BuildCsv(model, out, ChunkSink());
    return out;
}

CString BuildListHtml(const CListModel& model, const CListSumLine* sumLine)
{
    CString out;
    BuildHtml(model, sumLine, out, ChunkSink());
    return out;
}

BOOL ExportListCsv(const CListModel& model, const char* fileName)
{
    return WriteAnsiTextFile(fileName, [&](CString& out, const ChunkSink& sink) { BuildCsv(model, out, sink); });
}

BOOL ExportListHtml(const CListModel& model, const CListSumLine* sumLine, const char* fileName)
{
    return WriteAnsiTextFile(fileName,
                             [&](CString& out, const ChunkSink& sink) { BuildHtml(model, sumLine, out, sink); });
}
