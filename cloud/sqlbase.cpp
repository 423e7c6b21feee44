/*
 * Sends one account's requests over HTTP and turns the answers into row lists and result codes.
 * Login obtains an account id and a data address, from the server or else from a MAC-protected
 * copy on disk, and statement and status calls are turned away until that id is held. Requests
 * pass through Send, which frames the body, retries, asks the user when the line is down and hands
 * an answer to ParseReply. The outcome stays in m_nResult and m_strServerError, from which
 * GetErrorText builds its message. The sender state belongs to the whole process, so a box shown
 * by one client also holds back the same box in another.
 */
#include "cloud/sqlbase.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/syshelpers.h"
#include "base/textconv.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudstatus.h"
#include "fw/crypto.h"
#include "fw/file.h"
#include "fw/stdiofile.h"

namespace {

enum : UINT {
    kBoxOk = 1,
    kStyleInformation = 0x40,
    kStyleOkCancelExclamation = 0x31,
    kTextNoCloudConnection = 29226,
    kCaptionsTryAgain = 29227,
    kCaptionsRepeat = 29238,
    kTitleError = 29142,
    kFirstResultText = 29972,
};

// Counted from failTime, which moves only where Send has reached a box. A code recorded quietly is
// therefore measured from an older time.
const DWORD kLastStateHoldMs = 15000;

struct SenderState {
    int lastState = 1;
    DWORD failTime = 0;
    // Set once SaveCaches has succeeded and cleared by the next answer that Send accepts, so one
    // outage writes the caches once.
    BOOL cachesSaved = FALSE;
};

SenderState& Sender()
{
    static SenderState state;
    return state;
}

CSqlClientHooks& DefaultHooks()
{
    static CSqlClientHooks hooks;
    return hooks;
}

// Keeps empty pieces, because a name's position decides which column a value belongs to: "a,,b"
// gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<CString> Split(const CString& text, char sep)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        int at = text.Find(sep, start);
        if (at < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

// The host of an address as MyHttp::Connect takes it apart.
CString HostOfUrl(const CString& url)
{
    // Scheme, path and port are cut away, so "host:8443/x" and "host" compare as equal in
    // LoginFromFile.
    CString rest = url;
    rest.Replace("https://", "");
    rest.Replace("http://", "");
    int slash = rest.Find('/');
    if (slash >= 0) rest = rest.Left(slash);
    int colon = rest.Find(':');
    if (colon >= 0) rest = rest.Left(colon);
    return rest;
}

// Lower-case hex; empty when the platform refused to hash.
CString HmacMd5Hex(const CString& key, const CString& data)
{
    BYTE mac[kMd5DigestSize];
    if (!HmacMd5(key.GetString(), static_cast<size_t>(key.GetLength()), data.GetString(),
                 static_cast<size_t>(data.GetLength()), mac)) {
        return CString();
    }
    static const char hex[] = "0123456789abcdef";
    char text[2 * kMd5DigestSize + 1];
    for (int i = 0; i < kMd5DigestSize; ++i) {
        text[2 * i] = hex[mac[i] >> 4];
        text[2 * i + 1] = hex[mac[i] & 0x0F];
    }
    text[2 * kMd5DigestSize] = '\0';
    return CString(text);
}

}  // namespace

DWORD CSqlClientHooks::GetTickCount()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days. Callers may only
    // subtract two readings, not compare them.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

BOOL CSqlClientHooks::SaveCaches()
{
    return GetCloudController().SaveCaches();
}

CString CSqlClientHooks::GetLastReplyPath() { return GetDataPath("lastreply.txt"); }

CString CSqlClientHooks::GetConnectionFilePath() { return GetProgramPath("cloudconnection.txt"); }

CSqlBase::CSqlBase() : m_pHooks(&DefaultHooks()) { Reset(); }

CSqlBase::CSqlBase(std::unique_ptr<HttpTransport> transport) : m_Http(std::move(transport)), m_pHooks(&DefaultHooks())
{
    Reset();
}

CSqlBase::~CSqlBase() = default;

void CSqlBase::SetHooks(CSqlClientHooks* hooks) { m_pHooks = hooks ? hooks : &DefaultHooks(); }

// Ends the session. A change of account has to pass through here, because Login returns at once
// while an account id is held. Quiet mode is switched on again too, so a caller that wants boxes
// must turn it off after each reset. The process-wide sender state is left alone.
void CSqlBase::Reset()
{
    m_strPassword.Empty();
    m_strAccountId.Empty();
    m_strDataAddress.Empty();
    m_strServerError.Empty();
    SetLoggedIn(FALSE);
    m_bEstablished = FALSE;
    m_bOffline = FALSE;
    m_nResult = 0;
    m_bQuiet = TRUE;
    m_Http.Close();
    m_Http.m_bKeep = TRUE;
}

CString CSqlBase::EscapeEquals(const CString& text) { return EscapeRequestValue(text); }

CString CSqlBase::FrameBody(const CString& body)
{
    CString framed;
    // The 18 is "count==" (7), ten digits and the newline. The fixed width lets the number include
    // its own line: a body of 10 bytes gives "count==0000000028".
    framed.Format("count==%010lu\n", static_cast<unsigned long>(body.GetLength() + 18));
    framed.Preallocate(body.GetLength() + 18);
    framed += body;
    return framed;
}

int CSqlBase::MapServerNumber(int number)
{
    switch (number) {
    case 1: return SQL_OK;
    case 501: return SQL_QUERY_FAILED;
    case 502: return SQL_UNKNOWN_USER;
    case 503: return SQL_WRONG_PASSWORD;
    case 504: return SQL_DB_CONNECT_FAILED;
    case 505: return SQL_UPLOAD_FAILED;
    case 507: return SQL_DOWNLOAD_FAILED;
    case 508: return SQL_TRANSFER_ERROR;
    case 509: return SQL_STORAGE_FULL;
    case 510: return SQL_MAINTENANCE;
    case 511: return SQL_TOO_MANY_FILES;
    // Also reached with -1, which ParseReply passes when no result line was found or the rows were
    // refused.
    default: return SQL_OTHER_ERROR;
    }
}

int CSqlBase::ParseReply(const CString& text, CSqlItemList& reply)
{
    reply.Clear();
    m_nResult = 0;
    m_strServerError.Empty();
    // The lines before the file data, read in place.
    CString fileData;
    bool hasFile = false;
    // The file content is split off before any line is read, so line breaks or a "result==" inside
    // it cannot be taken for protocol lines. The 10 below is the length of the marker.
    int fileAt = text.Find("filedata==");
    if (fileAt >= 0) {
        hasFile = true;
        fileData = text.Mid(fileAt + 10);
    }
    const std::string_view head(text.GetString(), static_cast<size_t>(fileAt >= 0 ? fileAt : text.GetLength()));
    // Without column names in the head, "data" lines match no branch below and are ignored.
    const bool hasNames = head.find("names") != std::string_view::npos;
    Uni::StringArray names;
    int number = -1;
    bool broken = false;
    // The "<=" lets a last line without a newline through: for "result==1" the end is 9, start
    // becomes 10 and the loop stops.
    for (size_t start = 0; start <= head.size();) {
        size_t end = head.find('\n', start);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(start, end - start);
        start = end + 1;
        // Only the first "==" separates, so a value may contain further ones.
        const size_t sep = line.find("==");
        if (sep == std::string_view::npos || sep == 0) continue;
        CString key(line.data(), static_cast<int>(sep));
        CString value(line.data() + sep + 2, static_cast<int>(line.size() - sep - 2));
        if (hasNames && key == "names") {
            names.RemoveAll();
            for (const CString& name : Split(value, ',')) names.Add(name);
            continue;
        }
        if (hasNames && key == "data") {
            // More values than names would lose some: the reply is refused.
            const int values = static_cast<int>(std::count(value.GetString(), value.GetString() + value.GetLength(), '\t')) + 1;
            // Tabs plus one is the number of values: two names accept "1\tx" but not "1\tx\ty". A
            // data line ahead of its names line is refused as well, since there are no names yet.
            if (values > names.GetSize() || reply.AddRow(names, value) < 0) broken = true;
            continue;
        }
        key.MakeLower();
        if (key == "item") {
            if (reply.AddParsed(value) < 0) broken = true;
        } else if (key == "result") {
            number = std::atoi(value.GetString());
        } else if (key == "now") {
            CTimeStamp now;
            now.ParseSql(value);
            reply.SetServerTime(now);
        } else if (key == "errormsg") {
            m_strServerError = value;
        } else if (key == "ids") {
            CSqlItem row;
            row.SetText("ids", value);
            if (reply.AddCopy(row) < 0) broken = true;
        }
    }
    if (hasFile && !broken) {
        // A download may bring no rows at all; an empty one is added so that the content has a
        // place to go.
        if (reply.GetSize() == 0) {
            CSqlItem row;
            if (reply.AddCopy(row) < 0) broken = true;
        }
        if (!broken) reply.GetAt(0)->SetText("filedata", fileData);
    }
    // A partly filled list must not pass for a complete one, so the rows go and even a "result==1"
    // is turned into SQL_OTHER_ERROR.
    if (broken) {
        reply.Clear();
        number = -1;
    }
    m_nResult = MapServerNumber(number);
    return m_nResult;
}

BOOL CSqlBase::CloseAndFail()
{
    m_Http.Close();
    return FALSE;
}

void CSqlBase::WriteLastReply(const CString& text)
{
    CFile file;
    if (!file.Open(m_pHooks->GetLastReplyPath(), CFile::modeCreate | CFile::modeWrite)) return;
    CString line = text + "\r\n";
    file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
    file.Close();
}

// Returns TRUE only for SQL_OK. The repeat flag marks the second round of a request the server
// answered with a repeatable error; lost connections are retried inside the loop instead.
BOOL CSqlBase::Send(const CString& address, const CString& body, CSqlItemList& reply, BOOL repeat)
{
    SenderState& sender = Sender();
    // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFF00 to 0x100 gives 512 ms.
    if (sender.lastState != 1 && m_pHooks->GetTickCount() - sender.failTime > kLastStateHoldMs) {
        sender.lastState = 1;
    }
    const CString framed = FrameBody(body);
    m_nResult = 0;
    m_strServerError.Empty();
    reply.Clear();
    if (!m_Http.Open(TRUE)) {
        m_nResult = SQL_NO_CONNECTION;
        return FALSE;
    }
    // A failure to open or connect ends the call without a retry or a box and leaves the sender
    // state as it was.
    if (!m_Http.Connect(address)) {
        m_Http.Close();
        m_nResult = SQL_NO_CONNECTION;
        return FALSE;
    }
    const bool insert = body.Find("cmd==insert") >= 0;
    // An insert may not be repeated freely, so a small ping tries the connection first. While the
    // ping fails the body stays here, and looping cannot store rows twice.
    bool pingDue = !repeat && insert;
    int failures = 0;
    int boxes = 0;
    for (;;) {
        CString text;
        bool ok = false;
        bool bodyOut = false;
        if (pingDue) {
            ok = m_Http.Request(CSqlRequest(SqlRequestKind::Ping).Body(), text) != FALSE;
            if (ok) pingDue = false;
        }
        // Not an else: after a successful ping the body follows in the same pass.
        if (!pingDue) {
            // A fresh connection: a transport never resends it on its own.
            m_Http.m_bFreshConnection = insert;
            ok = m_Http.Request(framed, text) != FALSE;
            m_Http.m_bFreshConnection = FALSE;
            // Decides whether the server may have the body. A status code counts even when the
            // request failed, because it can only come from an answer.
            bodyOut = ok || m_Http.GetErrorStage() >= 8 || m_Http.GetStatusCode() != 0;
        }
        if (ok) {
            int code = ParseReply(text, reply);
            // The server's own transfer error allows even an insert to be repeated. An answer
            // without a known number does not, since the rows may have been stored.
            const bool repeatable = code == SQL_TRANSFER_ERROR || (code == SQL_OTHER_ERROR && !insert);
            if ((code == SQL_OTHER_ERROR || code == SQL_TRANSFER_ERROR) && !repeat && repeatable) {
                // The inner call runs with repeat set and cannot get here again, so there is one
                // extra round at most.
                return Send(address, body, reply, TRUE);
            }
            sender.cachesSaved = FALSE;
            // With boxes on, code 6 after state 1 shows a box, a second 6 within the hold time
            // does not, and an 11 after it does. Codes 0, 8 and 10 are left to the caller.
            if (code > 1 && code != SQL_DOWNLOAD_FAILED && code != SQL_TRANSFER_ERROR && code != SQL_OTHER_ERROR &&
                !m_bQuiet && code != sender.lastState) {
                ShowError();
                sender.failTime = m_pHooks->GetTickCount();
            }
            sender.lastState = code;
            return code == SQL_OK;
        }
        if (!text.IsEmpty()) WriteLastReply(text);
        if (insert && bodyOut) {
            // The server may have stored the rows: never sent again.
            reply.Clear();
            m_nResult = SQL_TRANSFER_ERROR;
            sender.lastState = SQL_TRANSFER_ERROR;
            return CloseAndFail();
        }
        // The first failure is retried without asking. The counter is not reset, so after the user
        // chooses to repeat, the next failure brings the box at once.
        if (++failures == 1) continue;
        // State 2 means the user has just given up; requests that follow within the hold time fail
        // without asking again.
        if (m_bQuiet || sender.lastState == 2) return CloseAndFail();
        ++boxes;
        // The first box answers itself after 60 seconds, the second after 180, and later ones wait
        // for the user.
        int seconds = boxes == 1 ? 60 : boxes == 2 ? 180
                                                   : 0;
        int answer = m_pHooks->MessageBox(GetTranslatedString(kTextNoCloudConnection),
                                          GetTranslatedString(kCaptionsRepeat), kStyleOkCancelExclamation, seconds);
        if (answer == kBoxOk) continue;
        if (m_bEstablished && !sender.cachesSaved) sender.cachesSaved = m_pHooks->SaveCaches();
        m_nResult = SQL_NO_CONNECTION;
        sender.failTime = m_pHooks->GetTickCount();
        sender.lastState = 2;
        return CloseAndFail();
    }
}

BOOL CSqlBase::IsAccountId(const CString& id)
{
    if (id.IsEmpty() || id.GetLength() > 20) return FALSE;
    for (int i = 0; i < id.GetLength(); ++i) {
        if (id[i] < '0' || id[i] > '9') return FALSE;
    }
    return TRUE;
}

// While an account id is held this returns TRUE without looking at the user or hash passed in.
// Otherwise the server is asked first, and the stored reply serves only when the request failed
// for a reason other than the credentials.
BOOL CSqlBase::Login(const CString& user, const CString& passwordHash)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (!m_strAccountId.IsEmpty()) return TRUE;
    m_strUser = user;
    m_strPassword = passwordHash;
    m_strAccountId.Empty();
    // ShowError is silent unless the logged-in flag is set, so it goes up before the request; each
    // failing exit below takes it back.
    SetLoggedIn(TRUE);
    const CString body = CSqlRequest(SqlRequestKind::Login).Set("user", user).Set("pw", passwordHash).Body();
    CSqlItemList reply;
    BOOL offline = FALSE;
    if (!Send(GetLoginUrl(), body, reply, FALSE)) {
        // A clear refusal by the server must not be overruled by the stored reply.
        if (m_nResult == SQL_UNKNOWN_USER || m_nResult == SQL_WRONG_PASSWORD) {
            SetLoggedIn(FALSE);
            return FALSE;
        }
        reply.Clear();
        offline = LoginFromFile(reply);
    }
    if (reply.GetSize() == 0 || reply.GetAt(0)->GetText("id").IsEmpty()) {
        SetLoggedIn(FALSE);
        return FALSE;
    }
    // The id goes into every later request as it stands: digits only. Any
    // other reply is a broken transfer.
    if (!IsAccountId(reply.GetAt(0)->GetText("id"))) {
        m_nResult = SQL_TRANSFER_ERROR;
        SetLoggedIn(FALSE);
        return FALSE;
    }
    const CSqlItem& row = *reply.GetAt(0);
    m_strDataAddress = row.GetText("dburl");
    m_strAccountId = row.GetText("id");
    GetCloudStatus().SetAccountValues(row);
    if (!offline) {
        CSqlItem stored(row);
        stored.SetText("user", m_strUser);
        // The MAC covers the user field, so it has to be computed after that field is set. If
        // hashing failed, an empty MAC is stored, which LoginFromFile rejects.
        stored.SetText("mac", ComputeConnectionMac(stored, m_strPassword));
        stored.WriteKeyValueFile(m_pHooks->GetConnectionFilePath());
    }
    // After an offline login m_nResult still holds the code of the failed request.
    m_bOffline = offline;
    return TRUE;
}

