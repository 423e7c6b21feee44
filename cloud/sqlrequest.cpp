/*
 * Builds request bodies from a table that fixes, for each kind of request, which keys appear, in
 * which order and how their values are written. A caller creates a CSqlRequest for a kind, hands
 * over values with Set or SetData, and Body then walks the table row to write the lines. The order
 * of the Set calls therefore matters only among values of the same key. Whether a value is escaped
 * is also decided by the table, so text for an unescaped key must already be fit for the wire.
 */
#include "cloud/sqlrequest.h"

#include <cassert>
#include <cstring>

#include "cloud/base64.h"

namespace {

// Fixed and Number take their value from the table, Base64 takes the bytes of SetData, and the
// others take values from Set. Only Escaped changes the text; AsIs and Repeated copy it, so a line
// break in such a value would start a new protocol line.
enum class Rule {
    Escaped,
    AsIs,
    Base64,
    Fixed,
    Number,
    Repeated
};

struct Line {
    // Null in the unused slots at the end of a request, which is where Body stops.
    const char* key;
    Rule rule;
    const char* fixed;  // Rule::Fixed
    int number;         // Rule::Number
};

struct Request {
    SqlRequestKind kind;
    // Upload fills all eight slots: three from SQL_ACCOUNT, then cmd, filename, filesize, prgid
    // and filedata. Another line there needs a larger array.
    Line lines[8];
};

// The formatter would break these braced lines apart.
// clang-format off
#define SQL_VERSION {"ver", Rule::Number, nullptr, kSqlProtocolVersion}
#define SQL_PROGRAM {"prgid", Rule::Number, nullptr, kSqlProgramId}
// Takes three slots, since the version line comes with it.
#define SQL_ACCOUNT {"user", Rule::AsIs, nullptr}, {"pw", Rule::AsIs, nullptr}, SQL_VERSION
#define SQL_STATEMENTS(cmd) {"cmd", Rule::Fixed, cmd}, {"sql", Rule::Repeated, nullptr}
// clang-format on

// The protocol's requests. The login's name and hash come from the user and
// are escaped; later requests carry the account id and hash the login gave.
const Request kRequests[] = {
    {SqlRequestKind::Ping, {{"cmd", Rule::Fixed, "ping"}}},
    {SqlRequestKind::Login,
     {{"user", Rule::Escaped, nullptr},
      {"pw", Rule::Escaped, nullptr},
      SQL_VERSION,
      {"minversion", Rule::Fixed, "0"},
      {"cmd", Rule::Fixed, "login"}}},
    {SqlRequestKind::TestLogin,
     {{"user", Rule::Escaped, nullptr},
      {"pw", Rule::Escaped, nullptr},
      SQL_VERSION,
      {"cmd", Rule::Fixed, "login"}}},
    {SqlRequestKind::Query, {SQL_ACCOUNT, SQL_STATEMENTS("query")}},
    {SqlRequestKind::Insert, {SQL_ACCOUNT, SQL_STATEMENTS("insert")}},
    {SqlRequestKind::Update, {SQL_ACCOUNT, SQL_STATEMENTS("update")}},
    {SqlRequestKind::GetIds, {SQL_ACCOUNT, SQL_STATEMENTS("getids")}},
    {SqlRequestKind::GetStatus, {SQL_ACCOUNT, {"cmd", Rule::Fixed, "getstatus"}}},
    {SqlRequestKind::Upload,
     {SQL_ACCOUNT,
      {"cmd", Rule::Fixed, "upload"},
      {"filename", Rule::AsIs, nullptr},
      {"filesize", Rule::AsIs, nullptr},
      SQL_PROGRAM,
      {"filedata", Rule::Base64, nullptr}}},
    {SqlRequestKind::Download,
     {SQL_ACCOUNT, {"cmd", Rule::Fixed, "download"}, SQL_PROGRAM, {"filename", Rule::AsIs, nullptr}}},
    {SqlRequestKind::Remove,
     {SQL_ACCOUNT, {"cmd", Rule::Fixed, "remove"}, SQL_PROGRAM, {"filename", Rule::AsIs, nullptr}}},
};

#undef SQL_VERSION
#undef SQL_PROGRAM
#undef SQL_ACCOUNT
#undef SQL_STATEMENTS

// The bytes a request value keeps as they are: printable ASCII but the
// quotes, the backslash and "=".
struct ByteSet {
    bool plain[256];
};

constexpr ByteSet MakePlainBytes()
{
    ByteSet set{};
    // Bytes outside this range stay false, including the terminating zero and everything above
    // 0x7E.
    for (int c = ' '; c <= '~'; ++c) set.plain[c] = c != '"' && c != '\'' && c != '\\' && c != '=';
    return set;
}

constexpr ByteSet kPlainBytes = MakePlainBytes();

const Request& Find(SqlRequestKind kind)
{
    for (const Request& r : kRequests) {
        if (r.kind == kind) return r;
    }
    // A new kind needs a row in kRequests. With asserts compiled out, a missing one would be sent
    // as the ping.
    assert(!"request kind without a table row");
    return kRequests[0];
}

const Line* FindLine(const Request& request, const char* key)
{
    for (const Line& line : request.lines) {
        if (line.key && std::strcmp(line.key, key) == 0) return &line;
    }
    return nullptr;
}

}  // namespace

