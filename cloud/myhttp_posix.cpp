// The native transport: libcurl. It trusts only the CA file given to
// SetHttpTrustedCaFile (the tests' CA) and speaks TLS 1.2 only; libcurl's
// failures are reported with the WinHTTP numbers the win build would give.

#include <curl/curl.h>

#include <mutex>

#include "cloud/myhttp.h"

namespace {

// One path for the whole process, created at first use, which avoids depending on the order of
// static initialization. Request reads it anew for each transfer.
CString& TrustedCaFile() {
    static CString path;
    return path;
}

// libcurl calls this for each piece of the body, with the caller's reply string as user. The cut
// at a NUL applies to that piece only; text from later pieces is still appended.
size_t CollectReply(char* data, size_t size, size_t count, void* user) {
    CString* reply = static_cast<CString*>(user);
    // As text, up to a NUL byte.
    size_t n = size * count;
    size_t text = 0;
    while (text < n && data[text] != '\0') ++text;
    *reply += CString(data, static_cast<int>(text));
    // Must be the full count even if text was dropped: libcurl takes any other number as a write
    // error and aborts the transfer.
    return n;
}

// Called for failures only. Codes not listed, such as a broken send or a cut reply, become the
// general connection error.
DWORD MapError(CURLcode code) {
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

// Keeps one libcurl handle per session. Connect merely records the target, and Request sets the
// options again and runs the whole transfer, so network errors surface there.
class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override { CloseSession(); }

    bool OpenSession(const char* userAgent, bool secure, DWORD& error) override {
        static std::once_flag init;
        // The global setup has to run once, before the first handle is made, even if several
        // transports open their sessions at the same time.
        std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CloseSession();
        m_curl = curl_easy_init();
        if (!m_curl) {
            error = HTTP_ERROR_CONNECTION;
            return false;
        }
        m_agent = userAgent;
        m_secure = secure;
        return true;
    }

    void CloseSession() override {
        if (m_curl) curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }

    // libcurl connects at the first request and keeps the connection in the
    // handle; the host and port only make the URL.
    bool Connect(const CString& host, WORD port, DWORD& error) override {
        // Without a session this fails and leaves error untouched. Otherwise it succeeds even for
        // a host that does not exist; Request then fails at stage 6.
        if (!m_curl) return false;
        m_host = host;
        m_port = port;
        return true;
    }

    void Disconnect() override {
        // A new handle drops the pooled connection.
        if (m_curl) curl_easy_reset(m_curl);
    }

    bool Request(const CString& method, const CString& path, const CString& contentType, const CString& body,
                 bool fresh, DWORD& status, CString& reply, int& stage, DWORD& error) override {
        if (!m_curl) {
            stage = 5;
            return false;
        }
        CURL* h = m_curl;
        CString url;
        url.Format("%s://%s:%u%s", m_secure ? "https" : "http", m_host.GetString(), m_port, path.GetString());
        curl_easy_setopt(h, CURLOPT_URL, url.GetString());
        curl_easy_setopt(h, CURLOPT_USERAGENT, m_agent.GetString());
        // Replaces only the method word in the request line; the POST option below is what makes
        // libcurl send the body.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.GetString());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps the pointer and does not copy the body, which therefore must live until
        // the transfer ends. The explicit size lets a body with NUL bytes go out whole.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.GetString());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.GetLength()));
        // The asterisk matches every host, so proxies set in the environment are ignored.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const CString& ca = TrustedCaFile();
        // With no CA file set, a path meant not to exist makes HTTPS verification fail instead of
        // falling back to libcurl's built-in bundle. Clearing CAPATH likewise drops the default
        // certificate directory.
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.IsEmpty() ? "/nonexistent/tabulo-no-ca" : ca.GetString());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        // WinHTTP's default limits: 60 s to connect, 30 s without data.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
        // Less than 1 byte per second for 30 seconds ends the transfer as a timeout, which is
        // reported as HTTP_ERROR_TIMEOUT at stage 6.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
        // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program
        // with several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        // libcurl may send a request again when a reused connection turns out to be dead. A new
        // connection avoids that case.
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectReply);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
        m_headers = curl_slist_append(nullptr, ("Content-type: " + contentType).GetString());
        // A name with nothing after the colon removes the header: libcurl would otherwise add
        // "Expect: 100-continue" to larger posts and wait for the answer.
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, m_headers);
        CURLcode code = curl_easy_perform(h);
        // The list is used during the transfer, so it can be freed only now.
        curl_slist_free_all(m_headers);
        m_headers = nullptr;
        long http = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
        // Stays 0 when no status line arrived; the stage choice below relies on this.
        status = static_cast<DWORD>(http);
        // Any complete reply counts as success here, a 404 too; the caller judges the status.
        if (code == CURLE_OK) return true;
        error = MapError(code);
        // Picks the stage where WinHTTP would have failed. A connection lost after status 200 is
        // stage 10, reading the body; lost before any status it is 8, waiting for the reply.
        // Failures to resolve, connect or agree on TLS fall through to 6, sending the request.
        if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR) {
            stage = status ? 10 : 8;
        } else if (code == CURLE_GOT_NOTHING) {
            stage = 8;
        } else if (code == CURLE_SEND_ERROR) {
            stage = 7;
        } else {
            stage = 6;
        }
        return false;
    }

private:
    CURL* m_curl = nullptr;
    curl_slist* m_headers = nullptr;
    CString m_agent;
    CString m_host;
    WORD m_port = 0;
    bool m_secure = false;
};

}  // namespace

std::unique_ptr<HttpTransport> CreatePlatformHttpTransport() {
    return std::unique_ptr<HttpTransport>(new CurlTransport);
}

void SetHttpTrustedCaFile(const CString& path) { TrustedCaFile() = path; }
