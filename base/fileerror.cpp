#include "base/fileerror.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

#include "base/fileerror_os.h"
#include "base/stringtable.h"
#include "base/textconv.h"

namespace {

std::atomic<MessageBoxHook> g_hook{nullptr};
std::atomic<TextFormatHook> g_textHook{nullptr};

BOOL FormatGermanString(CString& out, UINT id, ...)
{
    CString format;
    if (!LoadStringResource(id, format))
        return FALSE;
    va_list args;
    va_start(args, id);
    out.FormatV(format, args);
    va_end(args);
    return TRUE;
}

}  // namespace

void SetFileErrorTextHook(TextFormatHook hook)
{
    g_textHook.store(hook);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    g_hook.store(hook);
}

MessageBoxHook GetMessageBoxHook()
{
    return g_hook.load();
}

CString FormatFileErrorText(const CString& systemText, const CString& path)
{
    CString text;
    // The system text and the path are outside text: they must never form a tag.
    const CString system = EscapeMarkupText(systemText), where = EscapeMarkupText(path);
    TextFormatHook format = g_textHook.load();
    if (!format)
        format = &FormatGermanString;
    if (!format(text, IDS_FILE_ERROR, system.GetString(), where.GetString()))
        text.Format("<h1>Dateifehler</h1><br><br>%s<br><br>%s", system.GetString(), where.GetString());
    return text;
}

namespace {
thread_local CFileErrorCollector* t_collector = nullptr;
}

CFileErrorCollector::CFileErrorCollector() : m_pOuter(t_collector) { t_collector = this; }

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
    if (MessageBoxHook hook = g_hook.load())
        return hook(text, style);
    return ShowPlainMessageBox(MarkupToPlainText(text), style);
}

CString MarkupToPlainText(const CString& text)
{
    CString out;
    int i = 0;
    const int n = text.GetLength();
    while (i < n) {
        char c = text[i];
        if (c == '<') {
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
