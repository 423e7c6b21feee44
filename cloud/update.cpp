/*
 * Fetches short text replies and whole files over HTTP and turns the replies into version, size
 * and download details. Both transfers go through HttpGetStream with a sink: Begin judges status
 * and length, Write takes the bytes. Text replies pass through ReadReplyLines, and the two readers
 * built on it pick out the keys they know. A result counts only when the stream succeeded with a
 * status of 200 to 299; otherwise the text is emptied or the new file removed.
 */
#include "cloud/update.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/folders.h"
#include "cloud/httpget.h"

namespace {

// Collects a text reply; only what the reply's bytes are allowed to be.
class TextSink : public HttpSink {
public:
    TextSink(CString& text, bool raw) : m_text(text), m_raw(raw) {}
    // A length that is negative or too low still passes here, so Write counts the received bytes
    // against the same limit.
    bool Begin(DWORD status, long long length) override
    {
        // Update and description replies are short; anything big is not one.
        return status >= 200 && status < 300 && length <= kMaxText;
    }
    bool Write(const char* data, DWORD size) override
    {
        m_total += size;
        if (m_total > kMaxText) return false;
        CString kept;
        for (DWORD i = 0; i < size; ++i) {
            unsigned char c = static_cast<unsigned char>(data[i]);
            // Without raw, a tab (9) and bytes from 128 up are dropped, while line feed (10) and
            // carriage return (13) stay for ReadReplyLines to split and trim.
            if (m_raw ? c != 0 : (c >= 10 && c <= 127)) kept += static_cast<char>(c);
        }
        m_text += kept;
        return true;
    }

private:
    static const long long kMaxText = 1024 * 1024;
    CString& m_text;
    bool m_raw;
    long long m_total = 0;
};

BOOL GetText(const CString& base, const CString& path, CString& text, bool raw)
{
    text.Empty();
    HttpTarget target;
    if (!ParseHttpBase(base, target)) return FALSE;
    TextSink sink(text, raw);
    DWORD status = 0;
    // The sink appends while the transfer runs, so a failure midway can leave half a reply in
    // text; it is emptied so that callers never read a partial one.
    if (!HttpGetStream(target, path, sink, status, nullptr) || status < 200 || status >= 300) {
        text.Empty();
        return FALSE;
    }
    return TRUE;
}

class FileSink : public HttpSink {
public:
    FileSink(FILE* file, DownloadProgress* progress) : m_file(file), m_progress(progress) {}
    bool Begin(DWORD status, long long) override { return status >= 200 && status < 300; }
    bool Write(const char* data, DWORD size) override
    {
        if (std::fwrite(data, 1, size, m_file) != size) return false;
        m_total += size;
        if (m_progress) m_progress->SetPos(static_cast<int>(m_total / 1024));
        return true;
    }

private:
    FILE* m_file;
    DownloadProgress* m_progress;
    long long m_total = 0;
};

// A decimal number of a reply; fallback when it is none or out of range.
long ReadNumber(const CString& text, long fallback)
{
    const char* s = text.GetString();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older ERANGE would otherwise reject
    // a good number.
    errno = 0;
    long value = std::strtol(s, &end, 10);
    // No digits at all leave end at s. Text after the digits is accepted, so "314 beta" gives 314.
    // The int limits matter where long has 64 bits, since callers cast the result to int.
    if (end == s || errno == ERANGE || value > INT_MAX || value < INT_MIN) return fallback;
    return value;
}

}  // namespace

BOOL HttpGetText(const CString& base, const CString& path, CString& text)
{
    return GetText(base, path, text, false);
}

BOOL HttpGetTextRaw(const CString& base, const CString& path, CString& text)
{
    return GetText(base, path, text, true);
}

BOOL HttpDownloadFile(const CString& base, const CString& path, const CString& localFile,
                      DownloadProgress* progress, int expectedKb, const std::atomic<int>* cancel)
{
    HttpTarget target;
    if (!ParseHttpBase(base, target)) return FALSE;
    // Created after the address is parsed, so a bad address leaves nothing on disk. As the file is
    // new, the removal further down cannot hit one that was there before.
    FILE* file = CreateNewDownloadFile(localFile);
    if (!file) return FALSE;
    if (progress) {
        progress->SetRange(expectedKb > 0 ? expectedKb : 0);
        progress->SetPos(0);
    }
    FileSink sink(file, progress);
    DWORD status = 0;
    BOOL ok = HttpGetStream(target, path, sink, status, cancel);
    // Closing flushes the last buffered bytes, so a failure here means an incomplete file. It also
    // comes before the removal, because Windows normally refuses to delete a file that is still
    // open.
    if (std::fclose(file) != 0) ok = FALSE;
    if (cancel && cancel->load()) ok = FALSE;
    if (!ok || status < 200 || status >= 300) {
        std::remove(localFile.GetString());
        return FALSE;
    }
    return TRUE;
}

