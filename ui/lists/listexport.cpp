/*
 * Turns a list model into CSV or HTML text, returned as a string or written to a file. BuildCsv
 * and BuildHtml do the formatting for both ways: they append to a buffer and hand it to a sink
 * between rows once it is large enough. What the buffer still holds when they return is left to
 * the caller, which has to append or write it last. The HTML side reads raw cells, because their
 * leading tags choose weight, font and percent sign, and escapes the text that follows.
 */
#include "ui/lists/listexport.h"

#include <climits>
#include <cstring>
#include <functional>

#include "base/unistdiofile.h"
#include "fw/casemap.h"
#include "ui/lists/listmarkup.h"

namespace {

const char kFont[] = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";

void AppendCsvField(CString& out, const CString& text)
{
    out += '"';
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        // This quote and the character itself below make the doubled one: a"b becomes "a""b".
        // Semicolons and line breaks are copied unchanged, since the field is quoted.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

const char* FontTag(const char* color)
{
    if (!color)
        return kFont;
    static const char kGreen[] = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#008100>";
    static const char kRed[] = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000>";
    static const char kBlue[] = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000081>";
    // The first letter is enough to tell apart the names AppendHtmlCell passes; any other letter
    // gives blue.
    switch (color[0]) {
    case 'g': return kGreen;
    case 'r': return kRed;
    default: return kBlue;
    }
}

// Appends text from start on with & < > " as character entities.
void AppendEscaped(CString& out, const CString& text, int start = 0)
{
    // start must not be past the end of the text. run marks the first character not yet copied, so
    // plain stretches are appended whole and only a character that needs an entity ends one.
    const char* p = static_cast<const char*>(text) + start;
    const char* run = p;
    for (; *p; ++p) {
        const char* entity = nullptr;
        switch (*p) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        // Continues the for loop, not the switch, so run stays where it is and the stretch grows.
        default: continue;
        }
        out.Append(run, static_cast<int>(p - run));
        out += entity;
        run = p + 1;
    }
    // The stretch after the last entity, or the whole text when nothing had to be escaped.
    out.Append(run, static_cast<int>(p - run));
}

// Whether the text has tag at start (ignoring case); then start moves past it.
bool SkipListTag(const CString& text, int& start, const char* tag)
{
    const int n = static_cast<int>(strlen(tag));
    // Keeps the comparison below inside the text. start moves only on a full match, so after a
    // false the next tag can be tried at the same place.
    if (text.GetLength() - start < n)
        return false;
    const char* s = static_cast<const char*>(text) + start;
    for (int i = 0; i < n; ++i) {
        if (Cp1252ToLower(static_cast<unsigned char>(s[i])) != Cp1252ToLower(static_cast<unsigned char>(tag[i])))
            return false;
    }
    start += n;
    return true;
}

const char* HtmlAlign(int listFormat)
{
    // The whole value is compared here, while HtmlAlignOfDrawFormat tests single bits.
    if (listFormat == kListFormatRight)
        return "right";
    if (listFormat == kListFormatCenter)
        return "center";
    return "left";
}

const char* HtmlAlignOfDrawFormat(UINT format)
{
    // format may carry other flags as well; right wins when both bits are set.
    if (format & kListDtRight)
        return "right";
    if (format & kListDtCenter)
        return "center";
    return "left";
}

void AppendHtmlCell(CString& out, const CString& raw, int listFormat)
{
    int start = 0;
    // Tags are taken from the front in this order only: bold, tab, one colour, percent. A bold tag
    // behind a colour tag is not recognised and comes out as escaped text.
    const bool bold = SkipListTag(raw, start, "<b>");
    SkipListTag(raw, start, "<tab>");
    const char* font = kFont;
    if (SkipListTag(raw, start, "<green>"))
        font = FontTag("green");
    else if (SkipListTag(raw, start, "<red>"))
        font = FontTag("red");
    else if (SkipListTag(raw, start, "<blue>"))
        font = FontTag("blue");
    const bool percent = SkipListTag(raw, start, "<proz>");
    out += "<td align=";
    out += HtmlAlign(listFormat);
    out += ">&nbsp;";
    out += font;
    if (bold)
        out += "<b>";
    AppendEscaped(out, raw, start);
    // The sign goes behind the text although its tag stands in front: the percent tag followed by
    // 12 shows 12%.
    if (percent)
        out += '%';
    out += bold ? "</b></font>&nbsp;</td>\n" : "</font>&nbsp;</td>\n";
}

void AppendHtmlRow(CString& out, const CListModel& model, int item)
{
    const int columns = model.GetColumnCount();
    const CString& first = model.GetCellRef(item, 0);
    CString rest;
    CString line;
    // The first cell alone decides the kind of the row; for the two heading kinds rest supplies
    // the text to show.
    switch (GetListRowKind(first, &rest)) {
    case kListRowGroup:
        // The escaped temporary lives until the end of the statement, so the pointer given to
        // Format stays valid during the call.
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
        // An ordinary row with an empty first cell becomes one blank row; its other columns are
        // not looked at.
        if (first.IsEmpty()) {
            line.Format("<tr><td colspan=%d>&nbsp;</td></tr>\n", columns);
            break;
        }
        // The cells go straight to out, so this branch returns instead of reaching the append of
        // line below.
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
    // Without a sink the whole text gathers in out. The test runs only between rows, so a piece
    // can be longer than kChunk by the last row added.
    if (sink && out.GetLength() >= kChunk) {
        sink(out);
        // The sink has taken this piece; left in place, it would be delivered again with the next
        // one.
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
    // The sum line and the closing tags follow the last flush, so out is never empty on return and
    // the caller must still take it.
    if (sumLine) {
        out += "<tr bgcolor=#e0e0e0>\n";
        // The alignment comes from the sum line's own draw format, not from the column format the
        // rows use.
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
    // Set before build runs, because the sink can start writing while the text is still being
    // built.
    file.m_nWriteEncoding = CUniStdioFile::encodingAnsi;
    BOOL ok = TRUE;
    CString out;
    // The write stands left of the &&, so it is tried for each piece even after a failure, and ok
    // keeps the earlier failure.
    build(out, [&](CString& chunk) { ok = file.WriteString(chunk) && ok; });
    // The remainder that build left in out; a short list is written here in full.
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
        // The text is taken as plain characters, so an entity already in it is escaped again: &lt;
        // becomes &amp;lt;.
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
    // An empty sink turns FlushIfFull off, so out receives everything.
    BuildCsv(model, out, ChunkSink());
    return out;
}

// The text is built twice in pieces: once to learn its length, once into a
// string of that size. A long list's text (about 1.3 KB a row) then takes
// one allocation instead of a row of doublings, each copying all before it.
CString BuildListHtml(const CListModel& model, const CListSumLine* sumLine)
{
    size_t length = 0;
    CString piece;
    BuildHtml(model, sumLine, piece, [&](CString& chunk) { length += static_cast<size_t>(chunk.GetLength()); });
    length += static_cast<size_t>(piece.GetLength());
    CString out;
    // Preallocate takes an int, so a longer text skips it. It only saves copying; the appends
    // below do not depend on it.
    if (length < static_cast<size_t>(INT_MAX))
        out.Preallocate(static_cast<int>(length));
    // piece still holds the remainder of the first pass, which would otherwise come out in front
    // of the text.
    piece.Empty();
    BuildHtml(model, sumLine, piece, [&](CString& chunk) { out += chunk; });
    out += piece;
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
