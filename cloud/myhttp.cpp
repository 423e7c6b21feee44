/*
 * Drives an HttpTransport through session, connection and request, and keeps the flags that decide
 * whether an open handle can be used again. Open settles whether HTTPS is used, Connect splits the
 * URL into host, port and path, and Request sends the body and gathers the reply through a sink
 * that appends to the caller's string. The calls must come in that order, since Connect refuses
 * without a session and Request without a connection. The open and connected flags also guard the
 * transport pointer, so a missing transport makes Open fail and is not used after that.
 */
#include "cloud/myhttp.h"

#include <chrono>
#include <cstdlib>

namespace {

// The reply as text: each chunk up to a NUL byte.
class TextSink : public HttpSink {
public:
    explicit TextSink(CString& text) : m_text(text) {}
    bool Begin(DWORD, long long) override { return true; }
    bool Write(const char* data, DWORD size) override
    {
        DWORD text = 0;
        while (text < size && data[text] != '\0') ++text;
        // The cut applies to this chunk alone: "ab", NUL, "cd" followed by a chunk "ef" gives
        // "abef".
        m_text += CString(data, static_cast<int>(text));
        return true;
    }

private:
    CString& m_text;
};

// Milliseconds from a clock that never runs backwards, cut to 32 bits. Differences stay right
// across the wrap: from 0xFFFFFFF0 to 0x00000010 is 0x20, or 32 ms.
DWORD Ticks()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

MyHttp::MyHttp() : m_Transport(CreatePlatformHttpTransport()) {}

MyHttp::MyHttp(std::unique_ptr<HttpTransport> transport) : m_Transport(std::move(transport)) {}

// Runs while m_Transport still exists; the member is destroyed after this body.
MyHttp::~MyHttp() { Close(); }

BOOL MyHttp::Open(BOOL secure)
{
    // Any nonzero BOOL becomes TRUE, so that the comparison with m_bSecure below works.
    secure = secure ? TRUE : FALSE;
    if (m_bKeep && m_bSessionOpen && m_bSecure == secure) return TRUE;
    m_bSecure = secure;
    m_nErrorStage = 0;
    m_dwSystemError = 0;
    m_dwElapsed = 0;
    if (m_bSessionOpen) Close();
    DWORD error = 0;
    HttpSessionOptions options;
    options.userAgent = "KorHttp/100";
    options.secure = secure != FALSE;
    options.systemProxy = true;
    m_bSessionOpen = m_Transport && m_Transport->OpenSession(options, error) ? TRUE : FALSE;
    if (!m_bSessionOpen) m_dwSystemError = error;
    return m_bSessionOpen;
}

BOOL MyHttp::Connect(const CString& url)
{
    if (!m_bSessionOpen) return FALSE;
    CString rest = url;
    rest.Replace("https://", "");
    rest.Replace("http://", "");
    CString hostPart = rest;
    // The path is replaced before the early return for a kept connection, so a reused connection
    // still asks for the new path. It is stored without its leading slash, which Request puts
    // back.
    m_strPath.Empty();
    int slash = rest.Find('/');
    if (slash >= 0) {
        hostPart = rest.Left(slash);
        m_strPath = rest.Mid(slash + 1);
    }
    WORD port = m_bSecure ? 443 : 80;
    int colon = hostPart.Find(':');
    if (colon >= 0) {
        port = static_cast<WORD>(std::strtoul(hostPart.Mid(colon + 1).GetString(), nullptr, 10));
        hostPart = hostPart.Left(colon);
    }
    if (m_bKeep && m_bConnected && hostPart == m_strHost) return TRUE;
    m_strHost = hostPart;
    m_nPort = port;
    if (m_bConnected) {
        m_Transport->Disconnect();
        m_bConnected = FALSE;
    }
    DWORD error = 0;
    m_bConnected = m_Transport->Connect(m_strHost, port, error) ? TRUE : FALSE;
    if (!m_bConnected) m_dwSystemError = error;
    return m_bConnected;
}

BOOL MyHttp::Request(const CString& body, CString& reply)
{
    DWORD start = Ticks();
    m_dwStatus = 0;
    m_dwSystemError = 0;
    m_dwElapsed = 0;
    reply.Empty();
    if (!m_bConnected) {
        m_nErrorStage = 2;
        return FALSE;
    }
    int stage = 0;
    DWORD error = 0;
    DWORD status = 0;
    HttpRequest request;
    request.method = m_strMethod;
    request.path = "/" + m_strPath;
    request.contentType = m_strContentType;
    // Passed by pointer, so body has to stay alive until the transport returns.
    request.body = &body;
    request.fresh = m_bFreshConnection != FALSE;
    TextSink sink(reply);
    bool sent = m_Transport->Request(request, sink, status, stage, error);
    m_dwStatus = status;
    if (!sent) {
        // A stage of 0 means the transport named none; the earlier value is then left in place.
        if (stage) m_nErrorStage = stage;
        m_dwSystemError = error;
        return FALSE;
    }
    // Set only for a completed exchange; after a failure GetElapsed gives 0.
    m_dwElapsed = Ticks() - start;
    // A completed reply with status 404 also returns FALSE, but reply holds its text and
    // GetSystemError is 0. Callers tell it from a transport failure by the status code.
    return m_dwStatus < 400;
}

void MyHttp::Disconnect()
{
    if (m_bConnected) m_Transport->Disconnect();
    m_bConnected = FALSE;
    m_strHost.Empty();
}

void MyHttp::Close()
{
    Disconnect();
    if (m_bSessionOpen) m_Transport->CloseSession();
    m_bSessionOpen = FALSE;
    m_strPath.Empty();
}

CString UrlEncode(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Unsigned, so that byte 0xE9 is formatted as "%e9" and not as a sign-extended number. "a
        // b" becomes "a%20b"; "%" itself becomes "%25", so encoding a text twice changes it.
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '/' || c == ':' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            CString hex;
            hex.Format("%%%02x", c);
            out += hex;
        }
    }
    return out;
}
