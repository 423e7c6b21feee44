// The native transport: libcurl. It trusts only the CA file given to
// SetHttpTrustedCaFile (the tests' CA) and speaks TLS 1.2 only; libcurl's
// failures are reported with the WinHTTP numbers the win build would give.

#include <curl/curl.h>

#include <mutex>

#include "cloud/httptransport.h"

namespace {

// Built at first use. Request reads it each time, so a new path counts from the next request on.
CString& TrustedCaFile()
{
    static CString path;
    return path;
}

// What Collect needs to know about the running request. It lives on the stack of Request and is
// valid only during curl_easy_perform.
struct Transfer {
    HttpSink* sink = nullptr;
    CURL* curl = nullptr;
    const std::atomic<int>* cancel = nullptr;
    bool begun = false;
    bool stopped = false;
};

// Takes a piece of the body from libcurl. A return value below n aborts the transfer; stopped
// records that the sink or the cancel flag wanted this, so that Request can tell it from a network
// failure. The cancel flag is looked at only when data arrives.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    Transfer* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->cancel && t->cancel->load()) {
        t->stopped = true;
        return 0;
    }
    // Begin must come once and before the first Write. By now the headers are in, so the code is
    // known, and the length is -1 if none was announced.
    if (!t->begun) {
        t->begun = true;
        long code = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
        curl_off_t length = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!t->sink->Begin(static_cast<DWORD>(code), length)) {
            t->stopped = true;
            return 0;
        }
    }
    if (!t->sink->Write(data, static_cast<DWORD>(n))) {
        t->stopped = true;
        return 0;
    }
    return n;
}

// Failures without an entry of their own, such as a broken connection, fall to
// HTTP_ERROR_CONNECTION.
DWORD MapError(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return HTTP_ERROR_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return HTTP_ERROR_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return HTTP_ERROR_SECURE_FAILURE;
    case CURLE_SSL_CONNECT_ERROR:
        return HTTP_ERROR_SECURE_CHANNEL;
    default:
        return HTTP_ERROR_CONNECTION;
    }
}

// For a reply that broke off, the status decides: with a 200 already read the failure lies in the
// body, stage 10; with 0 no reply had come, stage 8. Failures before that, such as a refused
// connection, end in the default, stage 6.
int StageOf(CURLcode code, DWORD status)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return status ? 10 : 8;
    case CURLE_GOT_NOTHING:
        return 8;
    case CURLE_SEND_ERROR:
        return 7;
    default:
        return 6;
    }
}

// Keeps one libcurl handle from OpenSession to CloseSession, so that successive requests can share
// a connection. The calls go OpenSession, Connect, Request; without a session Connect and Request
// return false.
class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override { CloseSession(); }

    bool OpenSession(const HttpSessionOptions& options, DWORD& error) override
    {
        static std::once_flag init;
        std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // Frees the handle of an earlier session, which would otherwise be lost when m_curl is
        // overwritten.
        CloseSession();
        m_curl = curl_easy_init();
        if (!m_curl) {
            error = HTTP_ERROR_CONNECTION;
            return false;
        }
        m_agent = options.userAgent;
        m_secure = options.secure;
        return true;
    }

    void CloseSession() override
    {
        if (m_curl) curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }

    // libcurl connects at the first request and keeps the connection in the
    // handle; the host and port only make the URL.
    bool Connect(const CString& host, WORD port, DWORD& error) override
    {
        if (!m_curl) return false;
        m_host = host;
        m_port = port;
        return true;
    }

    void Disconnect() override
    {
        // Sets the handle's options back to their defaults. libcurl keeps live connections over a
        // reset, so a request that needs a new one has to set fresh.
        if (m_curl) curl_easy_reset(m_curl);
    }

    // The handle keeps its options from one request to the next, so each option that depends on
    // the request is set in both cases. status is filled in on failure too. An HTTP status of 400
    // or above is no failure here; the body goes to the sink as usual.
    bool Request(const HttpRequest& r, HttpSink& sink, DWORD& status, int& stage, DWORD& error) override
    {
        if (!m_curl) {
            stage = 5;
            return false;
        }
        CURL* h = m_curl;
        CString url;
        url.Format("%s://%s:%u%s", m_secure ? "https" : "http", m_host.GetString(), m_port, r.path.GetString());
        curl_easy_setopt(h, CURLOPT_URL, url.GetString());
        curl_easy_setopt(h, CURLOPT_USERAGENT, m_agent.GetString());
        curl_slist* headers = nullptr;
        if (r.method == "GET") {
            // Clears the method name an earlier POST left in the handle; the GET would otherwise
            // be sent under that name.
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
            // What WinHTTP's refresh flag asks of a GET.
            headers = curl_slist_append(headers, "Cache-Control: no-cache");
            headers = curl_slist_append(headers, "Pragma: no-cache");
        } else {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, r.method.GetString());
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            // libcurl does not copy the body, so it must stay unchanged until the request is done.
            // The size is given separately, so the length does not depend on a closing zero.
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, r.body ? r.body->GetString() : "");
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body ? r.body->GetLength() : 0));
        }
        if (!r.contentType.IsEmpty()) headers = curl_slist_append(headers, ("Content-type: " + r.contentType).GetString());
        // The empty header stops libcurl from sending "Expect: 100-continue" with larger bodies
        // and waiting for the server's go-ahead.
        if (r.method != "GET") headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const CString& ca = TrustedCaFile();
        // With no CA file set, the missing path makes every HTTPS request fail instead of using
        // libcurl's default certificates.
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.IsEmpty() ? "/nonexistent/tabulo-no-ca" : ca.GetString());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        // WinHTTP's default limits: 60 s to connect, 30 s without data.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        // Forces a new connection where a kept one could be dead by now.
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, r.fresh ? 1L : 0L);
        Transfer t;
        t.sink = &sink;
        t.curl = h;
        t.cancel = r.cancel;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        const CURLcode code = curl_easy_perform(h);
        // The handle outlives the list, so its pointer is taken out before the list is freed.
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(headers);
        long http = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
        status = static_cast<DWORD>(http);
        // Tested before code: a stop by Collect also shows up as a libcurl write error, which
        // StageOf would report as stage 6.
        if (t.stopped) {
            stage = 10;
            error = HTTP_ERROR_CONNECTION;
            return false;
        }
        if (code != CURLE_OK) {
            error = MapError(code);
            stage = StageOf(code, status);
            return false;
        }
        // An empty body calls no write: the sink still hears the status.
        if (!t.begun && !sink.Begin(status, 0)) {
            stage = 10;
            error = HTTP_ERROR_CONNECTION;
            return false;
        }
        return true;
    }

private:
    // Null whenever no session is open; the methods test it before they use the handle.
    CURL* m_curl = nullptr;
    CString m_agent;
    CString m_host;
    WORD m_port = 0;
    bool m_secure = false;
};

}  // namespace

std::unique_ptr<HttpTransport> CreatePlatformHttpTransport()
{
    return std::unique_ptr<HttpTransport>(new CurlTransport);
}

void SetHttpTrustedCaFile(const CString& path) { TrustedCaFile() = path; }
