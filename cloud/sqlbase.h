#pragma once
// CSqlBase: the one client of the online-store protocol. It logs the account
// in, sends requests with their retries, parses each reply into a row list,
// maps the server's number to its result code (0-14) and reports failures
// with the texts 29972 + code under the title 29142.
//
// Wire: a body of "key==value" lines joined by "\n" (cloud/sqlrequest.h),
// framed as "count==%010lu\n" + body where the number is the framed length
// (body + 18). The ping is the bare text "cmd==ping\n". A reply is "key==value" lines:
// "result", "names" with "data" rows, "item" rows, "now", "errormsg", "ids";
// everything after the first "filedata==" is file content.
//
// Login state: not logged in (account id empty) -> Login -> logged in, online
// or offline (the stored login reply) -> requests -> Reset -> not logged in.
//
// Sender state (process-wide): the last state is the code of the last
// request that ended, or 2 after the user gave up a lost connection; it
// returns to 1 at the first request more than 15 s after the last failure
// box. While it holds an error code, the same code brings no second box.
//
// An insert is never sent twice once its body went out whole: a lost reply
// (or a reply without result) ends it with code 10 and the caller's count
// check reconciles. The stored login reply carries a MAC keyed with the
// password hash, the account name, and is only used when its data address
// lies on the login server's host.
//
// Only one thread sends at a time (see the transfer dialogs); no locks.

#include <memory>
#include <vector>

#include "cloud/myhttp.h"
#include "cloud/sqlrequest.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/sqlapi.h"

// What the client needs from around it; tests install their own.
class CSqlClientHooks {
public:
    virtual ~CSqlClientHooks() = default;
    // Milliseconds of a steady clock.
    virtual DWORD GetTickCount();
    // The program's message box: text, button captions ("first|second",
    // empty for the standard ones), platform style, seconds until the
    // default button answers (0 = never). Returns the platform's answer id.
    virtual int MessageBox(const CString& text, const CString& captions, UINT style, int seconds);
    // The cache files of the online tables after the user gave up a lost
    // connection (the controller's SaveCaches); FALSE when nothing was
    // saved.
    virtual BOOL SaveCaches();
    // Folders of "lastreply.txt" and "cloudconnection.txt".
    virtual CString GetLastReplyPath();
    virtual CString GetConnectionFilePath();
};

// Result codes.
enum : int {
    SQL_OTHER_ERROR = 0,
    SQL_OK = 1,
    SQL_NO_CONNECTION = 2,
    SQL_NOT_LOGGED_IN = 3,
    SQL_QUERY_FAILED = 4,
    SQL_UNKNOWN_USER = 5,
    SQL_WRONG_PASSWORD = 6,
    SQL_DB_CONNECT_FAILED = 7,
    SQL_DOWNLOAD_FAILED = 8,
    SQL_FILE_TOO_BIG = 9,
    SQL_TRANSFER_ERROR = 10,
    SQL_STORAGE_FULL = 11,
    SQL_MAINTENANCE = 12,
    SQL_TOO_MANY_FILES = 13,
    SQL_UPLOAD_FAILED = 14,
};

class CSqlBase : public CSqlConnection {
public:
    enum : int {
        kProtocolVersion = kSqlProtocolVersion,
        kProgramId = kSqlProgramId
    };

    CSqlBase();
    explicit CSqlBase(std::unique_ptr<HttpTransport> transport);
    ~CSqlBase();

    void Reset();
    BOOL Login(const CString& user, const CString& passwordHash);
    BOOL TestLogin(const CString& user, const CString& passwordHash, CSqlItem& row);
    // command: "query", "insert", "update" or "getids"; another ends without
    // a request (code 4).
    BOOL Execute(const char* command, const CString& sql, CSqlItemList& reply);
    // Several statements in one request, one "sql" line each.
    BOOL ExecuteMany(const char* command, const std::vector<CString>& statements, CSqlItemList& reply);
    BOOL GetStatus(CSqlItemList& reply);
    BOOL Send(const CString& address, const CString& body, CSqlItemList& reply, BOOL repeat);
    // Fills reply; returns the code.
    int ParseReply(const CString& text, CSqlItemList& reply);

    CString GetErrorText(BOOL plain) const;
    void ShowError();
    int ShowConnectionErrorDlg();
    static void WriteProtocol(const CString& text);

    static CString EscapeEquals(const CString& text);
    static CString FrameBody(const CString& body);
    static int MapServerNumber(int number);
    // Table and column names that may enter SQL: a letter or "_", then
    // letters, digits and "_", at most 64 in all.
    static BOOL IsValidName(const CString& name) { return IsValidSqlName(name); }
    static BOOL IsValidName(const char* name) { return IsValidSqlName(name); }
    // An account id of the login reply: 1 to 20 decimal digits.
    static BOOL IsAccountId(const CString& id);
    // The MAC of a stored login reply (every field but "mac").
    static CString ComputeConnectionMac(const CSqlItem& row, const CString& passwordHash);

