/*
 * Splits a base web address into host, port and path prefix, and runs a GET against such a target
 * through the platform's transport. The target must have come through ParseHttpBase successfully,
 * since HttpGetStream does not check it again. Each GET has its own transport, released on return,
 * and the body goes straight to the caller's sink.
 */
#include "cloud/httpget.h"

#include <cstdlib>
#include <memory>

BOOL ParseHttpBase(const CString& base, HttpTarget& target)
{
    target = HttpTarget();
    CString rest = base;
    CString lower = base;
    lower.MakeLower();
    if (lower.Left(8) == "https://") {
        target.secure = TRUE;
        rest = base.Mid(8);
    } else if (lower.Left(7) == "http://") {
        rest = base.Mid(7);
    }
    for (int i = 0; i < rest.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c <= ' ' || c == 127 || c == '\\') return FALSE;
    }
    int slash = rest.Find('/');
    CString authority = slash < 0 ? rest : rest.Left(slash);
    target.prefix = slash < 0 ? CString("/") : rest.Mid(slash);
    if (target.prefix.Right(1) != "/") target.prefix += "/";
    // Only the part before the first slash is tested for these characters.
    if (authority.Find('@') >= 0 || authority.Find('?') >= 0 || authority.Find('#') >= 0) return FALSE;
    int colon = authority.Find(':');
    target.host = colon < 0 ? authority : authority.Left(colon);
    if (target.host.IsEmpty()) return FALSE;
    target.port = target.secure ? 443 : 80;
    if (colon >= 0) {
        CString digits = authority.Mid(colon + 1);
        // Five digits at most keep atol in range; 70000 passes here and fails the range check.
        if (digits.IsEmpty() || digits.GetLength() > 5) return FALSE;
        for (int i = 0; i < digits.GetLength(); ++i)
            if (digits[i] < '0' || digits[i] > '9') return FALSE;
        long port = std::atol(digits);
        if (port < 1 || port > 65535) return FALSE;
        target.port = static_cast<WORD>(port);
    }
    return TRUE;
}

BOOL HttpGetStream(const HttpTarget& target, const CString& path, HttpSink& sink, DWORD& status,
                   const std::atomic<int>* cancel)
{
    status = 0;
    std::unique_ptr<HttpTransport> transport = CreatePlatformHttpTransport();
    HttpSessionOptions options;
    options.userAgent = "brevanto/1.0";
    options.secure = target.secure != FALSE;
    DWORD error = 0;
    if (!transport->OpenSession(options, error) || !transport->Connect(target.host, target.port, error)) return FALSE;
    HttpRequest request;
    request.method = "GET";
    request.path = target.prefix + path;
    request.cancel = cancel;
    int stage = 0;
    return transport->Request(request, sink, status, stage, error) ? TRUE : FALSE;
}