// Hashes "name=value" lines in the row's field order, for example "id=7\nuser=x\n". The file must
// give back the same fields in the same order, or the stored login no longer matches.
CString CSqlBase::ComputeConnectionMac(const CSqlItem& row, const CString& passwordHash)
{
    Uni::StringArray names;
    row.GetFieldNames(names);
    CString data;
    for (int i = 0; i < names.GetSize(); ++i) {
        // The stored row already contains its MAC when it is checked, but did not when it was
        // computed.
        if (names.GetAt(i) == "mac") continue;
        data += names.GetAt(i) + "=" + row.GetText(names.GetAt(i)) + "\n";
    }
    return HmacMd5Hex(passwordHash, data);
}

BOOL CSqlBase::LoginFromFile(CSqlItemList& reply)
{
    CString path = m_pHooks->GetConnectionFilePath();
    if (!FileExists(path)) return FALSE;
    CSqlItem row;
    if (!row.ReadKeyValueFile(path) || row.GetFieldCount() == 0) return FALSE;
    // A MAC that could not be computed matches nothing, not even an empty one.
    const CString mac = ComputeConnectionMac(row, m_strPassword);
    // This is also the offline password check: another password hash is another key and gives a
    // different MAC.
    if (mac.IsEmpty() || row.GetText("mac") != mac) return FALSE;
    if (row.GetText("user").CompareNoCase(m_strUser) != 0) return FALSE;
    CString dataHost = HostOfUrl(row.GetText("dburl"));
    // Later requests send the password hash to this address, so it must lie on the login server's
    // host.
    if (dataHost.IsEmpty() || dataHost.CompareNoCase(HostOfUrl(GetLoginUrl())) != 0) return FALSE;
    CSqlItem clean;
    Uni::StringArray names;
    row.GetFieldNames(names);
    for (int i = 0; i < names.GetSize(); ++i) {
        if (names.GetAt(i) != "mac") clean.SetText(names.GetAt(i), row.GetText(names.GetAt(i)));
    }
    return reply.AddCopy(clean) >= 0;
}