// Copies runs of plain bytes in one go and replaces the others one at a time: a'b=c becomes
// a\'b&#61;c. The scan needs no length check, because the terminating zero is not a plain byte.
void AppendRequestValue(CString& out, const CString& text)
{
    static const char kHex[] = "0123456789abcdef";
    const char* p = text.GetString();
    for (;;) {
        const char* run = p;
        while (kPlainBytes.plain[static_cast<unsigned char>(*p)]) ++p;
        if (p != run) out.Append(run, static_cast<int>(p - run));
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '\0': return;  // the end, as EscapeString reads the text
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        // With every "=" replaced, an escaped value cannot contain the "==" separator.
        case '=': out += "&#61;"; break;
        default:
            // Always two digits, so byte 0xE4 becomes \xe4 and byte 0x01 becomes \x01.
            out += "\\x";
            out.AppendChar(kHex[c >> 4]);
            out.AppendChar(kHex[c & 15]);
            break;
        }
    }
}

CString EscapeRequestValue(const CString& text)
{
    CString escaped;
    // Room for a quarter more than the text; heavier escaping only costs another allocation.
    escaped.Preallocate(text.GetLength() + text.GetLength() / 4 + 8);
    AppendRequestValue(escaped, text);
    return escaped;
}

// Accepts just the four statement commands, in exact case. For anything else kind is left unset
// and the caller must not use it.
BOOL CSqlRequest::ForCommand(const char* command, SqlRequestKind& kind)
{
    static const struct {
        const char* name;
        SqlRequestKind kind;
    } commands[] = {{"query", SqlRequestKind::Query},
                    {"insert", SqlRequestKind::Insert},
                    {"update", SqlRequestKind::Update},
                    {"getids", SqlRequestKind::GetIds}};
    for (const auto& c : commands) {
        if (std::strcmp(c.name, command) == 0) {
            kind = c.kind;
            return TRUE;
        }
    }
    return FALSE;
}

CSqlRequest& CSqlRequest::Set(const char* key, const CString& value)
{
    const Line* line = FindLine(Find(m_kind), key);
    assert(line && (line->rule == Rule::Escaped || line->rule == Rule::AsIs || line->rule == Rule::Repeated));
    // Keeps the table's key rather than the caller's, so Body can match it to the same table entry
    // and the caller's string need not live on. With asserts compiled out, an unknown key is
    // dropped.
    if (line) m_values.push_back({line->key, value});
    return *this;
}

// Only the pointer is kept: the bytes must stay alive and unchanged until Body has run.
CSqlRequest& CSqlRequest::SetData(const BYTE* bytes, size_t count)
{
    m_data = bytes;
    m_dataCount = count;
    return *this;
}

CString CSqlRequest::Body() const
{
    const Request& request = Find(m_kind);
    CString body;
    // One allocation for the whole body: the values, a fifth more for their
    // escapes, and the keys.
    size_t values = 0;
    for (const Value& v : m_values) values += static_cast<size_t>(v.text.GetLength()) + 16;
    // Base64 turns 3 bytes into 4 characters, and 80/76 leaves room for its line breaks: 300 bytes
    // reserve 425 characters for 400 of data.
    const size_t estimate = values + values / 5 + 256 + (m_dataCount / 3 + 1) * 4 * 80 / 76;
    // An estimate beyond the int range skips the reservation, and the body grows as it is written.
    if (estimate < 0x7FFFFFFF) body.Preallocate(static_cast<int>(estimate));
    bool first = true;
    // The newline goes before each line but the first, so the body ends without one.
    auto open = [&](const char* key) {
        if (!first) body += "\n";
        first = false;
        body += key;
        body += "==";
    };
    for (const Line& line : request.lines) {
        if (!line.key) break;
        switch (line.rule) {
        case Rule::Fixed:
            open(line.key);
            body += line.fixed;
            break;
        case Rule::Number: {
            open(line.key);
            CString number;
            number.Format("%d", line.number);
            body += number;
            break;
        }
        case Rule::Base64:
            open(line.key);
            body += EncodeBase64Lines(m_data, m_dataCount);
            break;
        case Rule::Escaped:
        case Rule::AsIs:
        case Rule::Repeated: {
            bool any = false;
            for (const Value& v : m_values) {
                if (v.key != line.key) continue;
                // For a key that is not repeated, the first value set wins and later ones are
                // ignored.
                if (any && line.rule != Rule::Repeated) break;
                open(line.key);
                body += line.rule == Rule::Escaped ? EscapeRequestValue(v.text) : v.text;
                any = true;
            }
            // A key without a value is still sent as "key==", so the server sees every line of the
            // table.
            if (!any) open(line.key);
            break;
        }
        }
    }
    // Send passes the ping on without FrameBody, so it brings its own line end.
    if (m_kind == SqlRequestKind::Ping) body += "\n";
    return body;
}
