#pragma once
// One HTTP GET whose body is handed on chunk by chunk, for the update check
// and the downloads. The address comes from a base web address such as
// "https://www.brevanto.de/" or "http://localhost:8080/sub/": HTTPS when it
// begins with "https://", the port after the host when one is given (else
// 443 or 80), and the path below the host in front of every request path.
// The platform is the HttpTransport (cloud/httptransport.h).

#include <atomic>

#include "cloud/httptransport.h"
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

// The GET of target.prefix + path (path without a leading "/"), no cache.
// TRUE when the whole body reached the sink; status 0 when none was read.
// cancel (optional) is polled between chunks.
BOOL HttpGetStream(const HttpTarget& target, const CString& path, HttpSink& sink, DWORD& status,
                   const std::atomic<int>* cancel);