// Tries the credentials without keeping an account id or data address, so a success here does not
// open a session for Execute. The row stays empty on failure.
BOOL CSqlBase::TestLogin(const CString& user, const CString& passwordHash, CSqlItem& row)
{
    row.Clear();
    const CString body = CSqlRequest(SqlRequestKind::TestLogin).Set("user", user).Set("pw", passwordHash).Body();
    CSqlItemList reply;
    if (Send(GetLoginUrl(), body, reply, FALSE) && reply.GetSize() > 0) {
        row.Copy(*reply.GetAt(0));
        return TRUE;
    }
    SetLoggedIn(FALSE);
    return FALSE;
}

BOOL CSqlBase::Execute(const char* command, const CString& sql, CSqlItemList& reply)
{
    return SendStatements(command, &sql, 1, reply);
}

BOOL CSqlBase::SendStatements(const char* command, const CString* statements, size_t count, CSqlItemList& reply)
{
    m_nResult = 0;
    m_strServerError.Empty();
    reply.Clear();
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    SqlRequestKind kind;
    if (!CSqlRequest::ForCommand(command, kind)) return Refuse();
    CSqlRequest request(kind);
    // From here on "user" carries the account id, not the login name.
    request.Set("user", m_strAccountId).Set("pw", m_strPassword);
    for (size_t i = 0; i < count; ++i) request.Set("sql", statements[i]);
    return Send(m_strDataAddress, request.Body(), reply, FALSE);
}

