#pragma once
// MyHttp: the small HTTP/HTTPS client under the online-store protocol. It
// posts one text body to one URL and reads the whole reply back as text.
// The logic (URL split, handle reuse, error stages) is here; the platform
// is the HttpTransport (cloud/httptransport.h).
//
// States: closed (no session) -> Open -> session ready -> Connect ->
// connected -> Request ... With the keep flag set, Open and Connect return
// at once when nothing changed; another host closes the connection, another
// secure flag the whole session.
//
// Error stages of a failed operation: 2 a request without a connection,
// else the transport's (5-10).

#include <memory>

#include "cloud/httptransport.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class MyHttp {
public:
    MyHttp();
    explicit MyHttp(std::unique_ptr<HttpTransport> transport);
    virtual ~MyHttp();
    MyHttp(const MyHttp&) = delete;
    MyHttp& operator=(const MyHttp&) = delete;

    virtual void OnIdle() {}

    BOOL Open(BOOL secure);
    BOOL Connect(const CString& url);
    BOOL Request(const CString& body, CString& reply);
    void Disconnect();
    void Close();

    DWORD GetStatusCode() const { return m_dwStatus; }
    DWORD GetSystemError() const { return m_dwSystemError; }
    DWORD GetElapsed() const { return m_dwElapsed; }
    int GetErrorStage() const { return m_nErrorStage; }
    const CString& GetHost() const { return m_strHost; }
    const CString& GetPath() const { return m_strPath; }
    WORD GetPort() const { return m_nPort; }
    BOOL IsOpen() const { return m_bSessionOpen; }
    BOOL IsConnected() const { return m_bConnected; }

    BOOL m_bKeep = FALSE;
    // The next requests must not be resent by the platform (see
    // HttpRequest::fresh).
    BOOL m_bFreshConnection = FALSE;
    CString m_strContentType = "text/html charset=utf-8";
    CString m_strMethod = "POST";

private:
    std::unique_ptr<HttpTransport> m_Transport;
    BOOL m_bSessionOpen = FALSE;
    BOOL m_bConnected = FALSE;
    CString m_strHost;
    CString m_strPath;
    WORD m_nPort = 0;
    int m_nErrorStage = 0;
    DWORD m_dwStatus = 0;
    DWORD m_dwSystemError = 0;
    DWORD m_dwElapsed = 0;
    BOOL m_bSecure = FALSE;
};

// Every byte but ASCII letters, digits and ". / : _" as "%xx" (lower case).
CString UrlEncode(const CString& text);
