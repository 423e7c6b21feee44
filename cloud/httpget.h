#pragma once
// One HTTP GET whose body is handed on chunk by chunk, for the update check
// and the downloads. The address comes from a base web address such as
// "https://www.brevanto.de/" or "http://localhost:8080/sub/": HTTPS when it
// begins with "https://", the port after the host when one is given (else
// 443 or 80), and the path below the host in front of every request path.
// WinHTTP in the win build, libcurl natively.

#include <atomic>

#include "fw/cstring.h"
#include "fw/platform.h"

struct HttpTarget {
    BOOL secure = FALSE;
    CString host;
    WORD port = 0;
    CString prefix;  // "/" or "/sub/": always begins and ends with "/"
};

// FALSE for an address without a usable host: empty, a blank or control
// character anywhere, a port that is not 1-65535.
BOOL ParseHttpBase(const CString& base, HttpTarget& target);

class HttpGetSink {
public:
    virtual ~HttpGetSink() = default;
    // The status code and the announced length (-1 when none) before the
    // first chunk; false stops the transfer.
    virtual bool Begin(DWORD status, long long length) = 0;
    virtual bool Write(const char* data, DWORD size) = 0;
};

// The GET of target.prefix + path (path without a leading "/"), no cache.
// TRUE when the whole body reached the sink; status 0 when none was read.
// cancel (optional) is polled between chunks.
BOOL HttpGetStream(const HttpTarget& target, const CString& path, HttpGetSink& sink, DWORD& status,
                   const std::atomic<int>* cancel);

// Native build only: the CA file the GETs trust (the tests' CA).
void SetHttpGetTrustedCaFile(const CString& path);