std::vector<std::pair<CString, CString>> ReadReplyLines(const CString& reply)
{
    CString text = reply;
    // The lower-case copy finds the tags in any case; both strings are cut at the same place so
    // that positions in one hold for the other.
    CString lower = text;
    lower.MakeLower();
    int body = lower.Find("<body");
    if (body >= 0) {
        int close = lower.Find('>', body);
        text = close < 0 ? CString() : text.Mid(close + 1);
        lower = close < 0 ? CString() : lower.Mid(close + 1);
    }
    int end = lower.Find("</body>");
    if (end > 0) text = text.Left(end);
    std::vector<std::pair<CString, CString>> lines;
    int start = 0;
    while (start < text.GetLength()) {
        int nl = text.Find('\n', start);
        if (nl < 0) nl = text.GetLength();
        CString line = text.Mid(start, nl - start);
        start = nl + 1;
        line.TrimRight("\r");
        int eq = line.Find('=');
        if (eq < 0) continue;
        CString key = line.Left(eq);
        CString value = line.Mid(eq + 1);
        int next = value.Find('=');
        if (next >= 0) value = value.Left(next);
        key.Trim();
        value.Trim();
        // Repeated keys stay in the list, and as the readers assign in order, the last one wins.
        lines.emplace_back(key, value);
    }
    return lines;
}

void ReadDownloadInfo(const CString& reply, CDownloadInfo& info)
{
    for (const auto& kv : ReadReplyLines(reply)) {
        if (kv.first.CompareNoCase("version") == 0)
            info.m_nVersion = static_cast<int>(ReadNumber(kv.second, 0));
        else if (kv.first.CompareNoCase("name") == 0)
            info.m_strName = kv.second;
        else if (kv.first.CompareNoCase("url") == 0)
            info.m_strUrl = kv.second;
        else if (kv.first.CompareNoCase("file") == 0)
            info.m_strFile = kv.second;
        else if (kv.first.CompareNoCase("size") == 0)
            info.m_nSize = static_cast<int>(ReadNumber(kv.second, 0));
    }
    if (info.m_nSize < 0) info.m_nSize = 0;
}

BOOL GetDownloadInfo(const CString& base, int product, CDownloadInfo& info)
{
    info = CDownloadInfo();
    CString path;
    path.Format("getdownloadinfo.php?q=%d", product);
    CString reply;
    if (!HttpGetText(base, path, reply)) return FALSE;
    ReadDownloadInfo(reply, info);
    info.m_nProduct = product;
    return TRUE;
}

void ReadUpdateReply(const CString& reply, int& newest, int& sizeKb)
{
    newest = -1;
    sizeKb = 0;
    for (const auto& kv : ReadReplyLines(reply)) {
        if (kv.first.CompareNoCase("version") == 0)
            newest = static_cast<int>(ReadNumber(kv.second, -1));
        else if (kv.first.CompareNoCase("size") == 0)
            sizeKb = static_cast<int>(ReadNumber(kv.second, 0));
    }
    if (sizeKb < 0) sizeKb = 0;
}

BOOL RequestUpdateInfo(const CString& base, int program, int installed, int& newest, int& sizeKb)
{
    newest = -1;
    sizeKb = 0;
    CString path;
    path.Format("checkupdate.php?q=%d&lv=%d", program, installed);
    CString reply;
    // TRUE says that a reply came, not that it named a version: newest can still be -1, which
    // callers have to test.
    if (!HttpGetTextRaw(base, path, reply)) return FALSE;
    ReadUpdateReply(reply, newest, sizeKb);
    return TRUE;
}

UpdateVerdict JudgeUpdate(int installed, int newest)
{
    if (newest <= installed) return UPDATE_CURRENT;
    // Integer division drops the last two digits: for installed 314 the limit is 314 / 100 * 100 +
    // 100 = 400, so 315 to 399 are updates and 400 or more is a new generation.
    if (newest >= installed / 100 * 100 + 100) return UPDATE_NEW_GENERATION;
    return UPDATE_AVAILABLE;
}

BOOL IsPlainExeName(const CString& name)
{
    if (name.GetLength() < 5 || name.GetLength() > 128 || name[0] == '.') return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        char c = name[i];
        // No slash, backslash, colon, blank or percent sign gets through, so the name can go
        // unchanged into both the web path and the local path.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return FALSE;
    }
    if (name.Right(4).CompareNoCase(".exe") != 0) return FALSE;
    return IsPlainFileName(name);
}