    int GetResultCode() const override { return m_nResult; }
    void SetResultCode(int code) { m_nResult = code; }
    const CString& GetServerError() const { return m_strServerError; }
    BOOL IsOffline() const { return m_bOffline; }
    const CString& GetLoginUser() const { return m_strUser; }
    const CString& GetPasswordHash() const { return m_strPassword; }
    const CString& GetAccountId() const { return m_strAccountId; }
    const CString& GetDataAddress() const { return m_strDataAddress; }
    BOOL IsQuiet() const { return m_bQuiet; }
    void SetQuiet(BOOL quiet) { m_bQuiet = quiet ? TRUE : FALSE; }
    BOOL IsEstablished() const { return m_bEstablished; }
    void SetEstablished(BOOL established) { m_bEstablished = established ? TRUE : FALSE; }
    MyHttp& GetHttp() { return m_Http; }

    // The statement interface of the tables (sqlstatements.cpp). A table or
    // column name that fails IsValidName ends a statement without a
    // request (code 4).
    DWORD GetTickCount() override;
    void LogProtocol(const CString& text) override { WriteProtocol(text); }
    const CSqlTable* GetServerDefinition(const CString& table) override;
    BOOL Select(const CString& table, const CString& condition, CSqlItemList& reply) override;
    BOOL SelectPage(const CString& table, const CString& condition, CSqlItemList& reply, int pageSize);
    BOOL SelectById(const CString& table, DWORD id, CSqlItem& row) override;
    BOOL GetIds(const CString& table, CMyDWordArray& ids) override;
    BOOL CountIds(const CString& table, LONG& count, ULONGLONG& sum) override;
    BOOL Insert(const CString& table, CSqlItem& row) override;
    BOOL InsertMany(const CString& table, CSqlItemList& rows, BOOL skipId) override;
    BOOL Update(const CString& table, CSqlItem& row) override;
    BOOL UpdateMany(const CString& table, CSqlItemList& rows) override;
    BOOL Delete(const CString& table, DWORD id) override;
    BOOL DeleteMany(const CString& table, const CMyDWordArray& ids) override;
    BOOL DropTable(const CString& table) override;
    BOOL CreateTable(const CSqlTable& definition);
    BOOL DescribeTable(CSqlTable& definition);
    BOOL CompareSchema(const CSqlTable& local, Uni::StringArray& add, Uni::StringArray& drop,
                       Uni::StringArray& change);
    // Leaves out every drop of a column that holds data and every change
    // that would cut stored values.
    BOOL AlterTable(const CSqlTable& local, const Uni::StringArray& add, const Uni::StringArray& drop,
                    const Uni::StringArray& change);
    BOOL GetFilesSize(ULONGLONG& size, LONG& count);
    BOOL UploadFile(const CString& path, CTimeStamp& stamp);
    BOOL DownloadFile(const CString& path, CTimeStamp& stamp);
    BOOL ListFiles(CSqlItemList& reply);
    BOOL RemoveFile(const CString& path);
    BOOL RemoveAllFiles();
    // Statement parts; FALSE (or empty) when a name cannot enter SQL.
    static BOOL BuildInsert(const CSqlItem& row, CString& columns, CString& values, BOOL skipId);
    static BOOL BuildUpdate(CString& set, const CSqlItem& row);
    static CString BuildKeyQuery(const CSqlTable& definition, const CSqlItem& row);

    enum : DWORD {
        kMaxFileSize = 0xC00000
    };

    // Null restores the default hooks; the hooks must outlive their use.
    void SetHooks(CSqlClientHooks* hooks);
    CSqlClientHooks& Hooks() { return *m_pHooks; }

private:
    BOOL LoginFromFile(CSqlItemList& reply);
    void WriteLastReply(const CString& text);
    BOOL CloseAndFail();
    BOOL Refuse();
    BOOL SendStatements(const char* command, const CString* statements, size_t count, CSqlItemList& reply);
    BOOL SendFileCommand(CSqlRequest& request, CSqlItemList& reply);
    BOOL InsertStatement(const CString& table, const CSqlItem& row, BOOL skipId, CString& sql);

    MyHttp m_Http;
    CString m_strUser;
    CString m_strPassword;
    CString m_strAccountId;
    CString m_strDataAddress;
    BOOL m_bQuiet = TRUE;
    BOOL m_bEstablished = FALSE;
    BOOL m_bOffline = FALSE;
    int m_nResult = 0;
    CString m_strServerError;
    CSqlClientHooks* m_pHooks;
};

CSqlBase& GetSqlBase();
// The status request into GetCloudStatus(), through the client the tables
// talk through; FALSE when not logged in or the request fails.
BOOL LoadCloudStatus();
// The login page, set by the application at start-up.
CString& GetLoginUrl();
// The process-wide sender state (tests start from it).
void ResetSqlSenderState();
int GetSqlLastState();
