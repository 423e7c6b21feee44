#pragma once
// The platform's HTTP client, once for every use in the cloud layer: the
// online-store protocol's POSTs (MyHttp) and the update check's and the
// downloads' streamed GETs (HttpGetStream). WinHTTP in the win build,
// libcurl natively; both speak TLS 1.2 only.
//
// Every call blocks; errors come back as the platform's error code
// (WinHTTP's numbers; the native side maps libcurl's failures onto the same
// ones). Error stages of a failed request:
//   5 opening the request     6 sending the request   7 writing the body
//   8 receiving the response  9 no memory for the read buffer
//  10 reading reply data (also: the connection closed inside the announced
//     length, or the sink stopped the transfer)

#include <atomic>
#include <memory>

#include "fw/cstring.h"
#include "fw/platform.h"

enum : DWORD {
    HTTP_ERROR_TIMEOUT = 12002,
    HTTP_ERROR_CANNOT_CONNECT = 12029,
    HTTP_ERROR_CONNECTION = 12030,
    HTTP_ERROR_SECURE_CHANNEL = 12157,
    HTTP_ERROR_SECURE_FAILURE = 12175,
};

// Where a reply's body goes, chunk by chunk.
class HttpSink {
public:
    virtual ~HttpSink() = default;
    // The status code and the announced length (-1 when none) before the
    // first chunk (also for an empty body); false stops the transfer.
    virtual bool Begin(DWORD status, long long length) = 0;
    virtual bool Write(const char* data, DWORD size) = 0;
};

struct HttpSessionOptions {
    const char* userAgent = "";
    bool secure = false;
    // The system's proxy settings (else none).
    bool systemProxy = false;
};

struct HttpRequest {
    CString method = "POST";
    CString path;  // with the leading "/"
    // "Content-type" header; none when empty.
    CString contentType;
    // The body; none for a GET.
    const CString* body = nullptr;
    // On a connection of its own, so that nothing below sends it a second
    // time after a connection died.
    bool fresh = false;
    // Polled between chunks (optional): non-zero stops the transfer.
    const std::atomic<int>* cancel = nullptr;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual bool OpenSession(const HttpSessionOptions& options, DWORD& error) = 0;
    virtual void CloseSession() = 0;
    virtual bool Connect(const CString& host, WORD port, DWORD& error) = 0;
    virtual void Disconnect() = 0;
    // One request on the connection, every request a fresh reply from the
    // server (no cache). status is 0 when none could be read; the body is
    // complete also for status 400 and above. stage is set on failure.
    virtual bool Request(const HttpRequest& request, HttpSink& sink, DWORD& status, int& stage,
                         DWORD& error) = 0;
};

// WinHTTP in the win build, libcurl natively.
std::unique_ptr<HttpTransport> CreatePlatformHttpTransport();

// Native build only: the one CA file libcurl trusts (the tests' CA). Without
// it every certificate is refused.
void SetHttpTrustedCaFile(const CString& path);
