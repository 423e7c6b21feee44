#pragma once
// MyHttp: the small HTTP/HTTPS client under the online-store protocol. It
// posts one text body to one URL and reads the whole reply back. The logic
// (URL split, handle reuse, error stages) is here; the platform sits behind
// HttpTransport: WinHTTP in the win build, libcurl natively.
//
// States: closed (no session) -> Open -> session ready -> Connect ->
// connected -> Request ... With the keep flag set, Open and Connect return
// at once when nothing changed; another host closes the connection, another
// secure flag the whole session.
//
// Error stages of a failed operation:
//   2 request without a connection   5 opening the request
//   6 sending the request            7 writing the body
//   8 receiving the response         9 no memory for the read buffer
//  10 reading reply data

#include <memory>

#include "fw/cstring.h"
#include "fw/platform.h"

// The platform under MyHttp. Every call blocks; errors come back as the
// platform's error code (WinHTTP's numbers; the native side maps libcurl's
// failures onto the same ones).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // A session restricted to TLS 1.2, with the system's proxy settings.
    virtual bool OpenSession(const char* userAgent, bool secure, DWORD& error) = 0;
    virtual void CloseSession() = 0;
    virtual bool Connect(const CString& host, WORD port, DWORD& error) = 0;
    virtual void Disconnect() = 0;
    // One request on the connection: status 0 when it could not be read;
    // the reply is complete also for status 400 and above. stage is set on
    // failure. fresh: on a connection of its own, so that nothing below
    // sends it a second time after a connection died.
    virtual bool Request(const CString& method, const CString& path, const CString& contentType,
                         const CString& body, bool fresh, DWORD& status, CString& reply, int& stage,
                         DWORD& error) = 0;
};

// WinHTTP in the win build, libcurl natively.
std::unique_ptr<HttpTransport> CreatePlatformHttpTransport();

// Native build only: the one CA file libcurl trusts (the tests' CA). Without
// it every certificate is refused.
void SetHttpTrustedCaFile(const CString& path);

enum : DWORD {
    HTTP_ERROR_TIMEOUT = 12002,
    HTTP_ERROR_CANNOT_CONNECT = 12029,
    HTTP_ERROR_CONNECTION = 12030,
    HTTP_ERROR_SECURE_CHANNEL = 12157,
    HTTP_ERROR_SECURE_FAILURE = 12175,
};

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
    // HttpTransport::Request).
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