BOOL CSqlBase::GetStatus(CSqlItemList& reply)
{
    m_nResult = 0;
    m_strServerError.Empty();
    reply.Clear();
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    CSqlRequest request(SqlRequestKind::GetStatus);
    request.Set("user", m_strAccountId).Set("pw", m_strPassword);
    return Send(m_strDataAddress, request.Body(), reply, FALSE);
}

CString CSqlBase::GetErrorText(BOOL plain) const
{
    if (m_nResult < 2) return CString();
    // Text ids follow the codes: 6 gives 29978, and anything above 14 shares 29986.
    int code = m_nResult > 14 ? 14 : m_nResult;
    CString text = GetTranslatedString(kFirstResultText + code);
    CString out = text;
    if (!plain) out.Format("<h1><red>%s</red></h1><br><br>%s", GetTranslatedString(kTitleError).GetString(), text.GetString());
    // The server's text is outside input: never mark-up of the box.
    if (!m_strServerError.IsEmpty()) out += "<br><br>" + EscapeMarkupText(m_strServerError);
    return out;
}

void CSqlBase::ShowError()
{
    if (IsLoggedIn() && m_nResult > 1) m_pHooks->MessageBox(GetErrorText(FALSE), CString(), kStyleInformation, 0);
}

int CSqlBase::ShowConnectionErrorDlg()
{
    int answer = m_pHooks->MessageBox(GetTranslatedString(kTextNoCloudConnection),
                                      GetTranslatedString(kCaptionsTryAgain), kStyleOkCancelExclamation, 0);
    // Any answer but OK counts as giving up.
    return answer == kBoxOk ? 1 : 0;
}

void CSqlBase::WriteProtocol(const CString& text)
{
    CStdioFile file;
    // modeNoTruncate keeps the earlier entries, which modeCreate alone would wipe. The file opens
    // at its start, hence the seek before writing.
    if (!file.Open("sqlprot.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText)) {
        return;
    }
    file.SeekToEnd();
    file.WriteString(text + "\n");
    file.Close();
}

CSqlBase& GetSqlBase()
{
    static CSqlBase base;
    return base;
}

// Hands out a reference so that the address can be assigned. It must be set before Login, which
// sends to it and compares the stored data host with it.
CString& GetLoginUrl()
{
    static CString url;
    return url;
}

void ResetSqlSenderState() { Sender() = SenderState(); }

int GetSqlLastState() { return Sender().lastState; }
