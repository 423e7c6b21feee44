#pragma once
// The request bodies of the online-store protocol, built from one table
// (sqlrequest.cpp): each request's lines in their order, each with the way
// its value is written. A body is "key==value" lines joined by "\n"; the
// framing ("count==...") is CSqlBase's.
//
// Value rules:
//   escaped   backslash escapes of EscapeString, then "=" as "&#61;", so that
//             no value can end its line or open another key
//   as is     text the client made itself: the account id (digits), the
//             password hash (hex), SQL whose values are escaped already,
//             file names that passed IsPlainFileName, numbers
//   base64    file bytes in base64 lines, the last line of a body
//   fixed     the table's text or number (the command, the protocol
//             version, the program id)
// A line whose value may repeat ("sql") is written once per value, in order.

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

enum : int {
    kSqlProtocolVersion = 2,
    kSqlProgramId = 3
};

enum class SqlRequestKind {
    Ping,  // bare, unframed, ends with "\n"
    Login,
    TestLogin,  // the login without the version floor
    Query,
    Insert,
    Update,
    GetIds,
    GetStatus,
    Upload,
    Download,
    Remove,
};

// Backslash escapes, then "=" as "&#61;".
CString EscapeRequestValue(const CString& text);
// The same text at the end of out, in one pass.
void AppendRequestValue(CString& out, const CString& text);

class CSqlRequest {
public:
    explicit CSqlRequest(SqlRequestKind kind) : m_kind(kind) {}
    // The request of a statement command ("query", "insert", "update",
    // "getids"); FALSE for any other name.
    static BOOL ForCommand(const char* command, SqlRequestKind& kind);

    // The value of a line of this request; a repeating line takes one more.
    // A key the request does not have is ignored (and asserts in debug).
    CSqlRequest& Set(const char* key, const CString& value);
    CSqlRequest& SetData(const BYTE* bytes, size_t count);

    CString Body() const;

private:
    struct Value {
        const char* key;
        CString text;
    };
    SqlRequestKind m_kind;
    std::vector<Value> m_values;
    const BYTE* m_data = nullptr;
    size_t m_dataCount = 0;
};
