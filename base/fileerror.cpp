/*
 * Builds the text of a file error and delivers it to the thread's innermost collector or else to
 * the base services' box. ShowFileError reads the last error, FormatFileErrorText puts it into
 * mark-up and ShowFileErrorText chooses the receiver. Collectors form a chain through m_pOuter,
 * with t_collector as its head. MarkupToPlainText goes the other way, from mark-up to text.
 */
#include "base/fileerror.h"

#include <cstring>

#include "base/baseservices.h"
#include "base/language.h"
#include "base/textconv.h"

CString FormatFileErrorText(const CString& systemText, const CString& path)
{
    CString text;
    // The system text and the path are outside text: they must never form a tag.
    const CString system = EscapeMarkupText(systemText), where = EscapeMarkupText(path);
    // The built-in German text steps in when the translated one cannot be formatted, so the error
    // is still reported.
    if (!FormatTranslatedString(text, IDS_FILE_ERROR, system.GetString(), where.GetString()))
        text.Format("<h1>Dateifehler</h1><br><br>%s<br><br>%s", system.GetString(), where.GetString());
    return text;
}

namespace {
thread_local CFileErrorCollector* t_collector = nullptr;
}

// m_pOuter takes the old head before the body replaces it.
CFileErrorCollector::CFileErrorCollector() : m_pOuter(t_collector) { t_collector = this; }

// Collectors must end on their own thread in reverse order of their making, or t_collector would
// be left pointing to a dead one.
CFileErrorCollector::~CFileErrorCollector() { t_collector = m_pOuter; }

void ShowFileError(const CString& path)
{
    // Read first: loading and formatting the text may change the last error.
    CString systemText = GetLastErrorText();
    ShowFileErrorText(FormatFileErrorText(systemText, path));
}

void ShowFileErrorText(const CString& text)
{
    const UINT style = 48;
    if (t_collector) {
        t_collector->m_Texts.Add(text);
        return;
    }
    ShowMessageText(text, style);
}

int ShowMessageText(const CString& text, UINT style)
{
    return GetBaseServices().ShowMessage(text, style);
}

CString MarkupToPlainText(const CString& text)
{
    CString out;
    int i = 0;
    const int n = text.GetLength();
    while (i < n) {
        char c = text[i];
        if (c == '<') {
            // An opening bracket that is never closed starts no tag, so the rest is copied as it
            // stands.
            int close = text.Find('>', i);
            if (close < 0) {
                out += text.Mid(i);
                break;
            }
            CString tag = text.Mid(i + 1, close - i - 1);
            tag.MakeLower();
            if (tag == "br" || tag == "br/" || tag == "br /")
                out += "\r\n";
            i = close + 1;
            continue;
        }
        if (c == '&') {
            static const struct {
                const char* name;
                char ch;
            } kEntities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
            bool done = false;
            for (const auto& e : kEntities) {
                int len = static_cast<int>(std::strlen(e.name));
                // A decoded character is not scanned again: "&amp;lt;" becomes "&lt;" and stays
                // so.
                if (text.Mid(i, len) == e.name) {
                    out += e.ch;
                    i += len;
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
        }
        out += c;
        ++i;
    }
    return out;
}
